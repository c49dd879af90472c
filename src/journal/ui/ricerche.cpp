/*
 * Runs the searches over the journal's entries and shows them in three lists: sales invoices,
 * purchase invoices and general. The criteria live in one shared object; the controls write into
 * it and are refreshed from it, with a flag that keeps the refresh from acting as user input. A
 * search releases the old result, runs the query, computes the totals and hands the new result to
 * the list of the current page. The form owns that result while the list models only point at it,
 * so they must let go before it is replaced. Opening an entry from a list rereads its row
 * afterwards and follows requests for the next or previous entry.
 */
#include "journal/ui/ricerche.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/globali.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "frame/ui/base.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/larghezzecolonne.h"
#include "frame/ui/qualepag.h"
#include "frame/ui/textedit_base.h"
#include "frame/ui/zelshape.h"
#include "journal/ui/modellopartite.h"
#include "journal/ui/stamparicerca.h"
#include "library/core/conti.h"
#include "library/core/contiimpostazioni.h"
#include "library/core/partita.h"
#include "library/core/partitequery.h"
#include "schema/ui/controlliform.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// An option of the settings row (not an account: those come from the settings' accounts).
QVariant opzioneGenerale(const char *nome)
{
    // Without the general data object the answer is an invalid QVariant, which the callers read as
    // 0 or as an empty text, so the option counts as off.
    return odatigen ? odatigen->impostazione(QString::fromLatin1(nome)) : QVariant();
}

combo_base *combo(QWidget *p, const char *nome, const QStringList &righe)
{
    auto *c = new combo_base(p);
    c->setObjectName(QString::fromLatin1(nome));
    c->addItems(righe);
    return c;
}


// The totals shown on the result pages: the property, its caption on each page ("" not there).
struct CampoTotale {
    int imp;
    const char *emesse;
    const char *acquisti;
};
// The order here is the order on the page. A null caption means that the field is not built on
// that page, so code that looks a field up by name must expect to find nothing.
const CampoTotale kTotali[] = {
    {1, "Importo tot.:", "Importo:"}, {11, "Imponibile:", "Imponibile:"}, {2, "Totale IVA:", "Imposta:"},
    {10, "Competenze:", nullptr},     {4, "Riscosso:", "Pagato:"},        {3, "Ritenuta:", "Ritenuta:"},
    {12, "Imp. Rite.ta:", "Impon. Rit.:"}, {5, "Spese I:", "Spese Imp.li:"}, {6, "Rimb. forf.:", nullptr},
    {7, "Spese N I:", "Spese N I:"},  {8, "C N A P:", nullptr},           {9, "Rit. prev.li:", nullptr},
};

// A result list: its view over the model, one row chosen at a time, columns as wide as their
// contents need.
QTableView *vistaRisultati(QWidget *p, int lista, ModelloPartite *&modello)
{
    auto *vista = new QTableView(p);
    vista->setObjectName(QStringLiteral("Grid%1").arg(lista));
    // The model is a child of the view and goes with it; the caller receives the pointer through
    // the reference but does not own it.
    modello = new ModelloPartite(lista, vista);
    vista->setModel(modello);
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->setSelectionMode(QAbstractItemView::SingleSelection);
    vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vista->setTabKeyNavigation(false);  // the arrow keys move along the list; Tab leaves it
    vista->verticalHeader()->hide();
    vista->horizontalHeader()->setStretchLastSection(true);
    static const QList<int> larghezze[] = {{66, 86, 80, 66, 28, 34, 34, 112, 34},
                                           {66, 86, 92, 66, 46, 34, 34, 112, 34, 28},
                                           {66, 86, 80, 66, 34, 28, 70}};
    // The list number, 1 to 3, picks the row of minimum widths; another number would read past the
    // table.
    LarghezzeColonne::impostaAlmeno(vista, larghezze[lista - 1]);
    return vista;
}

} // namespace

