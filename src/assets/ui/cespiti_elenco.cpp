// The asset form's list page: the list built, loaded with the search and sort chosen, and shown again.
#include "assets/ui/cespiti_interno.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"
#include "schema/ui/controlliform.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace tavrin {

using namespace interno_cespiti;

namespace {

// The background of the rows whose eserfine is not 0.
const QColor giallo(243, 255, 148);

QString testo(const Risultato &r, int riga, const char *campo)
{
    return r.valore(riga, QString::fromLatin1(campo)).toString().trimmed();
}

// Accepts the field both as a real date and as text, which is parsed. Callers test isValid()
// before using the year.
QDate dataDi(const Risultato &r, int riga, const char *campo)
{
    const QVariant v = r.valore(riga, QString::fromLatin1(campo));
    return v.metaType().id() == QMetaType::QDate ? v.toDate() : dataDaTesto(v.toString());
}

} // namespace

void CESPITI::costruiscielenco(QWidget *p)
{
    griglia_ = new GrigliaCursore(p);
    griglia_->setObjectName(QStringLiteral("Grid1"));
    // Answers a colour only when eserfine is not 0; nullopt leaves the normal background. Since
    // col() hands this function to every column, the whole row is coloured.
    const auto sfondo = [](const Risultato &r, int riga) -> std::optional<ColoreRGB> {
        if (r.valore(riga, QStringLiteral("eserfine")).toInt() != 0)
            return ColoreRGB{giallo.red(), giallo.green(), giallo.blue()};
        return std::nullopt;
    };
    const auto col = [&](const char *titolo, std::function<QString(const Risultato &, int)> f,
                         Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
        return ModelloCursore::Colonna{QString::fromUtf8(titolo), std::move(f), sfondo, a};
    };
    const Qt::Alignment destra = Qt::AlignRight | Qt::AlignVCenter;
    griglia_->impostaColonne(
        {col("Descrizione dei Beni", [](const Risultato &r, int i) { return testo(r, i, "b_descr"); }),
         col(" Categoria", [](const Risultato &r, int i) { return testo(r, i, "categoria"); }),
         col("Decorrenza", [](const Risultato &r, int i) { return formatoData(dataDi(r, i, "dataacq")); }),
         col("GrC", [](const Risultato &r, int i) { return testo(r, i, "gruppocat"); }, destra),
         col("Tp", [](const Risultato &r, int i) { return testo(r, i, "tipoamto"); }, destra),
         col("Sv", [](const Risultato &r, int i) { return testo(r, i, "modif"); }, destra),
         col(" Es. S",
             [](const Risultato &r, int i) {
                 // A year of 0 is shown as blank: eserfine 2020 gives "2020" on a coloured row, 0
                 // gives an empty cell on a plain one.
                 const int n = r.valore(i, QStringLiteral("eserfine")).toInt();
                 return n > 0 ? QString::number(n) : QString();
             },
             destra),
         col("Costo acq.",
             [](const Risultato &r, int i) {
                 // Only valutabene 1 is passed on as 1; any other value, a missing one included,
                 // is formatted as 2.
                 return testoValuta(r.valore(i, QStringLiteral("costo")).toDouble(), r.valore(i, QStringLiteral("valutabene")).toInt() == 1 ? 1 : 2, true);
             },
             destra),
         col("Es. C",
             [](const Risultato &r, int i) {
                 // Shows only the year of the sale: 14 March 2021 gives "2021". An asset without a
                 // valid sale date has a blank cell.
                 const QDate d = dataDi(r, i, "datavend");
                 return d.isValid() ? QString::number(d.year()) : QString();
             },
             destra)});
    griglia_->setMinimumSize(480, 240);
    griglia_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Comes after the columns are defined and after the mode for all sections, which would undo
    // it.
    griglia_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    griglia_->horizontalHeader()->setStretchLastSection(false);
    connect(griglia_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        // Only the first six columns, from the description to "Sv", open the card; a double click
        // on "Es. S", the cost or "Es. C" does nothing.
        if (!elenco_ || i.column() > 5)
            return;
        const int id = int(elenco_->valore(i.row(), QStringLiteral("bene_id")).toLongLong());
        // The id is tested first, so the user is not asked about pending edits for a row that
        // cannot be opened. Only when the guard agrees is the other card loaded.
        if (id > 0 && ctrlmodifiche())
            apricespite(id);
    });

    ordina_ = new combo_base(p);
    ordina_->setObjectName(QStringLiteral("CB_ordina"));
    // The position of each entry is its meaning: caricaelenco() sends index + 1 as the sort order.
    // Adding or moving an entry changes the numbers sent, and index 2 is also the default set
    // elsewhere in this page.
    for (const char *c : {"Descrizione", "Decorrenza ascen.", "Decorrenza discen.", "Codice Categoria", "Gruppo Categorie",
                          "Tipo amm.to", "Sviluppo amm.to", "Amm.to completato"})
        ordina_->addItem(QString::fromUtf8(c));
    cerca_ = new combo_base(p);
    cerca_->setObjectName(QStringLiteral("CB_cerca"));
    // As for the sort, the position is what counts. The blank ninth entry (index 8) stands for no
    // search and is the one selected when the default list returns.
    for (const char *c : {"Descrizione", "Codice Categoria", "Gruppo Categorie", "Tipo amm.to", "Sviluppo amm.to",
                          "Amm.to completato", "Amm.to in corso", "Beni ceduti", "   "})
        cerca_->addItem(QString::fromUtf8(c));
    confronto_ = casella(p, QStringLiteral("TE_confronto"));
    confronto_->setMaxLength(40);
    torna_ = bottone(p, QStringLiteral("BT_torna"), QStringLiteral("&Torna all' Elenco"));
    auto *bcerca = bottone(p, QStringLiteral("BT_cerca"), QStringLiteral("&CERCA"));
    // Mode 2 reloads the default list and, unlike mode 3, says so when it is empty.
    connect(torna_, &QPushButton::clicked, this, [this] { caricaelenco(2); });
    connect(bcerca, &QPushButton::clicked, this, [this] { caricaelenco(1); });
    trovati_ = etichetta(p, QStringLiteral("LB_trovati"), QString());

    auto *criteri = new QGridLayout;
    criteri->addWidget(etichetta(p, QStringLiteral("lbl_ordina"), QStringLiteral("Ordina per:")), 0, 0);
    criteri->addWidget(ordina_, 0, 1);
    criteri->addWidget(etichetta(p, QStringLiteral("lbl_cerca"), QStringLiteral("Cerca per:")), 0, 2);
    criteri->addWidget(cerca_, 0, 3);
    criteri->addWidget(etichetta(p, QStringLiteral("lbl_confronto"), QStringLiteral("Dato di confronto:")), 1, 0);
    criteri->addWidget(confronto_, 1, 1, 1, 3);
    auto *bottoni = new QHBoxLayout;
    bottoni->addWidget(bcerca);
    bottoni->addWidget(torna_);
    bottoni->addStretch(1);
    criteri->addLayout(bottoni, 2, 1, 1, 3);
    criteri->setColumnStretch(4, 1);
    auto *l = new QVBoxLayout(p);
    l->addLayout(criteri);
    l->addWidget(griglia_, 1);
    l->addWidget(trovati_);
    label_base *legenda = etichetta(p, QStringLiteral("legenda1"),
                                    QStringLiteral("Tp:Tipo amm.to (1=Indiretto,2=Diretto) - Sv:Sviluppo(1=autom.,2=man.)-Grc:"
                                                   "Gruppo categ. - Es.S: Esercizio saldo"));
    legenda->setWordWrap(true);
    l->addWidget(legenda);
    l->addWidget(etichetta(p, QStringLiteral("legenda2"), QStringLiteral("- Es.C : Esercizio Cessione del bene")));
}

