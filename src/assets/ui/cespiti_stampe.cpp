// The asset form's prints and the report choice.
#include "assets/ui/cespiti_interno.h"
#include "assets/core/registrocespiti.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/intestazioneazienda.h"
#include "frame/core/messaggi.h"
#include "frame/report/esportazione.h"
#include "frame/report/reportenv.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "schema/ui/controlliform.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavrin {

using namespace interno_cespiti;

// The prints.

namespace {

// Copies the first n names of a plain array into a list. The array's length is not known here, so
// n must never exceed it; the callers below pass 9 and 17.
QStringList colonne(const char *const *nomi, int n)
{
    QStringList c;
    for (int i = 0; i < n; ++i)
        c << QString::fromLatin1(nomi[i]);
    return c;
}

// Prints the rows with a layout of the pattern chosen by the user; nothing when none is chosen.
void stampa(const Risultato &righe, const QString &pattern, const QString &chiave)
{
    if (!oreportenv)
        return;
    QList<QStringList> lista;
    // The user's choice stays inside oreportenv: the call fills param_reportnum, a value below 1
    // means that no layout was picked, and stampapredefinita then receives nothing but the rows.
    oreportenv->chiediqualereport(lista, pattern, chiave);
    if (oreportenv->param_reportnum < 1)
        return;
    oreportenv->stampapredefinita(righe);
}

} // namespace

// Chooses what to print from the page shown. Page index 3 prints the asset categories at once; the
// other pages first ask for a report, then print or export either the search list already loaded
// or a register computed for the chosen years.
void CESPITI::stamp()
{
    writebuffer();
    if (!odbzelnor)
        return;
    // Without general data the year is 0, which the currency tests below treat like a year before
    // 2002.
    const int esercur = odatigen ? odatigen->esercur : 0;
    if (Pageframe1->currentIndex() == 3) {
        const auto categorie = categoriecespiti();
        if (!categorie)
            return;
        if (categorie->righe() == 0) {
            FaMyAlert(QStringLiteral("Non risulta archiviata alcuna categoria di cespiti."));
            return;
        }
        if (oreportenv)
            oreportenv->reset();
        stampa(*categorie, QStringLiteral("ELCATCES.FRX"), QStringLiteral("ELCATCES"));
        return;
    }
    // The dialog starts on report 1 with primoeserc handed in. An opzione of 0 in the answer means
    // no choice was made, and nothing is printed.
    const SceltaStampaCespiti s = pickerstampa({.opzione = 1, .primoeserc = primoeserc});
    if (s.opzione == 0)
        return;
    // This branch runs no query: it reuses the rows of the last search held in elenco_, so it
    // needs a search with at least one row.
    if (s.opzione == 2) {
        if (!elenco_ || elenco_->righe() == 0) {
            FaMyAlert(QStringLiteral("Non risulta alcuna ricerca in corso"));
            return;
        }
        // The export leaves before oreportenv is touched, so it works even when there is no report
        // environment.
        if (s.esporta) {
            esporta(*elenco_, QStringLiteral("TmpElencoCespiti"), colonne(colonneelenco, 9));
            return;
        }
        if (oreportenv) {
            oreportenv->reset();
            // With esercur 2001 valutacur becomes 1, with 2002 it becomes 2. It is assigned after
            // reset() so that the reset cannot undo it.
            oreportenv->valutacur = esercur >= 2002 ? 2 : 1;
        }
        stampa(*elenco_, QStringLiteral("ELENCESP.FRX"), QStringLiteral("ELENCESP"));
        return;
    }
    WaitStart(QStringLiteral("Fase di ricerca"));
    const auto registro = registrocespiti({s.primo, s.ultimo, s.mesi, esercur});
    // The wait is closed before the result is tested, so the early returns below cannot leave it
    // open.
    WaitEnd();
    if (!registro)
        return;
    if (registro->righe() == 0) {
        FaMyAlert(QStringLiteral("Non risulta sviluppato alcun ammortamento nel periodo. Adegua l'archivio dopo il controllo."));
        return;
    }
    if (s.esporta) {
        // f must stay in scope until the export returns, because the sheets are passed as the raw
        // pointers given by get(). Goods and totals share the same 17 columns, which keeps the two
        // sheets aligned.
        const FogliRegistro f = fogliRegistro(*registro);
        esporta(QList<FoglioEsportazione>{{f.beni.get(), colonne(colonneregistro, 17), QString()},
                                          {f.totali.get(), colonne(colonneregistro, 17),
                                           QString::fromLatin1(FOGLIO_TOTALI)}},
                QStringLiteral("TmpRegCespiti"));
        return;
    }
    if (oreportenv) {
        oreportenv->reset();
        oreportenv->valutacur = esercur >= 2002 ? 2 : 1;
        // For the years 2001 to 2003 the title reads "2001 al 2003".
        oreportenv->titoloreport = QStringLiteral("%1 al %2").arg(s.primo).arg(s.ultimo);
        oreportenv->inte = odatigen ? intestazioneAzienda(*odatigen, FormatoIntestazione::Riga) : QString();
    }
    // Unlike the other two prints, the pattern holds a wildcard, so several register layouts can
    // be offered under the same key.
    stampa(*registro, QStringLiteral("REGCESP*.FRX"), QStringLiteral("REGCESP"));
}