// The constructor builds the controls and their connections, while Init gives them their values.
// The criteria pages are filled through pagine_, so they must exist before Init or scriviControlli
// runs.
RICERCHE::RICERCHE(const ParametriRicerche &parametri, bool llmodal, QWidget *parent)
    : form_base_tabs(llmodal, parent), parametri_(parametri)
{
    setObjectName(QStringLiteral("RICERCHE"));
    setWindowTitle(QStringLiteral("Partitario"));
    impostapagine(5);
    // The rest of the code finds these commands by name: LC1 sales, LC2 purchases, LC3 general,
    // LC4 criteria. Their order must therefore stay as it is.
    aggiungicomandopagina(QStringLiteral("Fatture Emesse"), [this] { return paginaFatture(1); });
    aggiungicomandopagina(QStringLiteral("Fatture di Acquisto"), [this] { return paginaFatture(2); });
    aggiungicomandopagina(QStringLiteral("Generale"), [this] { return paginaGenerale(); });
    aggiungicomandopagina(QStringLiteral("Criteri di ricerca"), [this] { return paginaCriteri(); });
    // Exporting returns false because there is no page to change to.
    esporta_ = aggiungicomandopagina(QStringLiteral("Esporta"), [this] {
        esporta();
        return false;
    });
    // The quick choices and the count, in the command column.
    auto *colonna = qobject_cast<QVBoxLayout *>(S4->layout());
    lcd4_ = etichetta(S4, QStringLiteral("LCD4"), QStringLiteral("Scelte rapide"));
    rapide_ = new optgroup_base(S4);
    rapide_->setObjectName(QStringLiteral("OGC1"));
    rapide_->opzione(1)->setText(QStringLiteral("Elenco completo"));
    rapide_->opzione(2)->setText(QStringLiteral("Incassi"));
    rapide_->aggiungiopzione(QStringLiteral("Fatture non saldate"));
    rapide_->aggiungiopzione(QStringLiteral("Fatture in scadenza"));
    // The clicked signal comes from the user, not from impostavalore, so showing a choice from
    // code does not start a search.
    for (int n = 1; n <= 4; ++n)
        connect(rapide_->opzione(n), &QRadioButton::clicked, this, [this, n] { impostaSceltaRapida(n); });
    lnum_ = etichetta(S4, QStringLiteral("Lnum"), QStringLiteral("Trovate N. 0"));
    // The labels line up with the commands above, whose captions start after a blank.
    for (label_base *l : {lcd4_, lnum_})
        l->setIndent(l->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    // Inserted before the column's last item, so the three keep their order and that item stays at
    // the bottom.
    for (QWidget *w : std::initializer_list<QWidget *>{lcd4_, rapide_, lnum_})
        colonna->insertWidget(colonna->count() - 1, w);

    costruisciRisultati(1);
    costruisciRisultati(2);
    costruisciGenerale();
    costruisciPaginaCriteri(4);
    costruisciPaginaCriteri(5);

    // The frame's standard commands are given other work here: "Registra" searches and saves
    // nothing, "Elimina" opens the current entry and deletes nothing. Code that enables or clicks
    // them by name means these new actions.
    comando(QStringLiteral("Registra"))->setcaption(QStringLiteral("Cerca"));
    comando(QStringLiteral("Registra"))->impostaClic([this] { prepararicerca(); });
    comando(QStringLiteral("Elimina"))->setcaption(QStringLiteral("Apri la Partita"));
    comando(QStringLiteral("Elimina"))->impostaClic([this] { apripartita(); });
    comando(QStringLiteral("Successivo"))->setcaption(QStringLiteral("Calcola i Totali"));
    comando(QStringLiteral("Precedente"))->setcaption(QStringLiteral("SBF"));
    // An auto-default button could take the Enter key in a dialog, while here Enter on a list has
    // to open the current entry.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    resize(980, 640);
}

// The list models are children of the form's widgets, which are deleted after the form's own
// members; without this step they would still point at a result already destroyed.
RICERCHE::~RICERCHE()
{
    // The lists let go of the cursors before they are closed.
    for (ModelloPartite *m : modelli_)
        if (m)
            m->impostaRisultato(nullptr);
}

// ---- building

void RICERCHE::costruisciRisultati(int n)
{
    // Builds list page 1 (sales) or 2 (purchases). The numbering choice exists on page 1 alone.
    QWidget *p = pagina(n);
    auto *g = new QGridLayout(p);
    int r = 0;
    if (n == 1) {
        numerazione_ = new optgroup_base(p);
        numerazione_->setObjectName(QStringLiteral("OGC2"));
        numerazione_->opzione(1)->setText(QStringLiteral("Standard"));
        numerazione_->opzione(2)->setText(QStringLiteral("Aggiuntiva"));
        // Listening to the second option is enough: choosing the first one unchecks it and sends
        // false.
        connect(numerazione_->opzione(2), &QRadioButton::toggled, this, [this](bool si) { criteri.aggiuntiva = si; });
        g->addWidget(etichetta(p, QStringLiteral("lbl_OGC2"), QStringLiteral("Numerazione Fatture:")), r, 0);
        g->addWidget(numerazione_, r++, 1);
    }
    g->addWidget(etichetta(p, QStringLiteral("L_dal"), QStringLiteral("Dal")), r, 0);
    g->addWidget(etichetta(p, QStringLiteral("L_al"), QStringLiteral("Al")), r++, 1);
    ModelloPartite *m = nullptr;
    QTableView *vista = vistaRisultati(p, n, m);
    connect(vista, &QTableView::doubleClicked, this, [this, n](const QModelIndex &i) { doppioclic(n, i); });
    // Lists are numbered from 1 and the arrays from 0, so list n is kept at n - 1.
    modelli_[size_t(n - 1)] = m;
    griglie_[size_t(n - 1)] = vista;
    g->addWidget(vista, r, 0, 1, 6);
    g->setRowStretch(r++, 1);
    int k = 0;
    for (const CampoTotale &c : kTotali) {
        const char *caption = n == 1 ? c.emesse : c.acquisti;
        if (!caption)
            continue;
        const QString nome = QStringLiteral("imp%1").arg(c.imp);
        // The counter k skips absent fields, so the grid has no holes: three label and value pairs
        // to a row. For k = 4 the label goes one row down in column 2 and its value in column 3.
        g->addWidget(etichetta(p, QStringLiteral("lbl_") + nome, QString::fromUtf8(caption)), r + k / 3, (k % 3) * 2);
        auto *valore = etichetta(p, nome, QString());
        valore->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(valore, r + k / 3, (k % 3) * 2 + 1);
        ++k;
    }
    // Rounds up to whole rows so that the legend lands under the totals: 12 fields on the sales
    // page take 4 rows, 8 on the purchase page take 3.
    r += (k + 2) / 3;
    g->addWidget(etichetta(p, QStringLiteral("L_legenda"),
                           n == 1 ? QStringLiteral("Td (tipo doc.) : F=fatt., N=Nota, P=incasso fatt.;S= saldo contestuale; "
                                                   "Pg: Saldato (SI/No);Sc:Scaduto (Si/No)")
                                  : QStringLiteral("Td(tipo doc.): F=fattura, N=Nota, P=pagamento fatt.;Pg: Saldato (SI/No;"
                                                   "Sc: Scaduto (Si/No);S=saldo contestuale")),
                 r, 0, 1, 6);
}

void RICERCHE::costruisciGenerale()
{
    // The general page has list and criteria together, so it needs no separate criteria page. Its
    // dates and search text are the same criteria that the invoice pages use.
    QWidget *p = pagina(3);
    auto *g = new QGridLayout(p);
    dal3_ = casella(p, QStringLiteral("data_da"));
    al3_ = casella(p, QStringLiteral("data_a"));
    generale_ = combo(p, "CB1", arrayricgen);
    dato3_ = casella(p, QStringLiteral("testoricerca"));
    escludi_ = spunta(p, QStringLiteral("CK1"), QStringLiteral("Escludi Fatture"));
    crescente3_ = spunta(p, QStringLiteral("CK2"), QStringLiteral("Ordine crescente"));
    g->addWidget(etichetta(p, QStringLiteral("lbl_data_da"), QStringLiteral("Cerca Da:")), 0, 0);
    g->addWidget(dal3_, 0, 1);
    g->addWidget(etichetta(p, QStringLiteral("lbl_data_a"), QStringLiteral("A:")), 0, 2);
    g->addWidget(al3_, 0, 3);
    g->addWidget(escludi_, 0, 4);
    g->addWidget(etichetta(p, QStringLiteral("lbl_CB1"), QStringLiteral("Criteri di ricerca:")), 1, 0);
    g->addWidget(generale_, 1, 1);
    g->addWidget(etichetta(p, QStringLiteral("lbl_testoricerca"), QStringLiteral("Dato:")), 1, 2);
    g->addWidget(dato3_, 1, 3);
    g->addWidget(crescente3_, 1, 4);
    ModelloPartite *m = nullptr;
    QTableView *vista = vistaRisultati(p, 3, m);
    connect(vista, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { doppioclic(3, i); });
    modelli_[2] = m;
    griglie_[2] = vista;
    g->addWidget(vista, 2, 0, 1, 5);
    g->setRowStretch(2, 1);
    g->addWidget(etichetta(p, QStringLiteral("L_legenda"),
                           QStringLiteral("Td (tipo doc.):FA,FV=fatture acquisto/vendita;NA,NV=Note credito;"
                                          "PA,PV=pag.ti fatture;S=saldo contest;M=mov.contabile")),
                 3, 0, 1, 5);
    connect(generale_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Combo positions start at 0 and the stored criteria at 1. While scriviControlli is
        // filling the controls, the change is not user input and is ignored.
        if (!sincronizza_)
            criteri.generale = i + 1;
    });
    connect(escludi_, &QCheckBox::toggled, this, [this](bool si) { criteri.escludifatture = si; });
    connect(crescente3_, &QCheckBox::toggled, this, [this](bool si) { criteri.ordinecrescente = si; });
    for (textedit_base *d : {dal3_, al3_}) {
        const bool inizio = d == dal3_;
        connect(d, &QLineEdit::editingFinished, this, [this, d, inizio] {
            // A text that is no valid date, such as 31-02-2024, leaves the criterion alone, and
            // scriviControlli then puts the previous date back in the field. A valid one appears
            // on the other pages too.
            const QDate giorno = QDate::fromString(d->text().trimmed(), QStringLiteral("dd-MM-yyyy"));
            if (giorno.isValid())
                (inizio ? criteri.data_da : criteri.data_a) = giorno;
            scriviControlli();
        });
    }
    connect(dato3_, &QLineEdit::textChanged, this, [this](const QString &t) {
        // Copying the text to the other pages fires this same signal on their fields; the flag
        // stops that echo from calling scriviControlli again.
        if (!sincronizza_) {
            criteri.testoricerca = t;
            scriviControlli();
        }
    });
}

