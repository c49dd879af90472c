/*
 * Builds, shows, prints and exports a budget comparison whose rows come from a derived form. The
 * constructor sets up the grid from the field names and headings it is given, and leaves an empty
 * criteria layout for the derived form to fill. procedi then calls the virtual carica, keeps the
 * cursor it returns and lends it to the grid. stamp works on that same cursor, either exporting it
 * or sending it to the report after parametriStampa has added its values. The cursor must outlive
 * its use by the grid, which holds a plain pointer.
 */
#include "ledger/ui/confrontobudget.h"
#include "frame/core/controlloconti.h"
#include "frame/core/mascheravaluta.h"
#include "frame/core/risultato.h"
#include "frame/report/esportazione.h"
#include "frame/report/reportenv.h"
#include "frame/ui/butt_base.h"
#include "ledger/ui/grigliacursore.h"
#include "library/core/importi.h"
#include "library/core/tipocontabilita.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace tavrin {

namespace {

using Testo = std::function<QString(const Risultato &, int)>;
using Sfondo = std::function<std::optional<ColoreRGB>(const Risultato &, int)>;
constexpr Qt::Alignment DESTRA = Qt::AlignRight | Qt::AlignVCenter;

// The name is captured by value, since the returned function runs long after this call, whenever
// the grid paints a cell.
Testo campo(const QString &nome)
{
    return [nome](const Risultato &r, int riga) { return r.valore(riga, nome).toString().trimmed(); };
}

// An amount in euro without the side letter, the minus sign kept, zero blank.
Testo importo(const char *nome)
{
    // Copied into a QString held by the lambda, so the caller's characters need to live only until
    // this function returns.
    const QString n = QString::fromLatin1(nome);
    return [n](const Risultato &r, int riga) { return MostraDareAvere(r.valore(riga, n).toDouble(), 2, false, true); };
}

// A percentage as a plain number.
Testo numero(const char *nome)
{
    const QString n = QString::fromLatin1(nome);
    return [n](const Risultato &r, int riga) { return testoValuta(r.valore(riga, n).toDouble(), 2, false); };
}

} // namespace

