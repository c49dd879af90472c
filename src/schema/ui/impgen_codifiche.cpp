// The VAT codes, currencies and movement natures page, and the firm's own data page, of the
// settings form.
#include "frame/core/arrayfissi.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_ids.h"
#include "frame/core/sc_tabelle.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/larghezzecolonne.h"
#include "frame/ui/label_base.h"
#include "schema/core/codificheiva.h"
#include "schema/core/tabelleimpostazioni.h"
#include "schema/core/vistaconcursore.h"
#include "schema/ui/cd_codiv.h"
#include "schema/ui/cd_val.h"
#include "schema/ui/datipiva.h"
#include "schema/ui/dialogoriga.h"
#include "schema/ui/impgen.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// One column of an editable list: the field name read from and written to the data source, and the
// heading shown above it. The position in the array is also the grid's column number.
struct ColonnaLista {
    const char *campo;
    const char *titolo;
};
// The field names have to match those of the data source. The numeric ones, "perc", "indetr" and
// "cambio", are also named in the itemChanged handler of costruiscicodifiche, so another numeric
// column must be added there too or its edits are stored as text.
const ColonnaLista colonneIva[] = {{"codice", "Cod."}, {"descr", "Descrizione"}, {"perc", "% IVA"}, {"indetr", "% ind."}};
const ColonnaLista colonneValute[] = {{"nome", "Valuta"}, {"cambio", "c/  1 Euro"}, {"simbolo", "Simb."}};

// N is deduced from the column array, so the grid gets exactly one column per entry, in the same
// order. The cells stay editable by Qt's default; apricodifiche turns that off when the lists are
// read-only.
template <size_t N> QTableWidget *lista(QWidget *p, const QString &nome, const ColonnaLista (&colonne)[N])
{
    auto *t = new QTableWidget(p);
    t->setObjectName(nome);
    t->setColumnCount(int(N));
    QStringList titoli;
    for (const ColonnaLista &c : colonne)
        titoli << QString::fromUtf8(c.titolo);
    t->setHorizontalHeaderLabels(titoli);
    t->verticalHeader()->hide();
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    return t;
}

// Shows a value of a list cell: numbers as they are, dates as dd-mm-yyyy.
QString testoCella(const QVariant &v)
{
    // Only a plain QDate is formatted here; any other type, a date with time included, goes
    // through QVariant's own text.
    return v.metaType().id() == QMetaType::QDate ? formatoData(v.toDate()) : v.toString();
}

// Rebuilds the grid from a callback giving the value for a row and a field name, so the same code
// serves a query result and a cursor. Grid row i is source row i, and the edit handler and
// modificariga count on it: sorting the grid would make them address the wrong record.
template <size_t N> void riempi(QTableWidget *t, int righe, const ColonnaLista (&colonne)[N],
                                const std::function<QVariant(int, const QString &)> &valore)
{
    // Read before the rows are rebuilt, since shrinking the grid can move the current row.
    const int corrente = t->currentRow();
    t->clearContents();
    t->setRowCount(righe);
    for (int i = 0; i < righe; ++i)
        for (size_t j = 0; j < N; ++j)
            t->setItem(i, int(j), new QTableWidgetItem(testoCella(valore(i, QString::fromLatin1(colonne[j].campo)))));
    LarghezzeColonne::applica(t);
    // The selection stays on its row number if that still exists. With row 3 current and 3 rows
    // left (0 to 2) it falls back to row 0; with an empty list it becomes -1, which modificariga
    // turns away.
    t->setCurrentCell(corrente >= 0 && corrente < righe ? corrente : (righe > 0 ? 0 : -1), 0);
}

} // namespace