void RICERCHE::costruisciPaginaCriteri(int n)
{
    QWidget *p = pagina(n);
    // Page 4 holds the sales criteria and page 5 the purchase criteria, kept at positions 0 and 1.
    PaginaCriteri &c = pagine_[n - 4];
    const bool vendite = n == 4;
    auto *g = new QGridLayout(p);
    g->addWidget(etichetta(p, QStringLiteral("L_titolo"),
                           vendite ? QStringLiteral("RICERCHE SU FATTURAZIONE DI VENDITA")
                                   : QStringLiteral("RICERCHE SU FATTURE D'ACQUISTO")),
                 0, 0, 1, 4);
    c.dal = casella(p, QStringLiteral("data_da"));
    c.al = casella(p, QStringLiteral("data_a"));
    c.ordine = combo(p, "CB1", vendite ? arrayordinafat : arrayordinafataq);
    c.crescente = spunta(p, QStringLiteral("CK1"), QStringLiteral("Crescente"));
    c.tipodoc = combo(p, "CB3", arraytipofatt);
    c.saldo = combo(p, "CB4", vendite ? arraysaldofatven : arraysaldofatacq);
    c.ritenuta = combo(p, "CB5", arraysino);
    c.attestato = combo(p, "CB6", vendite ? arrayattversven : arrayattversacq);
    c.esclusivo = combo(p, "CB2", vendite ? arrayricfatcli : arrayricfatforn);
    c.dato = casella(p, QStringLiteral("testoricerca"));
    // The rows pair each control with its caption for either page. The table stores the pointers,
    // so the controls have to be created before it.
    const struct {
        const char *nome;
        const char *vendite;
        const char *acquisti;
        QWidget *controllo;
    } righe[] = {
        {"data_da", "Periodo di ricerca Dal:", "Cerca Dal:", c.dal}, {"data_a", "Al:", "Al:", c.al},
        {"CB1", "Ordine:", "Ordine:", c.ordine},                     {"CB3", "Tipo documento:", "Tipo documento:", c.tipodoc},
        {"CB4", "Scadenza:", "Scad.za:", c.saldo},                   {"CB5", "Ritenuta:", "Ritenuta:", c.ritenuta},
        {"CB6", "Attestato vers.RA:", "Attestato Vers. R A:", c.attestato},
        {"CB2", "Criteri esclusivi:", "Criteri esclusivi:", c.esclusivo}, {"testoricerca", "Dato:", "Dato:", c.dato},
    };
    int r = 1;
    for (const auto &riga : righe) {
        g->addWidget(etichetta(p, QStringLiteral("lbl_") + QString::fromLatin1(riga.nome),
                               QString::fromUtf8(vendite ? riga.vendite : riga.acquisti)),
                     r, 0);
        g->addWidget(riga.controllo, r, 1);
        if (riga.controllo == c.ordine)
            g->addWidget(c.crescente, r, 2);
        ++r;
    }
    // The option to show the description belongs to the sales page alone; when the form was opened
    // for one party the description stays on whatever the box says.
    if (vendite) {
        c.causale = spunta(p, QStringLiteral("CK2"), QStringLiteral("Mostra la causale"));
        g->addWidget(c.causale, r++, 1);
        connect(c.causale, &QCheckBox::toggled, this, [this](bool si) { modello(1)->impostaCausale(si || vienedaanag > 0); });
    }
    auto *cerca = bottone(p, QStringLiteral("C1"), QStringLiteral("Cerca"));
    auto *esci = bottone(p, QStringLiteral("C2"), QStringLiteral("Esci dalla pagina"));
    g->addWidget(cerca, r, 1);
    g->addWidget(esci, r, 2);
    g->setRowStretch(r + 1, 1);
    // Both buttons go back to the invoice list; this one also searches with the new criteria, the
    // other just returns. What was changed on the page is kept either way, since the controls
    // write at once.
    connect(cerca, &QPushButton::clicked, this, [this] { tornaDaiCriteri(true); });
    connect(esci, &QPushButton::clicked, this, [this] { tornaDaiCriteri(false); });

    // Ties a combo to one field of the page's criteria through a pointer to member, so a single
    // handler serves all six. Choosing the third entry stores 3. The quick choice is refreshed as
    // well, because it mirrors the settlement field.
    const auto legaCombo = [this, n](combo_base *cb, int CriteriFatture::*campo) {
        connect(cb, &QComboBox::currentIndexChanged, this, [this, n, campo](int i) {
            if (sincronizza_)
                return;
            criteriPagina(n).*campo = i + 1;
            mostraSceltaRapida();
        });
    };
    legaCombo(c.ordine, &CriteriFatture::ordine);
    legaCombo(c.tipodoc, &CriteriFatture::tipodocumento);
    legaCombo(c.saldo, &CriteriFatture::saldo);
    // One setting: a settlement chosen here wins for the next search, open items included.
    connect(c.saldo, &QComboBox::activated, this, [this](int i) {
        // The activated signal is sent for a choice by the user, so filling the combo from code
        // leaves the open items setting alone. Choosing the unsettled invoices keeps it, another
        // settlement clears it.
        if (i + 1 != SALDO_NONSALDATE)
            criteri.partiteaperte = false;
    });
    legaCombo(c.ritenuta, &CriteriFatture::ritenuta);
    legaCombo(c.attestato, &CriteriFatture::attestato);
    legaCombo(c.esclusivo, &CriteriFatture::esclusivo);
    // No guard is needed here: a refresh sets the box to the value already stored, and the handler
    // writes that same value back.
    connect(c.crescente, &QCheckBox::toggled, this, [this, n](bool si) { criteriPagina(n).crescente = si; });
    for (textedit_base *d : {c.dal, c.al}) {
        const bool inizio = d == c.dal;
        connect(d, &QLineEdit::editingFinished, this, [this, d, inizio] {
            const QDate giorno = QDate::fromString(d->text().trimmed(), QStringLiteral("dd-MM-yyyy"));
            if (giorno.isValid())
                (inizio ? criteri.data_da : criteri.data_a) = giorno;
            scriviControlli();
        });
    }
    connect(c.dato, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!sincronizza_) {
            criteri.testoricerca = t;
            scriviControlli();
        }
    });
}

