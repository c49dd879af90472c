/*
 * Lets the user pick one account from a list, narrowed if wanted by a search on the description,
 * and answers with its id. Init loads the list, cerca replaces it with the rows found, and both
 * show it through mostra. scegli checks the clicked row and writes id_scelto and risposta;
 * scegliconto wraps the whole exchange in one call. The grid only borrows the result that cursor_
 * owns, so the grid's pointer must change before that result is freed.
 */
#include "ledger/ui/cd_conti.h"
#include "frame/core/controlloconti.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"
#include "ledger/core/elencoconti.h"
#include "ledger/ui/grigliacursore.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// The description column of the picker: the class tag of group rows, a blank, the
// deductibility tag and the description.
QString descrizioneConto(const Risultato &r, int riga)
{
    const QString id = r.valore(riga, QStringLiteral("id")).toString();
    const QString classe = r.valore(riga, QStringLiteral("classe")).toString();
    return DecodClasseSoloGr(classe, id) + QLatin1Char(' ') +
           PercDedPerPiano(r.valore(riga, QStringLiteral("deducirpef")).toDouble(), classe) +
           r.valore(riga, QStringLiteral("descr")).toString();
}

} // namespace

CD_CONTI::CD_CONTI(const ParametriCdConti &p, QWidget *parent)
    : chiededato(parent), solosotto(p.solosotto), classe_(p.classe), mastrino_(p.mastrino), testoIniziale_(p.testo),
      griglia_(new GrigliaCursore(corpo())), trova_(new textedit_base(corpo())),
      cerca_(new butt_base(QStringLiteral("Cerca per descr.ne:"), corpo()))
{
    setObjectName(QStringLiteral("CD_CONTI"));
    setWindowTitle(QStringLiteral("Lista dei Conti"));
    griglia_->setObjectName(QStringLiteral("Grid1"));
    trova_->setObjectName(QStringLiteral("trova"));
    cerca_->setObjectName(QStringLiteral("Cerca"));
    griglia_->impostaColonne(
        {{QStringLiteral(" Conto"), [](const Risultato &r, int riga) { return r.valore(riga, QStringLiteral("id")).toString(); },
          [](const Risultato &r, int riga) {
              return std::optional<ColoreRGB>(GetColorePiano(r.valore(riga, QStringLiteral("id")).toString()));
          }},
         {QStringLiteral(" Descrizione"), descrizioneConto}});
    griglia_->setColumnWidth(0, 70);

    auto *v = new QVBoxLayout(corpo());
    if (mastrino_) {
        for (const char *riga : {"TUTTO: stampa l'intero piano.", "SCELTA: il gruppo, il conto, o",
                                 "il sottoconto selezionato."})
            v->addWidget(new label_base(QString::fromUtf8(riga), corpo()));
        OK->setText(QStringLiteral("Scelta"));
        Annulla->setText(QStringLiteral("Tutto"));
    } else {
        OK->setText(QStringLiteral("Prendi"));
    }
    v->addWidget(griglia_, 1);
    auto *h = new QHBoxLayout;
    h->addWidget(cerca_);
    h->addWidget(trova_, 1);
    v->addLayout(h);
    // Enter must start a search and not close the dialog, so the default role is taken from OK and
    // given to the search button.
    OK->setDefault(false);
    OK->setAutoDefault(false);
    Annulla->setAutoDefault(false);
    cerca_->setDefault(true);
    resize(560, 480);

    connect(cerca_, &QPushButton::clicked, this, &CD_CONTI::cerca);
    connect(griglia_, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) { scegli(i.row()); });
    // The row is checked again here, so double-clicking a refused heading leaves the dialog open.
    connect(griglia_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (scegli(i.row()))
            accept();
    });
}

CD_CONTI::~CD_CONTI()
{
    // cursor_ is destroyed before the base class deletes the child widgets; without this call the
    // grid would meanwhile point at a freed result.
    griglia_->carica(nullptr);
}

bool CD_CONTI::Init()
{
    if (!chiededato::Init())
        return false;
    id_scelto.clear();
    risposta.clear();
    auto r = pianoDeiConti(classe_);
    if (!r) {
        IOErr();
        return false;
    }
    mostra(std::move(r));
    // A short starting text is shown but not searched, which avoids the alert cerca would give:
    // "ab" leaves the list as loaded, "abc" searches at once.
    if (!testoIniziale_.trimmed().isEmpty()) {
        trova_->setText(testoIniziale_.trimmed());
        if (trova_->text().size() >= 3)
            cerca();
    }
    trova_->setFocus();
    return true;
}

void CD_CONTI::mostra(std::unique_ptr<Risultato> r)
{
    // The grid moves to the new result first, because the assignment below frees the old one. No
    // row is made current.
    griglia_->carica(r.get(), -1);
    cursor_ = std::move(r);
}

void CD_CONTI::cerca()
{
    if (trova_->text().trimmed().size() < 3) {
        FaMyAlert(testoDatiInsufficienti());
        return;
    }
    auto r = pianoDeiConti(QString(), descrizioneContiene(trova_->text().trimmed()));
    if (!r) {
        IOErr();
        return;
    }
    mostra(std::move(r));
}

bool CD_CONTI::scegli(int riga)
{
    if (!cursor_ || riga < 0 || riga >= cursor_->righe())
        return false;
    id_scelto = cursor_->valore(riga, QStringLiteral("id")).toString();
    // Characters four to six hold the sub-account number: "001002" gives 2 and passes, "001000" or
    // a bare "001" gives 0 and is refused. Both fields are cleared so that an earlier choice is
    // not answered instead.
    if (solosotto && id_scelto.mid(3, 3).toInt() < 1) {
        id_scelto.clear();
        risposta.clear();
        FaMyAlert(msg(QStringLiteral("msg_solosottoconti")));
        return false;
    }
    risposta = id_scelto;
    return true;
}

void CD_CONTI::primadiok() { risposta = id_scelto; }

bool CD_CONTI::tastopremuto(QKeyEvent *e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        cerca();
        return true;
    }
    return chiededato::tastopremuto(e);
}

QString CD_CONTI::scegliconto(const ParametriCdConti &parametri)
{
    // The answer is turned into text while the dialog still exists; d is destroyed on return.
    CD_CONTI d(parametri);
    return d.esegui().toString();
}

} // namespace tavrin