// Builds the widgets only; the two lists are filled later by apricodifiche, which needs the grids,
// buttons and note created here.
void IMPGEN::costruiscicodifiche(QWidget *p)
{
    auto *g = new QGridLayout(p);
    auto etichetta = [p](const QString &nome, const QString &testo) {
        auto *l = new label_base(p);
        l->setObjectName(nome);
        l->setText(testo);
        return l;
    };
    // Each button is also collected in bottonicodifiche_, so that apricodifiche can hide and
    // disable them together.
    auto bottone = [&](const QString &nome, const QString &testo, void (IMPGEN::*azione)()) {
        auto *b = new butt_base(testo, p);
        b->setObjectName(nome);
        connect(b, &QPushButton::clicked, this, azione);
        bottonicodifiche_ << b;
        return b;
    };
    g->addWidget(etichetta(QStringLiteral("lbl_iva"), QStringLiteral("Codifica IVA:")), 0, 0);
    g->addWidget(etichetta(QStringLiteral("lbl_valute"), QStringLiteral("Cambio Valute:")), 0, 2);
    grigliaiva_ = lista(p, QStringLiteral("GridIva"), colonneIva);
    grigliavalute_ = lista(p, QStringLiteral("GridValute"), colonneValute);
    g->addWidget(grigliaiva_, 1, 0, 1, 2);
    g->addWidget(grigliavalute_, 1, 2, 1, 2);
    g->addWidget(bottone(QStringLiteral("AggiungiIva"), QStringLiteral("Aggiungi"), &IMPGEN::aggiungiiva), 2, 0);
    g->addWidget(bottone(QStringLiteral("ModificaIva"), QStringLiteral("Modifica"), &IMPGEN::modificaiva), 2, 1);
    g->addWidget(bottone(QStringLiteral("AggiungiValuta"), QStringLiteral("Aggiungi"), &IMPGEN::aggiungivaluta), 2, 2);
    g->addWidget(bottone(QStringLiteral("ModificaValuta"), QStringLiteral("Modifica"), &IMPGEN::modificavaluta), 2, 3);
    g->addWidget(etichetta(QStringLiteral("lbl_nature"), QStringLiteral("Codici natura movimenti contabili:")), 3, 0,
                 1, 4);
    // The natures come from an array in memory and are written once, here. They have no cursor
    // behind them and no refresh, hence the disabled editing.
    griglianature_ = new QTableWidget(p);
    griglianature_->setObjectName(QStringLiteral("GridNature"));
    griglianature_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    griglianature_->setColumnCount(3);
    griglianature_->setRowCount(int(arraynaturamov.size()));
    for (int i = 0; i < arraynaturamov.size(); ++i)
        for (int j = 0; j < 3; ++j)
            griglianature_->setItem(i, j, new QTableWidgetItem(arraynaturamov[i].value(j).toString()));
    griglianature_->horizontalHeader()->setStretchLastSection(true);
    LarghezzeColonne::applica(griglianature_);
    g->addWidget(griglianature_, 4, 0, 1, 4);
    notacodifiche_ = etichetta(QStringLiteral("nota"), QString());
    g->addWidget(notacodifiche_, 5, 0, 1, 4);

    // A cell edited in place stays pending in the list's buffer until the list is saved.
    auto modifica = [this](QTableWidget *t, auto &colonne, const std::unique_ptr<VistaConCursore> &v) {
        // v is captured as a reference to the member pointer, which is still null while the page
        // is being built. The handler therefore sees the cursor that apricodifiche creates
        // afterwards; a copy of the raw pointer taken here would stay null.
        connect(t, &QTableWidget::itemChanged, this, [this, t, &colonne, &v](QTableWidgetItem *cella) {
            // Filling the grid with setItem also emits itemChanged, so riempiendo_ keeps those
            // values from being written back as edits. In read-only mode the pointer stays null
            // and nothing is written.
            if (riempiendo_ || !v || !v->cursore())
                return;
            const QString campo = QString::fromLatin1(colonne[cella->column()].campo);
            double numero = 0;
            const bool numerico = campo == QLatin1String("perc") || campo == QLatin1String("indetr") ||
                                  campo == QLatin1String("cambio");
            // Numeric fields reach the buffer as a double, and only if the text converts; text
            // that doesn't is not written to the buffer.
            if (numerico && dialogoriga::numero(cella->text(), numero))
                v->cursore()->imposta(cella->row(), campo, numero);
            else if (!numerico)
                v->cursore()->imposta(cella->row(), campo, cella->text());
            Q_UNUSED(t);
        });
    };
    modifica(grigliaiva_, colonneIva, lcsupercodiva_);
    modifica(grigliavalute_, colonneValute, lcsupervalute_);
}