// ---- opening

bool RICERCHE::Init()
{
    // Init sets the defaults and then acts on how the form was opened: a search kind below 4 with
    // a party lists that party's entries, below 4 without one follows the function key flags or
    // the list option, and 4 to 8 runs a fixed search. Above 8 the form opens without searching.
    const int lnanag = parametri_.lnanag;
    const int lnqualeric = parametri_.lnqualeric;
    const int lnnatclifo = parametri_.lnnatclifo;
    criteri.partiteaperte = parametri_.llpartiteaperte;
    if (!form_base_tabs::Init())
        return false;
    criteri.llspesom = 0;
    // The criteria command stays off until an invoice page is chosen, since the general page has
    // no criteria page of its own.
    findChild<label_cmd *>(QStringLiteral("LC4"))->setEnabled(false);
    paginaricerca = 0;
    llshowelencoopt = opzioneGenerale("optgen3").toInt() != 0;
    for (const char *c : {"Successivo", "Precedente"}) {
        comando(QString::fromLatin1(c))->hide();
        comando(QString::fromLatin1(c))->setEnabled(false);
    }
    const QString lettera = opzioneGenerale("num2fsntd").toString().trimmed();
    // The additional numbering needs both the option and a letter that is not blank; otherwise the
    // letter is cleared and the choice cannot be made.
    if (opzioneGenerale("ckfattnstd").toInt() == 1 && !lettera.isEmpty()) {
        criteri.num2fatture = lettera;
        numerazione_->opzione(2)->setEnabled(true);
    } else {
        criteri.num2fatture.clear();
        numerazione_->opzione(2)->setEnabled(false);
    }
    // A request for the next or previous entry left from earlier must not be carried out by this
    // form when it is activated.
    if (odatigen)
        odatigen->partitaprecsuc.clear();
    const int anno = odatigen ? odatigen->esercur : 0;
    L2->setText(anno == 0 ? QString() : QStringLiteral("Eserc. ") + QString::number(anno));
    L1->setText(QStringLiteral("Ricerche sulle Scritture Contabili"));
    criteri.data_a = odatigen ? odatigen->esercend : QDate();
    const int dallanno = opzioneGenerale("optnum3").toInt();
    // The option is used as a starting year if it is at least 1990 and earlier than the current
    // one: 2019 in the year 2024 gives 1 January 2019. With 0, or with 2024 itself, the search
    // starts at the beginning of the accounting year.
    criteri.data_da = dallanno >= 1990 && dallanno < anno ? QDate(dallanno, 1, 1) : (odatigen ? odatigen->esercinit : QDate());
    pagine_[0].causale->setChecked(false);
    escludi_->setChecked(false);
    puliscigrid();
    criteri.vendite.ordine = 2;
    criteri.acquisti.ordine = 2;
    criteri.vendite.tipodocumento = criteri.acquisti.tipodocumento = TIPODOC_FATTURENOTE;
    criteri.generale = 1;
    // The second character of the option text decides the order: "T" there sorts all three
    // searches ascending, anything else or a shorter text descending.
    const bool crescente = opzioneGenerale("optswstr").toString().mid(1, 1) == QLatin1String("T");
    criteri.vendite.crescente = criteri.acquisti.crescente = criteri.ordinecrescente = crescente;
    // The settlement choice and the quick choice are one setting: the default invoice list.
    const int predefinito = std::clamp(opzioneGenerale("optnum1").toInt(), 1, 4);
    // The clamp turns a missing option, read as 0, into 1 and a 7 into 4. Quick choice 2 has a
    // settlement code of its own; the other numbers are stored as they are.
    criteri.vendite.saldo = criteri.acquisti.saldo = predefinito == 2 ? SALDO_INCASSI : predefinito;
    criteri.ricercaattiva = 0;
    abilitaStampa(false);
    vienedaanag = 0;
    scriviControlli();
    Pageframe1->setCurrentIndex(0);
    mostraPeriodoRicerca();

    if (lnqualeric < 4 && lnanag > 0) {
        vienedaanag = lnanag;
        modello(1)->impostaCausale(true);
        modello(2)->impostaCausale(true);
        // A form opened for one party locks the invoice page of the opposite kind: nature 2 closes
        // sales, otherwise purchases are closed.
        findChild<label_cmd *>(lnnatclifo == 2 ? QStringLiteral("LC1") : QStringLiteral("LC2"))->setEnabled(false);
        if (lnqualeric == 1) {
            criteri.generale = lnnatclifo == 2 ? 3 : 2;
            criteri.testoricerca = QString::number(lnanag);
            scriviControlli();
            // The page commands search on their own when this setting is on, so it is forced
            // before the click and the party's entries are listed at once.
            llshowelencoopt = true;
            findChild<label_cmd *>(QStringLiteral("LC3"))->clic();
        } else {
            // The party's code becomes the search text, with exclusive criterion 3, on the page
            // that matches its nature. Open items, if asked for, narrow the settlement to
            // unsettled invoices.
            CriteriFatture &p = lnnatclifo == 1 ? criteri.vendite : criteri.acquisti;
            if (criteri.partiteaperte)
                p.saldo = SALDO_NONSALDATE;
            p.esclusivo = 3;
            criteri.testoricerca = QString::number(lnanag);
            scriviControlli();
            llshowelencoopt = true;
            findChild<label_cmd *>(lnnatclifo == 1 ? QStringLiteral("LC1") : QStringLiteral("LC2"))->clic();
        }
    } else if (lnqualeric < 4) {
        // These flags are requests left by the function keys. They are copied first and cleared as
        // they are served, so that the next opening does not repeat them.
        const bool f8 = arraybutfondo[7], f9 = arraybutfondo[8], f10 = arraybutfondo[9];
        if (f8 || f9 || f10 || llshowelencoopt) {
            if (f8) {
                arraybutfondo[7] = false;
                // The sales page is already in front, so its command is not clicked; the state
                // that the command would have set is written here directly.
                criteri.ricercaattiva = RICERCA_EMESSE;
                findChild<label_cmd *>(QStringLiteral("LC4"))->setEnabled(true);
                paginaricerca = 1;
            }
            if (f9) {
                arraybutfondo[8] = false;
                findChild<label_cmd *>(QStringLiteral("LC2"))->clic();
            }
            if (f10) {
                arraybutfondo[9] = false;
                findChild<label_cmd *>(QStringLiteral("LC3"))->clic();
            }
            // A page command that lists has already searched; otherwise the search runs now.
            if (!(f9 || f10) || !llshowelencoopt)
                prepararicerca();
        }
    } else if (lnqualeric <= 8) {
        // The fixed searches set llspesom before the click: a value other than 0 stops
        // paginaFatture from resetting the active search and from searching by itself. The search
        // is then started explicitly below. Search 7 goes to the sales page whatever the nature
        // is.
        criteri.ricercaattiva = lnqualeric;
        criteri.llspesom = lnnatclifo == 1 || lnqualeric == 7 ? 1 : 2;
        findChild<label_cmd *>(criteri.llspesom == 1 ? QStringLiteral("LC1") : QStringLiteral("LC2"))->clic();
        prepararicerca();
    }
    return true;
}

