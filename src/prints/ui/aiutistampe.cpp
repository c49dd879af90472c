/*
 * Supplies the widgets and steps that print forms share: date boxes, month and quarter lists, the
 * period grid, the choice of a layout and the export. A form creates its own lists and passes them
 * in; collegaPeriodo ties them to a callback that receives both dates, and righePeriodo lays them
 * out. Nothing is kept here between calls: the layout chosen for a print travels in the reportenv,
 * and an export goes from the save dialog's path to scrivixlsx.
 */
#include "prints/ui/aiutistampe.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"
#include "frame/report/esportazione.h"
#include "frame/report/reportenv.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"
#include "library/core/datepartite.h"

#include <QGridLayout>

namespace tavrin {

textedit_base *casellaData(QWidget *padre, const char *nome)
{
    auto *t = new textedit_base(padre);
    t->setObjectName(QString::fromLatin1(nome));
    t->impostaTipo(textedit_base::Tipo::Data);
    t->setMaximumWidth(110);
    return t;
}

void collegaPeriodo(combo_base *mese, combo_base *trimestre, std::function<void(const QDate &, const QDate &)> imposta)
{
    // The empty first row makes the row index equal to the period's number: the third month sits
    // at row 3 and reaches datemesi as n = 3.
    mese->addItem(QString());
    mese->addItems(arraymesi);
    trimestre->addItem(QString());
    trimestre->addItems(arraytrimestri);
    // A month chosen leaves no quarter shown, and the other way round: the lists never name a
    // period other than the one of the dates.
    QObject::connect(mese, &QComboBox::activated, mese, [imposta, trimestre](int n) {
        if (n < 1)
            return;
        QDate da, a;
        datemesi(n, da, a);
        // Qt emits activated for a user's choice, not for setCurrentIndex, so blanking the other
        // list does not run its handler in turn.
        trimestre->setCurrentIndex(0);
        imposta(da, a);
    });
    QObject::connect(trimestre, &QComboBox::activated, trimestre, [imposta, mese](int n) {
        if (n < 1)
            return;
        QDate da, a;
        datetrimestri(n, da, a);
        mese->setCurrentIndex(0);
        imposta(da, a);
    });
}

void righePeriodo(QGridLayout *griglia, QWidget *da, QWidget *a, QWidget *mese, QWidget *trimestre, QWidget *anno)
{
    // Null while the grid is not yet installed on a widget; the labels would then start without a
    // parent.
    QWidget *padre = griglia->parentWidget();
    griglia->addWidget(new label_base(QStringLiteral("Dal:"), padre), 1, 0);
    griglia->addWidget(da, 1, 1);
    griglia->addWidget(new label_base(QStringLiteral("Al:"), padre), 1, 2);
    griglia->addWidget(a, 1, 3);
    griglia->addWidget(new label_base(QStringLiteral("Mese:"), padre), 2, 0);
    griglia->addWidget(mese, 2, 1);
    griglia->addWidget(new label_base(QStringLiteral("Trimestre:"), padre), 2, 2);
    griglia->addWidget(trimestre, 2, 3);
    griglia->addWidget(anno, 3, 0, 1, 2);
}

namespace {

template <class Righe> void scegliEStampaDalleRighe(reportenv &env, const QString &pattern, Righe &righe)
{
    QList<QStringList> lista;
    env.chiediqualereport(lista, pattern);
    // The chooser's answer comes back in env, not as a return value; both fields must be filled
    // before printing.
    if (env.param_reportnum >= 1 && !env.param_report.isEmpty())
        env.stampapredefinita(righe);
}

} // namespace

void scegliEStampa(reportenv &env, const QString &pattern, const Risultato &righe)
{
    scegliEStampaDalleRighe(env, pattern, righe);
}

void scegliEStampa(reportenv &env, const QString &pattern, FlussoRighe &righe)
{
    scegliEStampaDalleRighe(env, pattern, righe);
}

QString esportaCon(const Risultato &righe, const QString &titolo, const QString &proposto, const QStringList &colonne)
{
    // The installed save dialog, read by swapping it out and back.
    SceltaFile *dialogo = impostaSceltaFile(nullptr);
    impostaSceltaFile(dialogo);
    // Without an installed dialog the path is empty, which ends the export just as a cancelled
    // dialog does.
    const QString scelto = dialogo ? dialogo->salvafile(titolo, proposto) : QString();
    if (scelto.isEmpty())
        return QString();
    QString errore;
    if (!scrivixlsx(righe, colonne, scelto, errore)) {
        FaMyAlert(msg(QStringLiteral("msg_esportazionefallita")) + scelto + QStringLiteral("\n") + errore);
        return QString();
    }
    return scelto;
}

} // namespace tavrin