void IMPGEN::apricodifiche()
{
    // With qualecont_ up to 1 the lists are plain query results and the cursors stay null, which
    // is also what stops aggiungiriga and modificariga. Above 1 they are cursors that can be
    // edited and saved.
    if (qualecont_ <= 1) {
        // Without the connection both results stay null, and mostracodifiche shows empty lists.
        if (odbpondra) {
            tabiva_ = codiciIvaFamiglia(*odbpondra);
            tabvalute_ = elencoValute(*odbpondra, QStringLiteral("valute"));
        }
        grigliaiva_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grigliavalute_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        for (butt_base *b : bottonicodifiche_) {
            b->hide();
            b->setEnabled(false);
        }
        notacodifiche_->setText(QStringLiteral("N.B.  Le codifiche sono derivate da Pondra e non sono modificabili"));
    } else {
        lcsupercodiva_ = std::make_unique<VistaConCursore>(QStringLiteral("W_CODIVA"), QStringLiteral("sc_codiva"));
        lcsupervalute_ = std::make_unique<VistaConCursore>(QStringLiteral("W_VALUTE"), QStringLiteral("sc_valute"));
        // The records are read only if the view opened properly; otherwise mostracodifiche counts
        // zero rows for that list.
        if (lcsupercodiva_->valido())
            lcsupercodiva_->come<sc_codiva>()->leggirecord();
        if (lcsupervalute_->valido())
            lcsupervalute_->come<sc_valute>()->leggirecord();
        notacodifiche_->setText(QStringLiteral("I codici natura non sono modificabili dall'Utente"));
    }
    mostracodifiche();
}

void IMPGEN::mostracodifiche()
{
    // Must stay set for the whole refill, or the itemChanged handler would write each displayed
    // value into the buffer.
    riempiendo_ = true;
    if (qualecont_ <= 1) {
        // The callback dereferences the pointer without a test. That holds because a null result
        // is passed with 0 rows, so riempi never calls it.
        auto daRisultato = [](const std::unique_ptr<Risultato> &r) {
            return [&r](int i, const QString &c) { return r->valore(i, c); };
        };
        riempi(grigliaiva_, tabiva_ ? tabiva_->righe() : 0, colonneIva, daRisultato(tabiva_));
        riempi(grigliavalute_, tabvalute_ ? tabvalute_->righe() : 0, colonneValute, daRisultato(tabvalute_));
    } else {
        auto daCursore = [](const std::unique_ptr<VistaConCursore> &v) {
            return [&v](int i, const QString &c) { return v->cursore()->valore(i, c); };
        };
        riempi(grigliaiva_, lcsupercodiva_->valido() ? lcsupercodiva_->cursore()->righe() : 0, colonneIva,
               daCursore(lcsupercodiva_));
        riempi(grigliavalute_, lcsupervalute_->valido() ? lcsupervalute_->cursore()->righe() : 0, colonneValute,
               daCursore(lcsupervalute_));
    }
    riempiendo_ = false;
}

void IMPGEN::aggiungiiva() { aggiungiriga(true); }
void IMPGEN::modificaiva() { modificariga(true); }
void IMPGEN::aggiungivaluta() { aggiungiriga(false); }
void IMPGEN::modificavaluta() { modificariga(false); }

// Runs the dialog on the given row and saves nothing. It doesn't test the cursor or the row: both
// callers check the view first.
bool IMPGEN::modificariga(bool iva, int riga)
{
    VistaConCursore *v = (iva ? lcsupercodiva_ : lcsupervalute_).get();
    if (iva) {
        CD_CODIV dialogo(v->cursore(), riga, this);
        if (!dialogo.esegui().toBool())
            return false;
    } else {
        CD_VAL dialogo(v->cursore(), riga, this);
        if (!dialogo.esegui().toBool())
            return false;
    }
    return true;
}

void IMPGEN::aggiungiriga(bool iva)
{
    VistaConCursore *v = (iva ? lcsupercodiva_ : lcsupervalute_).get();
    if (!v || !v->valido())
        return;
    supercursor *sc = v->sc();
    CursoreVista *c = v->cursore();
    // The new row is put in the buffer before the dialog opens, because the dialog works on a row
    // of the cursor; a refusal takes it out again with restorerecord.
    sc->nuovorecord();
    if (modificariga(iva, c->rigaCorrente())) {
        // The id is drawn only after confirmation, so a cancelled entry uses up no number, and it
        // is set on the row before the save.
        const int id = ocursorid ? ocursorid->nuovoid(iva ? QStringLiteral("fcodiva") : QStringLiteral("fvalute")) : 0;
        if (id > 0) {
            c->imposta(iva ? QStringLiteral("id_codiva") : QStringLiteral("id_valuta"), id);
            iva ? salvacodiva(*sc, qualecont_) : salvavalute(*sc, qualecont_);
        }
    } else {
        sc->restorerecord();
    }
    // Runs after a save and after a cancel alike, so the grid is redrawn from freshly read rows.
    sc->requery();
    mostracodifiche();
}