// ---- pages

bool RICERCHE::paginaFatture(int n)
{
    puliscigrid();
    if (criteri.llspesom == 0)
        findChild<label_cmd *>(QStringLiteral("LC4"))->setEnabled(true);
    // Set before the quick choice is refreshed, because mostraSceltaRapida uses it to pick the
    // sales or the purchase criteria.
    paginaricerca = n;
    lcd4_->setVisible(true);
    rapide_->setVisible(true);
    rapide_->opzione(2)->setText(n == 1 ? QStringLiteral("Incassi") : QStringLiteral("Pagamenti"));
    abilitaStampa(false);
    Pageframe1->setCurrentIndex(n - 1);
    mostraPeriodoRicerca();
    mostraSceltaRapida();
    if (criteri.llspesom == 0) {
        // An ordinary page change drops the active search kind; a fixed search skips this block
        // and keeps its own.
        criteri.ricercaattiva = 0;
        if (llshowelencoopt)
            prepararicerca();
    }
    return true;
}

bool RICERCHE::paginaGenerale()
{
    puliscigrid();
    findChild<label_cmd *>(QStringLiteral("LC4"))->setEnabled(false);
    // With no invoice page active, paginaCriteri refuses to open.
    paginaricerca = 0;
    lcd4_->setVisible(false);
    rapide_->setVisible(false);
    abilitaStampa(false);
    Pageframe1->setCurrentIndex(2);
    criteri.ricercaattiva = 0;
    if (llshowelencoopt)
        prepararicerca();
    return true;
}

bool RICERCHE::paginaCriteri()
{
    // False leaves the current page in place.
    if (paginaricerca == 0)
        return false;
    // Changing page or searching would lose the way back, so those commands stay off until
    // tornaDaiCriteri enables them again.
    abilitaComandi(false);
    Pageframe1->setCurrentIndex(paginaricerca == 1 ? 3 : 4);
    return true;
}

void RICERCHE::tornaDaiCriteri(bool cerca)
{
    // The page being left tells which list to return to, so it has to be read before the switch.
    const int n = Pageframe1->currentIndex() == 3 ? 1 : 2;
    Pageframe1->setCurrentIndex(n - 1);
    // The heading goes back to the caption of the list's own page command, since no command is
    // clicked on the way back.
    Qualepag->setstringa(findChild<label_cmd *>(QStringLiteral("LC%1").arg(n))->text());
    mostraPeriodoRicerca();
    // The search comes after the page change because prepararicerca gives up when a criteria page
    // is in front.
    if (cerca)
        prepararicerca();
    abilitaComandi(true);
}