// The list.

void CESPITI::caricaelenco(int lnbutton)
{
    CriteriElenco criteri;
    // The boxes count from 0 and the criteria from 1: "Descrizione", the first entry, is sent as
    // 1.
    criteri.ordine = ordina_->currentIndex() + 1;
    criteri.cerca = cerca_->currentIndex() + 1;
    criteri.testo = confronto_->text();
    // Enabled before the query runs, so the way back to the full list is there even if the search
    // fails or finds nothing.
    if (lnbutton == 1)
        torna_->setEnabled(true);
    EsitoElenco esito = EsitoElenco::Fatto;
    // The tavrin:: prefix is required: inside the class the plain name finds the member
    // elencocespiti(), which takes no arguments and hides the free function.
    auto r = tavrin::elencocespiti(lnbutton == 1, criteri, odatigen ? odatigen->esercend : QDate(), esito);
    if (esito == EsitoElenco::MancaDato) {
        FaMyAlert(QStringLiteral("Manca il dato di confronto."));
        return;
    }
    // Puts the boxes back on no search and "Decorrenza discen." after the default list was
    // requested. A search leaves them as the user set them.
    if (lnbutton != 1) {
        torna_->setEnabled(false);
        cerca_->setCurrentIndex(8);
        ordina_->setCurrentIndex(2);
    }
    if (!r)
        return;  // the link has shown why; the list stays as it was
    mylockscreen();
    // The grid must let go of the old result first, because the assignment below destroys it.
    griglia_->carica(nullptr);
    elenco_ = std::move(r);
    benitrovati = elenco_->righe();
    if (benitrovati == 0) {
        // Mode 3, used when the form opens, passes over an empty archive without a message.
        if (lnbutton != 3)
            FaMyAlert(msg(QStringLiteral("msg_ricercasenzaesito")));
        // A null elenco_ is what the open command and the double click test for, so neither can
        // read a row of an empty list.
        elenco_.reset();
        trovati_->setText(QStringLiteral("Trovati n. :  0"));
    } else {
        if (lnbutton == 3) {
            // The first year comes from the last row, which relies on the list running from the
            // newest date to the oldest: with 2023, 2019 and 2015 in that order primoeserc becomes
            // 2015. An invalid date gives 0. Modes 1 and 2 leave the value alone, so a search
            // cannot narrow it.
            const QDate d = dataDi(*elenco_, benitrovati - 1, "dataacq");
            primoeserc = d.isValid() ? d.year() : 0;
        }
        griglia_->carica(elenco_.get(), 0);
        trovati_->setText(QStringLiteral("Trovati n. :  %1").arg(benitrovati));
    }
    myunlockscreen();
}

// Returns to the list page from whatever is open. A refusal of the guard stops it before anything
// changes. caricaelenco() is not called, so the grid keeps the rows it already has.
bool CESPITI::elencocespiti()
{
    if (!ctrlmodifiche())
        return false;
    // Past the guard, edits still pending are ones the user gave up, and they are dropped here so
    // that they do not reappear later.
    cursoreripristina();
    // Reads cosafare before it is cleared below: the count of years is reset only when a card was
    // open, not when leaving the categories.
    if (cosafare == 1)
        eserctrovati = 0;
    cosafare = 0;
    mostrapagina(1);
    torna_->setEnabled(false);
    cerca_->setCurrentIndex(8);
    ordina_->setCurrentIndex(2);
    statocomandi(ElencoMostrato);
    return true;
}

} // namespace tavrin