void IMPGEN::modificariga(bool iva)
{
    VistaConCursore *v = (iva ? lcsupercodiva_ : lcsupervalute_).get();
    const int riga = (iva ? grigliaiva_ : grigliavalute_)->currentRow();
    // The row is -1 when the list is empty or nothing is current.
    if (!v || !v->valido() || riga < 0 || riga >= v->cursore()->righe())
        return;
    if (modificariga(iva, riga))
        iva ? salvacodiva(*v->sc(), qualecont_) : salvavalute(*v->sc(), qualecont_);
    mostracodifiche();
}

// ---- page 9

namespace {

// The first name serves three times: as the column read by leggipiva, as the label's object name
// and as the key in valoripiva_. Adding a pair here is enough to show another field.
const QPair<const char *, const char *> campiPiva[] = {
    {"denom", "Denominazione:"},     {"partiva", "Partita  I V A:"},   {"codfisc", "Cdice Fiscale:"},
    {"codatt", "Codice Attività:"},  {"indir", "Indirizzo:"},          {"citta", "Città:"},
    {"cap", "C A P:"},               {"prov", "Cod. Provincia:"},      {"naz", "Cod. Nazione:"},
    {"tel", "Telefono:"},            {"fax", "FAX:"},                  {"e_mail", "E_Mail:"},
    {"datanasc", "Data di nascita:"}, {"luogonasc", "Luogo di nascita:"}};

const QString trattini = QStringLiteral("-------------");

} // namespace

void IMPGEN::costruiscipiva(QWidget *p)
{
    auto *g = new QGridLayout(p);
    int r = 0;
    for (const auto &[campo, caption] : campiPiva) {
        auto *l = new label_base(p);
        l->setObjectName(QStringLiteral("lbl_") + QLatin1String(campo));
        l->setText(QString::fromUtf8(caption));
        auto *valore = new label_base(p);
        valore->setObjectName(QString::fromLatin1(campo));
        valore->setText(trattini);
        // leggipiva looks the labels up by this key without testing for null, so the page has to
        // be built before it is called.
        valoripiva_[QString::fromLatin1(campo)] = valore;
        g->addWidget(l, r, 0);
        g->addWidget(valore, r++, 1);
    }
    auto *modifica = new butt_base(QStringLiteral("Modifica"), p);
    modifica->setObjectName(QStringLiteral("Modifica"));
    connect(modifica, &QPushButton::clicked, this, [this] {
        DATIPIVA dialogo(this);
        if (dialogo.esegui().toBool())
            leggipiva();
    });
    // After the loop r is the first free row: the 14 fields take rows 0 to 13 and the button goes
    // on row 14.
    g->addWidget(modifica, r, 1);
}

void IMPGEN::leggipiva()
{
    // A null result means either no connection or a failed read; the two are told apart further
    // down.
    auto r = odbzelnor ? datiPartitaIva(*odbzelnor) : nullptr;
    const bool riga = r && r->righe() > 0;
    for (const auto &[c, caption] : campiPiva) {
        const QString campo = QString::fromLatin1(c);
        QString testo;
        if (riga) {
            const QVariant v = r->valore(0, campo);
            testo = campo == QLatin1String("datanasc") ? formatoData(convertiValore(v, TipoColonna::Data).toDate())
                                                       : v.toString().trimmed();
        }
        // Every label is rewritten on each call, so a value that has been emptied or can't be read
        // goes back to dashes instead of keeping the old text.
        valoripiva_[campo]->setText(testo.isEmpty() ? trattini : testo);
    }
    if (odbzelnor && !r) {
        IOErr();  // a failed read is no incomplete data
        return;
    }
    // Testing riga first keeps r from being dereferenced when it is null, and makes each field
    // count as empty when there is no row.
    auto vuoto = [&](const char *c) { return !riga || r->valore(0, QString::fromLatin1(c)).toString().trimmed().isEmpty(); };
    // Only these three fields raise the alert; the others just show dashes. It also appears when
    // there is no connection or no row.
    if (vuoto("denom") || vuoto("partiva") || vuoto("codatt"))
        FaMyAlert(QStringLiteral("Dati partita IVA gravemente incompleti"));
}

} // namespace tavrin