void RICERCHE::abilitaComandi(bool si)
{
    for (const char *c : {"LC1", "LC2", "LC3"})
        findChild<label_cmd *>(QString::fromLatin1(c))->setEnabled(si);
    comando(QStringLiteral("Registra"))->setEnabled(si);
    rapide_->setEnabled(si);
    // Enabling everything would also reopen the invoice page that Init locked for the party's
    // nature, so it is locked again.
    if (si && vienedaanag > 0)
        findChild<label_cmd *>(parametri_.lnnatclifo == 2 ? QStringLiteral("LC1") : QStringLiteral("LC2"))
            ->setEnabled(false);
}

void RICERCHE::abilitaStampa(bool si)
{
    esporta_->setEnabled(si);
    comando(QStringLiteral("Stampa"))->setEnabled(si);
}

void RICERCHE::mostraPeriodoRicerca()
{
    for (int n : {1, 2}) {
        pagina(n)->findChild<label_base *>(QStringLiteral("L_dal"))->setText(QStringLiteral("Dal ") + formatoData(criteri.data_da));
        pagina(n)->findChild<label_base *>(QStringLiteral("L_al"))->setText(QStringLiteral("Al ") + formatoData(criteri.data_a));
    }
}

// The controls show the state of the search.
void RICERCHE::scriviControlli()
{
    // While this flag is up the combo and search text handlers ignore the signals caused by the
    // lines below. It has to go down before the method returns, or later typing would be ignored.
    sincronizza_ = true;
    const QString dal = formatoData(criteri.data_da), al = formatoData(criteri.data_a);
    // A text is written when it differs, since setText would move the cursor to the end in the
    // field where the user is typing.
    for (textedit_base *t : {dal3_, pagine_[0].dal, pagine_[1].dal})
        if (t->text() != dal)
            t->setText(dal);
    for (textedit_base *t : {al3_, pagine_[0].al, pagine_[1].al})
        if (t->text() != al)
            t->setText(al);
    for (textedit_base *t : {dato3_, pagine_[0].dato, pagine_[1].dato})
        if (t->text() != criteri.testoricerca)
            t->setText(criteri.testoricerca);
    for (int i = 0; i < 2; ++i) {
        const CriteriFatture &k = i == 0 ? criteri.vendite : criteri.acquisti;
        const PaginaCriteri &p = pagine_[i];
        // Criteria count from 1 and combo positions from 0: order 2 selects the second entry,
        // position 1.
        p.ordine->setCurrentIndex(k.ordine - 1);
        p.crescente->setChecked(k.crescente);
        p.tipodoc->setCurrentIndex(k.tipodocumento - 1);
        p.saldo->setCurrentIndex(k.saldo - 1);
        p.ritenuta->setCurrentIndex(k.ritenuta - 1);
        p.attestato->setCurrentIndex(k.attestato - 1);
        p.esclusivo->setCurrentIndex(k.esclusivo - 1);
    }
    generale_->setCurrentIndex(criteri.generale - 1);
    escludi_->setChecked(criteri.escludifatture);
    crescente3_->setChecked(criteri.ordinecrescente);
    numerazione_->impostavalore(criteri.aggiuntiva ? 2 : 1);
    sincronizza_ = false;
    mostraSceltaRapida();
}

// The quick choice shows the settlement choice of the active invoice page.
void RICERCHE::mostraSceltaRapida()
{
    // Without an active invoice page the sales criteria are shown. For settled invoices the switch
    // below leaves the buttons as they were.
    const int saldo = (paginaricerca == 2 ? criteri.acquisti : criteri.vendite).saldo;
    switch (saldo) {
    case SALDO_INCASSI: rapide_->impostavalore(2); break;
    case SALDO_NONSALDATE: rapide_->impostavalore(3); break;
    case SALDO_SCADENZA: rapide_->impostavalore(4); break;
    case SALDO_SALDATE: break;  // no quick choice of its own
    default: rapide_->impostavalore(1); break;
    }
}

void RICERCHE::impostaSceltaRapida(int opzione)
{
    CriteriFatture &k = paginaricerca == 2 ? criteri.acquisti : criteri.vendite;
    // The second quick choice is translated to the receipts code, the reverse of what
    // mostraSceltaRapida does; the other options are stored by their own number.
    k.saldo = opzione == 2 ? SALDO_INCASSI : opzione;
    criteri.partiteaperte = false;
    // The criteria page's settlement combo must show the new choice before the search starts
    // through the command's click.
    scriviControlli();
    comando(QStringLiteral("Registra"))->clic();
}

// ---- searching

void RICERCHE::puliscigrid()
{
    for (ModelloPartite *m : modelli_)
        m->impostaRisultato(nullptr);
}

int RICERCHE::listaAttiva() const
{
    // The criteria pages 4 and 5 have no list, so they answer with the list they belong to: on
    // page 5 with purchases active the result is 2.
    const int pagina = Pageframe1->currentIndex() + 1;
    if (pagina <= 3)
        return pagina;
    return paginaricerca == 2 ? 2 : 1;
}

void RICERCHE::prepararicerca()
{
    // The order matters: the models point into the result, so they are emptied before it is
    // destroyed. From here on the old list is gone, even if the search is then refused.
    puliscigrid();
    lcricerca_.reset();
    // The screen lock has to be released on each way out, and before an alert is shown.
    mylockscreen();
    const int pagina = Pageframe1->currentIndex() + 1;
    if (pagina > 3) {
        myunlockscreen();
        return;
    }
    // Criterion 1 means no exclusive criterion; a higher one needs a text to look for. Criterion 3
    // with a blank text is refused, while criterion 1 with the same blank text searches.
    const int criterio = pagina == 1 ? criteri.vendite.esclusivo : pagina == 2 ? criteri.acquisti.esclusivo : criteri.generale;
    if (criterio > 1 && criteri.testoricerca.trimmed().isEmpty()) {
        myunlockscreen();
        FaMyAlert(QStringLiteral("Errore! Manca il criterio esclusivo di ricerca."));
        abilitaStampa(false);
        return;
    }
    cercapartite(pagina);
    myunlockscreen();
    update();
}