// Builds the dialog with the register selected, both years set to the current one and 12 months.
// Print and export share conferma and differ only in its flag; cancel skips the checks, resets
// scelta_ and closes.
PRNTCESP::PRNTCESP(QWidget *parent) : finestra_base(true, parent)
{
    setObjectName(QStringLiteral("PRNTCESP"));
    setWindowTitle(QStringLiteral("Scelta del Report"));
    opzione_ = new optgroup_base(this);
    opzione_->setObjectName(QStringLiteral("OG_opzione"));
    opzione_->opzione(1)->setText(QStringLiteral("REGISTRO dei cespiti ammortizzabili"));
    opzione_->opzione(2)->setText(QStringLiteral("Elenco cespiti"));
    QRadioButton *simula = opzione_->aggiungiopzione(QStringLiteral("SImulazione ammortamenti"));
    // The third option is shown but cannot be picked, which is why only options 1 and 2 are
    // connected below.
    simula->setEnabled(false);
    opzione_->impostavalore(1);
    const int esercur = odatigen ? odatigen->esercur : 0;
    da_ = casella(this, QStringLiteral("TE_da"), 4);
    a_ = casella(this, QStringLiteral("TE_a"), 4);
    mesi_ = casella(this, QStringLiteral("TE_mesi"), 2);
    gruppo_ = casella(this, QStringLiteral("TE_gruppo"), 5);
    da_->setText(QString::number(esercur));
    a_->setText(QString::number(esercur));
    mesi_->setText(QStringLiteral("12"));
    // Years and months apply to the register alone and the group to the asset list, so one set of
    // fields is enabled exactly when the other is not.
    const auto abilita = [this] {
        const bool registro = opzione_->valore() == 1;
        for (QWidget *w : {static_cast<QWidget *>(da_), static_cast<QWidget *>(a_), static_cast<QWidget *>(mesi_)})
            w->setEnabled(registro);
        gruppo_->setEnabled(!registro);
    };
    for (int n : {1, 2})
        connect(opzione_->opzione(n), &QRadioButton::clicked, this, abilita);
    // clicked is emitted by user action, not by impostavalore above, so the initial state has to
    // be set by hand.
    abilita();
    auto *g = new QGridLayout;
    int r = 0;
    // Inside the loop casella is the field of the pair and hides the helper function of the same
    // name used above. The row number advances only after the field is added, which keeps each
    // label beside its field.
    for (const auto &[testo, casella] : {std::pair<const char *, QWidget *>{"A decorrere dall'esercizio:", da_},
                                         {"All'esercizio:", a_},
                                         {"Mensilizzazione dell'esercizio corrente: Quanti mesi?", mesi_},
                                         {"Per le categorie del gruppo N°:", gruppo_}}) {
        g->addWidget(etichetta(this, QStringLiteral("lbl_") + casella->objectName(), QString::fromUtf8(testo)), r, 0);
        casella->setFixedWidth(60);
        g->addWidget(casella, r++, 1);
    }
    auto *stampa = bottone(this, QStringLiteral("BT_stampa"), QStringLiteral("Stampa"));
    auto *esporta = bottone(this, QStringLiteral("BT_esporta"), QStringLiteral("Esporta"));
    auto *annulla = bottone(this, QStringLiteral("BT_annulla"), QStringLiteral("Annulla"));
    connect(stampa, &QPushButton::clicked, this, [this] { conferma(false); });
    connect(esporta, &QPushButton::clicked, this, [this] { conferma(true); });
    connect(annulla, &QPushButton::clicked, this, [this] {
        scelta_ = {};
        chiudisubito();
    });
    auto *b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(stampa);
    b->addWidget(esporta);
    b->addWidget(annulla);
    auto *l = new QVBoxLayout(this);
    l->addWidget(opzione_);
    l->addLayout(g);
    l->addLayout(b);
}

// Turns the fields into a SceltaStampaCespiti. A failed check returns with the dialog still open
// and scelta_ unchanged, so the user can correct the value and confirm again.
void PRNTCESP::conferma(bool esporta)
{
    SceltaStampaCespiti s;
    s.opzione = opzione_->valore() == 2 ? 2 : 1;
    s.esporta = esporta;
    if (s.opzione == 1) {
        const int ultimoeserc = odatigen ? odatigen->lasteserc : 0;
        // A minus sign is dropped, and text that is not a number gives 0, which the 1900 limit
        // then refuses. Without general data ultimoeserc is 0, so every first year is refused.
        s.primo = std::abs(da_->text().trimmed().toInt());
        if (s.primo < 1900 || s.primo > ultimoeserc) {
            FaMyAlert(QStringLiteral("Esercizio DA errato"));
            return;
        }
        // The last year typed is kept whatever the span.
        s.ultimo = std::abs(a_->text().trimmed().toInt());
        // An empty or zero last year means up to the last one on file: with 2001 typed first and
        // lasteserc 2003, the register covers 2001 to 2003.
        if (s.ultimo == 0)
            s.ultimo = ultimoeserc;
        if (s.ultimo < s.primo || s.ultimo > ultimoeserc) {
            FaMyAlert(QStringLiteral("Esercizio A errato"));
            return;
        }
        s.mesi = std::abs(mesi_->text().trimmed().toInt());
    } else {
        s.gruppo = gruppo_->text().trimmed().toInt();
    }
    scelta_ = s;
    chiudisubito();
}

} // namespace tavrin