ConfrontoBudget::ConfrontoBudget(const QString &nome, const QString &titolo, const Intestazioni &t,
                                 const QString &prefissoEsportazione, const QStringList &colonneEsportazione,
                                 int swreport, QWidget *parent)
    : form_generica(true, parent), griglia_(new GrigliaCursore(this)), criteri_(new QGridLayout),
      procedi_(new butt_base(QStringLiteral("PROCEDI"), this)), stampa_(new butt_base(QStringLiteral("Stampa"), this)),
      esporta_(new butt_base(QStringLiteral("Esporta"), this)), prefisso_(prefissoEsportazione),
      colonne_(colonneEsportazione), swreport_(swreport)
{
    setObjectName(nome);
    setWindowTitle(titolo);
    griglia_->setObjectName(QStringLiteral("Grid1"));
    procedi_->setObjectName(QStringLiteral("PROCEDI"));
    stampa_->setObjectName(QStringLiteral("Stampa"));
    esporta_->setObjectName(QStringLiteral("Esporta"));
    auto *chiudi = new butt_base(QStringLiteral("Chiudi"), this);
    chiudi->setObjectName(QStringLiteral("Chiudi"));

    // These stay empty when colours are off, and the model then leaves the cell background alone.
    Sfondo piano, riclassifica;
    if (t.colori) {
        piano = [](const Risultato &r, int riga) {
            return std::optional<ColoreRGB>(GetColorePiano(r.valore(riga, QStringLiteral("id")).toString()));
        };
        // The third column's colour depends on the reclassification code and the kind of
        // accounting as well as on the account id.
        riclassifica = [](const Risultato &r, int riga) {
            return GetColorePiano(r.valore(riga, QStringLiteral("id")).toString(),
                                  r.valore(riga, QStringLiteral("codbilcee")).toString(), qualecont());
        };
    }
    // The byte arrays are named variables because importo takes a plain character pointer, which
    // must stay valid while the column list is built.
    const QByteArray budget = t.campoBudget.toLatin1();
    const QByteArray risultato = t.campoRisultato.toLatin1();
    griglia_->impostaColonne({{t.titoloUno, campo(t.campoUno), piano},
                              {t.titoloDue, campo(t.campoDue), piano},
                              {t.titoloTre, campo(t.campoTre), riclassifica},
                              {t.titoloBudget, importo(budget.constData()), piano, DESTRA},
                              {QStringLiteral("Risultato"), importo(risultato.constData()), {}, DESTRA},
                              {QStringLiteral("Delta"), importo("delta"), {}, DESTRA},
                              {QStringLiteral("Perc."), numero("perc"), {}, DESTRA},
                              {QStringLiteral("Budg. adeguato"), importo("budaoggi"), {}, DESTRA},
                              {QStringLiteral("Delta"), importo("oggidelta"), {}, DESTRA},
                              {QStringLiteral("Perc."), numero("oggiperc"), {}, DESTRA}});
    // Every column as wide as what it shows; the description takes the rest.
    QHeaderView *testata = griglia_->horizontalHeader();
    // GrigliaCursore turns this on for its last column; left on, that column would compete with
    // the description for the spare width.
    testata->setStretchLastSection(false);
    testata->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call above, which sets the mode of every section and would overwrite this
    // one. The columns must also exist already, as a section is addressed by its index.
    testata->setSectionResizeMode(1, QHeaderView::Stretch);

    auto *sopra = new QHBoxLayout;
    sopra->addLayout(criteri_);
    sopra->addStretch(1);
    sopra->addWidget(procedi_);
    auto *bottoni = new QHBoxLayout;
    bottoni->addWidget(stampa_);
    bottoni->addWidget(esporta_);
    bottoni->addStretch(1);
    bottoni->addWidget(chiudi);
    auto *v = new QVBoxLayout(this);
    v->addLayout(sopra);
    v->addWidget(griglia_, 1);
    v->addLayout(bottoni);
    resize(980, 560);
    stampa_->setEnabled(false);
    esporta_->setEnabled(false);

    connect(procedi_, &QPushButton::clicked, this, [this] { procedi(); });
    connect(stampa_, &QPushButton::clicked, this, [this] { stamp(1); });
    connect(esporta_, &QPushButton::clicked, this, [this] { stamp(2); });
    connect(chiudi, &QPushButton::clicked, this, &QWidget::close);
}

// Empties the grid before cursore_ is destroyed, since the grid itself is deleted later, with the
// other child widgets.
ConfrontoBudget::~ConfrontoBudget() { griglia_->carica(nullptr); }

bool ConfrontoBudget::procedi()
{
    // Both ways out below call myunlockscreen; a new early return must do the same or the screen
    // stays locked.
    mylockscreen();
    int lntrovati = 0;
    auto r = carica(lntrovati);
    // On failure the grid, the cursor and the buttons keep their state, and PROCEDI stays enabled
    // for another try with other criteria.
    if (!r || lntrovati <= 0) {
        myunlockscreen();
        return false;
    }
    // The grid lets go of the old cursor before the next assignment frees it.
    griglia_->carica(nullptr);
    cursore_ = std::move(r);
    griglia_->carica(cursore_.get(), 0);
    myunlockscreen();
    stampa_->setEnabled(true);
    esporta_->setEnabled(true);
    procedi_->setEnabled(false);
    return true;
}

void ConfrontoBudget::stamp(int llexport)
{
    if (!cursore_)
        return;
    // Exporting needs only the cursor, so it is handled before the check on the report
    // environment. Any value other than 2 goes on to printing.
    if (llexport == 2) {
        esporta(*cursore_, prefisso_, colonne_);
        return;
    }
    if (!oreportenv)
        return;
    // The reset comes first so that it cannot undo the common values below or those added by
    // parametriStampa.
    oreportenv->reset();
    oreportenv->valutacur = 2;
    oreportenv->swreport = swreport_;
    oreportenv->titoloreport = windowTitle();
    parametriStampa();
    QList<QStringList> lista;
    oreportenv->chiediqualereport(lista, QStringLiteral("BUDGET"));
    // A report number below 1 means that no report was chosen, and nothing is printed.
    if (oreportenv->param_reportnum >= 1)
        oreportenv->stampapredefinita(*cursore_);
}

} // namespace tavrin