void RICERCHE::svuotaTotali()
{
    totali.azzera();
    for (int n : {1, 2})
        for (const CampoTotale &c : kTotali) {
            const QString nome = QStringLiteral("imp%1").arg(c.imp);
            auto *valore = pagina(n)->findChild<label_base *>(nome);
            // Fields without a caption for this page were not built, for instance imp10 on the
            // purchase page.
            if (!valore)
                continue;
            valore->clear();
            // The optional fields are hidden until a computation shows them.
            const bool facoltativo = c.imp == 9 || (n == 2 && (c.imp == 5 || c.imp == 7)) ||
                                     (n == 1 && (c.imp == 5 || c.imp == 6 || c.imp == 7 || c.imp == 8));
            valore->setVisible(!facoltativo);
            pagina(n)->findChild<label_base *>(QStringLiteral("lbl_") + nome)->setVisible(!facoltativo);
        }
}

void RICERCHE::cercapartite(int tipo)
{
    svuotaTotali();
    WaitStart(QStringLiteral("Fase di esame del partitario"));
    // An empty answer means that the search did not run to a result: the count goes to 0 and the
    // "nothing found" message is kept for a search that did run and found no entry.
    std::optional<EsitoRicerca> esito = tavrin::cercapartite(tipo, criteri);
    WaitEnd();
    scriviControlli();
    if (esito) {
        lcricerca_ = std::move(esito->risultato);
        rectrovati = esito->rectrovati;
        swtotali = esito->swtotali;
        sortcriterio = esito->sortcriterio;
    } else {
        rectrovati = 0;
    }
    // Totals are computed for search kinds below 3; with others the fields stay as svuotaTotali
    // left them.
    if (rectrovati > 0 && criteri.ricercaattiva < 3)
        calcolatotali();
    if (esito && rectrovati == 0)
        FaMyAlert(msg(QStringLiteral("msg_ricercasenzaesito")));
    abilitaStampa(rectrovati > 0);
    lnum_->setText(QStringLiteral("Trovate N. ") + QString::number(rectrovati));
    ModelloPartite *m = modello(tipo);
    m->impostaOggi(oggi);
    // The model gets a plain pointer while lcricerca_ keeps the ownership, so it must be told
    // before the result is reset.
    m->impostaRisultato(lcricerca_.get());
    // Selecting the first row lets the open command and the Enter key work straight after the
    // search.
    if (rectrovati > 0)
        impostarigacorrente(0);
}

void RICERCHE::calcolatotali()
{
    if (!lcricerca_)
        return;
    // The document type is taken from the criteria of the side that was searched; whatever is not
    // a sales search uses the purchase one.
    const int tipodoc = criteri.ricercaattiva == RICERCA_EMESSE ? criteri.vendite.tipodocumento : criteri.acquisti.tipodocumento;
    tavrin::calcolatotali(criteri.ricercaattiva, tipodoc, *lcricerca_, totali);
    mostraTotali();
}

void RICERCHE::mostraTotali()
{
    if (!totali.calcolati)
        return;
    const int n = criteri.ricercaattiva == RICERCA_ACQUISTI ? 2 : 1;
    for (const CampoTotale &c : kTotali) {
        const QString nome = QStringLiteral("imp%1").arg(c.imp);
        auto *valore = pagina(n)->findChild<label_base *>(nome);
        if (!valore)
            continue;
        const QString testo = totali.imp(c.imp);
        valore->setText(testo);
        const bool sempre = c.imp == 1 || c.imp == 11 || c.imp == 2 || c.imp == 4 || (n == 1 && c.imp == 10);
        // On the purchase page fields 5 and 7 stay hidden even with a value. The main amounts show
        // even when empty, and the rest, such as the withholding in field 3, appear when they have
        // a text.
        const bool mostra = n == 2 && (c.imp == 5 || c.imp == 7) ? false : sempre || !testo.isEmpty();
        valore->setVisible(mostra);
        pagina(n)->findChild<label_base *>(QStringLiteral("lbl_") + nome)->setVisible(mostra);
    }
}

// ---- the lists

int RICERCHE::rigaElencoAttivo() const
{
    const QModelIndex i = griglia(listaAttiva())->currentIndex();
    // The -1 for no current row is tested by the callers before they use the result.
    return i.isValid() ? i.row() : -1;
}

void RICERCHE::impostarigacorrente(int riga)
{
    const int lista = listaAttiva();
    // The model is asked to load as far as this row first, because an index beyond its loaded rows
    // would be invalid and select nothing.
    modello(lista)->caricaFino(riga);
    griglia(lista)->setCurrentIndex(modello(lista)->index(riga, 0));
}

void RICERCHE::doppioclic(int lista, const QModelIndex &indice)
{
    if (!lcricerca_ || !indice.isValid())
        return;
    // apripartita reads the list's current row and not the clicked index, so the two are made to
    // agree first.
    impostarigacorrente(indice.row());
    if (lista == 3 && indice.column() == 7)
        return;  // the description opens nothing
    // A double click on the party opens its account card, provided the active search is the one of
    // this list. A row without a party code falls through and opens the entry.
    if (indice.column() == modello(lista)->colonnaSoggetto()) {
        if (criteri.ricercaattiva != lista)
            return;
        const int codice = int(lcricerca_->valore(indice.row(), QStringLiteral("codcliforn")).toInt());
        if (codice > 0) {
            apricontocliforn(lista == 1 ? 1 : 2, codice,
                             lcricerca_->valore(indice.row(), QStringLiteral("denom")).toString().left(50), 0);
            return;
        }
    }
    apripartita();
}

bool RICERCHE::tastopremuto(QKeyEvent *e)
{
    // The numeric keypad's Enter carries its own modifier, which is masked out; Shift or Ctrl with
    // Enter is left to the frame.
    const bool invio = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
                       (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (invio) {
        for (QTableView *g : griglie_) {
            // Enter counts as "open" just when a list with a current row has the focus; in a field
            // it keeps its usual meaning.
            if (g && QApplication::focusWidget() == g && g->currentIndex().isValid()) {
                apripartita();
                return true;
            }
        }
    }
    return form_base_tabs::tastopremuto(e);
}

void RICERCHE::apripartita()
{
    if (!lcricerca_)
        return;
    const int r = rigaElencoAttivo();
    // Without a current row the number is 0: the call is still made, but the reread and the
    // follow-up below are skipped.
    const int numreg = r >= 0 && r < lcricerca_->righe() ? int(lcricerca_->valore(r, QStringLiteral("numreg")).toInt()) : 0;
    // Closing the entry activates this window again, and the flag keeps that event from running
    // attivata halfway. It is called by hand below, once the row has been reread.
    inApertura_ = true;
    ApriPartitaCont(numreg);
    inApertura_ = false;
    if (numreg > 0) {
        rileggiStato(r, numreg);
        attivata();
    }
}

void RICERCHE::rileggiStato(int riga, int numreg)
{
    // A collection or a change made from the opened entry shows at once in its row ("Pg" and
    // the amounts), without a new search.
    if (!lcricerca_ || !odbzelnor)
        return;
    const std::optional<Partita> p = leggiPartita(*odbzelnor, numreg);
    // The row is left as it is when the entry can no longer be read or when another number comes
    // back.
    if (!p || p->testata.numreg != numreg)
        return;
    const bool modificabile = lcricerca_->modificabile();
    // The result is opened for changes just for these replacements, then gets back the setting it
    // had. The changes touch the list in memory and write nothing to the database.
    lcricerca_->impostaModificabile(true);
    const auto imposta = [&](const char *campo, const QVariant &valore) {
        // The lists do not have to share the same columns, so a field missing from this result is
        // passed over.
        const int c = lcricerca_->indiceColonna(QString::fromLatin1(campo));
        if (c >= 0)
            lcricerca_->sostituisci(riga, c, valore);
    };
    imposta("saldato", p->testata.saldato);
    imposta("datasaldo", p->testata.datasaldo);
    imposta("riscosso", p->testata.riscosso);
    lcricerca_->impostaModificabile(modificabile);
}

void RICERCHE::attivata()
{
    if (inApertura_)
        return;
    // Tells the views that the loaded rows may have changed, so they draw the values that
    // rileggiStato replaced.
    for (ModelloPartite *m : modelli_)
        if (m->rowCount() > 0)
            emit m->dataChanged(m->index(0, 0), m->index(m->rowCount() - 1, m->columnCount() - 1));
    // The opened entry can leave "+" or "-" on closing to ask for its neighbour, and that one can
    // ask again, so the loop goes on until no request is left.
    while (odatigen && lcricerca_) {
        const QString richiesta = odatigen->partitaprecsuc;
        if (richiesta != QLatin1String("+") && richiesta != QLatin1String("-"))
            return;
        // Cleared before the next entry opens, so that what is found on the following round is a
        // new request.
        odatigen->partitaprecsuc.clear();
        const int r = rigaElencoAttivo();
        // From row 4, "+" leads to row 5 and "-" to row 3. Before the first row or after the last
        // the request is dropped and the walk ends.
        const int prossima = richiesta == QLatin1String("+") ? r + 1 : r - 1;
        if (rectrovati <= 1 || r < 0 || prossima < 0 || prossima >= lcricerca_->righe())
            return;
        impostarigacorrente(prossima);
        inApertura_ = true;
        ApriPartitaCont(int(lcricerca_->valore(prossima, QStringLiteral("numreg")).toInt()));
        inApertura_ = false;
    }
}

bool RICERCHE::event(QEvent *e)
{
    // The frame handles the event first; the refresh then works on a window that is already
    // active.
    const bool r = form_base_tabs::event(e);
    if (e->type() == QEvent::WindowActivate)
        attivata();
    return r;
}

void RICERCHE::apricontocliforn(int natura, int codice, const QString &nome, int idcollegato)
{
    const auto conti = contiImpostazioniOAvviso();
    if (!conti)
        return;
    // Nature 1 uses the customers' account from the settings, another value the suppliers' one.
    const QString conto = natura == 1 ? conti->contocli : conti->contoforn;
    const QString descr = GetSoloDescrconto(conto);
    // A blank description is taken as an account that cannot be shown, and nothing opens.
    if (descr.trimmed().isEmpty() || !otavrin)
        return;
    // With the description "Clienti", nature 1 and code 12 the title starts with "Clienti - C. 12:
    // " and ends with the party's name.
    const QString titolo = descr.trimmed() + (natura == 1 ? QStringLiteral(" - C. ") : QStringLiteral(" - F. ")) +
                           QString::number(codice) + QStringLiteral(": ") + nome.trimmed();
    otavrin->apriskconto({.llmodal = true,
                          .conto = conto,
                          .titolo = titolo,
                          .valuta = valutaAnnoCorrente(),
                          .soggetto = SoggettoSchedaConto{.codice = codice, .natura = natura, .famiglia = idcollegato, .anni = 1}});
}

// ---- print and export

void RICERCHE::stampa()
{
    if (!lcricerca_)
        return;
    // The print gets a copy of the criteria as they stand now, while swtotali and sortcriterio are
    // the ones that the last successful search returned.
    StatoStampaRicerca s;
    s.ricercaattiva = criteri.ricercaattiva;
    s.partiteaperte = criteri.partiteaperte;
    s.swtotali = swtotali;
    s.sortcriterio = sortcriterio;
    s.data_da = criteri.data_da;
    s.data_a = criteri.data_a;
    s.tipodocVendite = criteri.vendite.tipodocumento;
    s.tipodocAcquisti = criteri.acquisti.tipodocumento;
    s.saldoVendite = criteri.vendite.saldo;
    s.saldoAcquisti = criteri.acquisti.saldo;
    stampaRicerca(s, totali, *lcricerca_, lcaliasprint_, oggi);
}

QString RICERCHE::esporta()
{
    // With no result there is nothing to export and the answer is an empty string.
    if (!lcricerca_)
        return QString();
    return esportaRicerca(*lcricerca_);
}

} // namespace tavrin
