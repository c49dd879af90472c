/*
 * Edits the VAT code table and the header record of the customer and supplier list, then closes
 * with an answer that tells the chosen export. Init reads two cursors and shows the codes in a
 * grid on page 1 and the header fields on page 3; page 2 starts invoice searches. Edits go at once
 * to the views vc_ and vt_, through the grid model's setData or through scrivicampo, and registra
 * saves both cursors. Each export calls registra first and closes the dialog only if it succeeds.
 * Init must have created the cursors, or registra returns false.
 */
#include "fiscal/ui/cd_spesom.h"
#include "fiscal/core/impostazionielenco.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "frame/core/sc_tabelle.h"
#include "frame/ui/base.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "frame/ui/zelshape.h"

#include <QAbstractTableModel>
#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QLocale>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tavrin {

// The rows of the VAT codes cursor: code, description, rate, non-deductible percentage and the
// mark. Every cell is editable for a company that keeps its own codes; a linked company's codes
// are its family's, so only the mark is.
class ModelloCodiciElenco : public QAbstractTableModel {
public:
    struct Colonna {
        const char *titolo;
        const char *campo;
        int larghezza;  // characters of a text field; -1 a percentage
    };
    // The order counts: registra turns a refused field name into a column by its place here, while
    // SEGNO and the stretched column 1 are plain indexes into it.
    static constexpr Colonna colonne[] = {
        {"Cod.", "codice", 2}, {"Descrizione", "descr", 30}, {"% IVA", "perc", -1}, {"% ind.", "indetr", -1}, {" *", "noelenco", 2},
    };
    static constexpr int SEGNO = 4;

    using QAbstractTableModel::QAbstractTableModel;

    // The cursor is borrowed, not owned. A null one leaves an empty grid, because rowCount then
    // gives 0; the destructor detaches the model this way.
    void carica(CursoreVista *c, bool soloSegni)
    {
        beginResetModel();
        c_ = c;
        soloSegni_ = soloSegni;
        endResetModel();
    }
    // Redraws everything after the cursor has changed behind the model. The reset also clears the
    // view's current cell, so registra selects the cell of a refusal only after this call.
    void aggiorna()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex &p = QModelIndex()) const override { return p.isValid() || !c_ ? 0 : c_->righe(); }
    int columnCount(const QModelIndex &p = QModelIndex()) const override { return p.isValid() ? 0 : int(std::size(colonne)); }
    QVariant headerData(int s, Qt::Orientation o, int ruolo) const override
    {
        if (o != Qt::Horizontal || ruolo != Qt::DisplayRole)
            return {};
        return QString::fromUtf8(colonne[s].titolo);
    }
    QVariant data(const QModelIndex &i, int ruolo) const override
    {
        if (!c_ || !i.isValid())
            return {};
        const Colonna &col = colonne[i.column()];
        if (ruolo == Qt::TextAlignmentRole && col.larghezza < 0)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (ruolo != Qt::DisplayRole && ruolo != Qt::EditRole)
            return {};
        const QVariant v = c_->valore(i.row(), QString::fromLatin1(col.campo));
        if (col.larghezza >= 0)
            return v.toString().trimmed();
        // Percentages show a comma and two decimals, so 22 gives "22,00". EditRole gets the same
        // text, which setData can parse back.
        return QLocale(QLocale::Italian).toString(v.toDouble(), 'f', 2);
    }
    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        const Qt::ItemFlags f = QAbstractTableModel::flags(i);
        // Deleted rows are read-only, and with soloSegni_ only column 4 is editable. setData
        // checks these flags again, so the rule also holds for a write that does not come through
        // the view.
        if (!c_ || !i.isValid() || c_->cancellata(i.row()) || (soloSegni_ && i.column() != SEGNO))
            return f;
        return f | Qt::ItemIsEditable;
    }
    bool setData(const QModelIndex &i, const QVariant &v, int ruolo) override
    {
        if (!c_ || !i.isValid() || ruolo != Qt::EditRole || !(flags(i) & Qt::ItemIsEditable))
            return false;
        const Colonna &col = colonne[i.column()];
        const QString testo = v.toString().trimmed();
        QVariant valore;
        if (col.larghezza < 0) {
            bool ok = false;
            // Dots are dropped as thousands separators and the comma is the decimal one:
            // "1.234,50" becomes "1234,50", then 1234.5. Text that is not a number is rejected and
            // the cell keeps its value; empty text counts as 0.
            const double n = QLocale(QLocale::Italian).toDouble(QString(testo).remove(QLatin1Char('.')), &ok);
            if (!ok && !testo.isEmpty())
                return false;
            valore = ok ? n : 0.0;
        } else {
            valore = testo.left(col.larghezza);
        }
        c_->imposta(i.row(), QString::fromLatin1(col.campo), valore);
        emit dataChanged(i, i);
        return true;
    }

private:
    CursoreVista *c_ = nullptr;
    bool soloSegni_ = false;
};

namespace {

template <class T> T *nominato(T *w, const QString &nome)
{
    w->setObjectName(nome);
    return w;
}

butt_base *bottone(QWidget *p, const QString &nome, const QString &testo)
{
    return nominato(new butt_base(testo, p), nome);
}

label_base *etichetta(QWidget *p, const QString &testo, bool grassetto = false)
{
    auto *l = new label_base(testo, p);
    if (grassetto) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// The kind of accounting of the open company: the program's, else the settings row's.
int qualecont()
{
    if (otavrin)
        return otavrin->qualecont;
    return odatigen ? odatigen->impostazione(QStringLiteral("qualecont")).toInt() : 2;
}

const char *const MSG_AGGIORNATA = "ATTENZIONE: la tabella dei codici è stata aggiornata. Controllare la colonna Asterisco";

} // namespace

CD_SPESOM::CD_SPESOM(QWidget *parent) : chiededato(parent), pagine_(nominato(new QStackedWidget(corpo()), QStringLiteral("pagine")))
{
    setObjectName(QStringLiteral("CD_SPESOM"));
    setWindowTitle(QString());
    // Pages count from 1 in the object names and in mostrapagina, but from 0 in the stack: page 3
    // is widget(2).
    for (int n = 1; n <= 3; ++n) {
        auto *p = new QWidget(pagine_);
        p->setObjectName(QStringLiteral("pagina%1").arg(n));
        pagine_->addWidget(p);
    }
    costruiscicodici(pagine_->widget(0));
    costruisciricerche(pagine_->widget(1));
    costruiscitestata(pagine_->widget(2));

    // Outside the pages: the page commands and the closing buttons. The base's OK is "Formato
    // Excel", its default button; its Annulla keeps its name.
    auto *ricerche = bottone(corpo(), QStringLiteral("Ricerche"), QStringLiteral("Ricerche"));
    auto *testa = bottone(corpo(), QStringLiteral("RecTesta"), QStringLiteral("Rec.Testa/Coda"));
    connect(ricerche, &QPushButton::clicked, this, [this] { mostrapagina(2); });
    connect(testa, &QPushButton::clicked, this, [this] { mostrapagina(3); });
    auto *comandi = new QHBoxLayout;
    comandi->addWidget(ricerche);
    comandi->addWidget(testa);
    comandi->addStretch(1);
    auto *v = new QVBoxLayout(corpo());
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(pagine_, 1);
    v->addLayout(comandi);

    OK->setText(QStringLiteral("Formato &Excel"));
    OK->setObjectName(QStringLiteral("FormatoExcel"));
    // Drops whatever the base connected from these buttons to this dialog, so that a click runs
    // only the handlers below. It must come before the connects, because it would remove those as
    // well.
    disconnect(OK, &QPushButton::clicked, this, nullptr);
    disconnect(Annulla, &QPushButton::clicked, this, nullptr);
    connect(OK, &QPushButton::clicked, this, &CD_SPESOM::formatoexcel);
    connect(Annulla, &QPushButton::clicked, this, &CD_SPESOM::reject);
    auto *dati = bottone(S2, QStringLiteral("FormatoDati"), QStringLiteral("Formato &dati"));
    connect(dati, &QPushButton::clicked, this, &CD_SPESOM::formatodati);
    auto *bottoni = static_cast<QHBoxLayout *>(S2->layout());
    bottoni->insertWidget(0, nominato(etichetta(S2, QStringLiteral("ESPORTAZIONI:"), true), QStringLiteral("esportazioni")));
    // OK is looked up after the label went in, since that moved it one place right: an OK at 0 is
    // now at 1, and the data button goes in at 2.
    bottoni->insertWidget(bottoni->indexOf(OK) + 1, dati);
}

CD_SPESOM::~CD_SPESOM()
{
    // The model belongs to the grid, which the base destroys after this class's members are gone,
    // so it must let go of vc_ here. The cursors are tested because Init may have stopped before
    // creating them.
    if (modello_)
        modello_->carica(nullptr, false);
    if (codiva_)
        codiva_->release();
    if (speclifo_)
        speclifo_->release();
}

void CD_SPESOM::costruiscicodici(QWidget *p)
{
    griglia_ = nominato(new QTableView(p), QStringLiteral("griglia"));
    modello_ = new ModelloCodiciElenco(griglia_);
    griglia_->setModel(modello_);
    griglia_->verticalHeader()->hide();
    griglia_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call for all columns, which would otherwise size the description to its
    // contents too.
    griglia_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    griglia_->setMinimumSize(420, 260);
    auto *registra = bottone(p, QStringLiteral("Registra"), QStringLiteral("&Registra"));
    // The local button hides the method of the same name, hence the explicit this. Saving from
    // here leaves the dialog open.
    connect(registra, &QPushButton::clicked, this, [this] { this->registra(false); });
    auto *note = nominato(new QListWidget(p), QStringLiteral("note"));
    note->addItems(arraynoteelcliforn);
    note->setSelectionMode(QAbstractItemView::NoSelection);
    note->setFocusPolicy(Qt::NoFocus);
    note->setMinimumWidth(420);

    auto *sinistra = new QVBoxLayout;
    sinistra->addWidget(etichetta(p, QStringLiteral("Codifica IVA:"), true));
    sinistra->addWidget(griglia_, 1);
    auto *r = new QHBoxLayout;
    r->addWidget(registra);
    r->addStretch(1);
    sinistra->addLayout(r);
    auto *l = new QHBoxLayout(p);
    l->addLayout(sinistra, 1);
    l->addWidget(note, 1);
}

void CD_SPESOM::costruisciricerche(QWidget *p)
{
    natura_ = nominato(new optgroup_base(p), QStringLiteral("natura"));
    natura_->opzione(1)->setText(QStringLiteral("Clienti"));
    natura_->opzione(2)->setText(QStringLiteral("Fornitori"));
    verifica_ = nominato(new optgroup_base(p), QStringLiteral("verifica"));
    // The order is tied to cerca, which uses the number of the chosen option, 1 to 5, to index its
    // table of codes.
    verifica_->opzione(1)->setText(QStringLiteral("Fatture con:  SI"));
    verifica_->opzione(2)->setText(QStringLiteral("Fatture con:  NO"));
    verifica_->aggiungiopzione(QStringLiteral("Con codice anagrafico -1"));
    verifica_->aggiungiopzione(QStringLiteral("Con codice anagrafico 99999"));
    verifica_->aggiungiopzione(QStringLiteral("Codice Tipo diverso da: G,F,D,P,A"));
    auto *cerca = bottone(p, QStringLiteral("Cerca"), QStringLiteral("&Cerca"));
    auto *torna = bottone(p, QStringLiteral("TornaIniziale"), QStringLiteral("Torna alla pagina iniziale"));
    connect(cerca, &QPushButton::clicked, this, &CD_SPESOM::cerca);
    connect(torna, &QPushButton::clicked, this, [this] { mostrapagina(1); });

    auto *l = new QVBoxLayout(p);
    l->addWidget(etichetta(p, QStringLiteral("Controllo delle fatture prima dell'elenco:"), true));
    auto *h = new QHBoxLayout;
    h->addWidget(natura_);
    h->addWidget(verifica_, 1);
    l->addLayout(h);
    auto *b = new QHBoxLayout;
    b->addWidget(cerca);
    b->addStretch(1);
    b->addWidget(torna);
    l->addLayout(b);
    l->addStretch(1);
}

void CD_SPESOM::costruiscitestata(QWidget *p)
{
    // Builds the box of one header field and files it in caselle_ under the field's name, which is
    // also its column in vt_. The name has to be in campiTestataElenco: otherwise the result is
    // null and no box is registered.
    const auto casella = [&](const char *campo) {
        for (const CampoTestataElenco &c : campiTestataElenco)
            if (qstrcmp(c.campo, campo) == 0) {
                auto *t = nominato(new textedit_base(p), QString::fromLatin1(campo));
                // The width set below is that of as many W as the field has characters, plus 16
                // pixels, kept between 44 and 340. If a W takes 10 pixels, 2 characters make 36
                // and get 44, 16 make 176, and 60 make 616 and get 340.
                t->impostaLarghezzaCampo(c.larghezza);
                // Wide enough for its characters, within reason.
                t->setFixedWidth(std::min(340, std::max(44, t->fontMetrics().horizontalAdvance(QString(c.larghezza, QLatin1Char('W'))) + 16)));
                const QString nome = QString::fromLatin1(campo);
                // Fires on Enter or loss of focus but not on setText, so filling the boxes from
                // the cursor does not come back here.
                connect(t, &QLineEdit::editingFinished, this, [this, t, nome] { scrivicampo(nome, t->text()); });
                caselle_.insert(nome, t);
                return t;
            }
        return static_cast<textedit_base *>(nullptr);
    };
    // A row of voci holds the text shown and the value stored, kept as item data; mostratestata
    // finds the item by that value, not by its text.
    const auto scelta = [&](const char *campo, const Matrice &voci) {
        auto *c = nominato(new combo_base(p), QString::fromLatin1(campo));
        for (const QVariantList &r : voci)
            c->addItem(r.value(0).toString(), r.value(1).toString());
        const QString nome = QString::fromLatin1(campo);
        // Connected after the items are added, since the first one added to an empty combo becomes
        // current and signals a change. No selection writes an empty value.
        connect(c, &QComboBox::currentIndexChanged, this, [this, c, nome] {
            scrivicampo(nome, c->currentIndex() < 0 ? QString() : c->currentData().toString());
        });
        scelte_.insert(nome, c);
        return c;
    };
    const auto didascalia = [&](const char *campo) {
        for (const CampoTestataElenco &c : campiTestataElenco)
            if (qstrcmp(c.campo, campo) == 0)
                return etichetta(p, QString::fromUtf8(c.didascalia));
        return etichetta(p, QString());
    };
    const auto nota = [&](const QString &testo) {
        auto *l = etichetta(p, testo);
        QFont f = l->font();
        f.setItalic(true);
        l->setFont(f);
        return l;
    };

    // Left: the supply and the obliged subject; right: the sendings and the intermediary.
    auto *sx = new QGridLayout;
    // The current grid row: the last widget placed on a row advances it, so the order of these
    // calls is the layout.
    int r = 0;
    sx->addWidget(etichetta(p, QStringLiteral("Estremi della fornitura:"), true), r++, 0, 1, 3);
    sx->addWidget(didascalia("t4"), r, 0);
    sx->addWidget(scelta("t4", arraytipoinvio), r++, 1, 1, 2);
    sx->addWidget(didascalia("t5"), r, 0);
    sx->addWidget(casella("t5"), r, 1);
    sx->addWidget(nota(QStringLiteral("Se invio")), r++, 2);
    sx->addWidget(didascalia("t6"), r, 0);
    sx->addWidget(casella("t6"), r, 1);
    sx->addWidget(nota(QStringLiteral("sostitutivo")), r++, 2);
    sx->addWidget(nota(QStringLiteral("(dati obbligatori)")), r++, 2);
    sx->addWidget(etichetta(p, QStringLiteral("Soggetto obbligato"), true), r++, 0, 1, 3);
    for (const char *c : {"t7", "t8"}) {
        sx->addWidget(didascalia(c), r, 0);
        sx->addWidget(casella(c), r++, 1, 1, 2, Qt::AlignLeft);
    }
    sx->addWidget(etichetta(p, QStringLiteral("Se Persona Giuridica"), true), r, 0);
    sx->addWidget(nota(QStringLiteral("(dati obbligatori nel caso)")), r++, 1, 1, 2);
    for (const char *c : {"t9", "t10", "t11"}) {
        sx->addWidget(didascalia(c), r, 0);
        sx->addWidget(casella(c), r++, 1, 1, 2, Qt::AlignLeft);
    }
    sx->addWidget(etichetta(p, QStringLiteral("Se Persona Fisica"), true), r, 0);
    sx->addWidget(nota(QStringLiteral("(dati obbligatori nel caso)")), r++, 1, 1, 2);
    for (const char *c : {"t12", "t13", "t14", "t15", "t16", "t17"}) {
        sx->addWidget(didascalia(c), r, 0);
        sx->addWidget(casella(c), r++, 1, 1, 2, Qt::AlignLeft);
    }
    sx->setColumnStretch(2, 1);

    auto *dx = new QGridLayout;
    r = 0;
    dx->addWidget(didascalia("t18"), r, 0);
    dx->addWidget(casella("t18"), r, 1, Qt::AlignLeft);
    dx->addWidget(nota(QStringLiteral("(Dato obbligatorio)")), r++, 2);
    dx->addWidget(etichetta(p, QStringLiteral("19-Dati società\nincorporata")), r, 0);
    dx->addWidget(scelta("t19", arraysocincorpor), r++, 1, 1, 2);
    dx->addWidget(etichetta(p, QStringLiteral("Comunicazione su più invii:"), true), r++, 0, 1, 3);
    for (const char *c : {"t20", "t21"}) {
        dx->addWidget(didascalia(c), r, 0);
        dx->addWidget(casella(c), r++, 1, Qt::AlignLeft);
    }
    auto *n1 = nota(QStringLiteral("(dati obbligatori  da valorizzare con numeri maggiori di zero)"));
    n1->setWordWrap(true);
    dx->addWidget(n1, r++, 0, 1, 3);
    dx->addWidget(etichetta(p, QStringLiteral("Soggetto incaricato dell'invio:"), true), r++, 0, 1, 3);
    for (const char *c : {"t22", "t23"}) {
        dx->addWidget(didascalia(c), r, 0);
        dx->addWidget(casella(c), r++, 1, 1, 2, Qt::AlignLeft);
    }
    dx->addWidget(didascalia("t24"), r, 0);
    dx->addWidget(scelta("t24", arraypredisposizione), r++, 1, 1, 2);
    dx->addWidget(didascalia("t25"), r, 0);
    dx->addWidget(casella("t25"), r++, 1, Qt::AlignLeft);
    auto *n2 = nota(QStringLiteral("(dati obbligatori se presente il C.F. dell'intermediario)"));
    n2->setWordWrap(true);
    dx->addWidget(n2, r++, 0, 1, 3);
    // An empty row takes the spare height and pushes the note and the button to the bottom.
    dx->setRowStretch(r++, 1);
    auto *nb = etichetta(p, QStringLiteral("N.B. Ev.li lettere minuscole sono trasformate in maiuscole dal programma"));
    nb->setWordWrap(true);
    dx->addWidget(nb, r++, 0, 1, 3);
    auto *torna = bottone(p, QStringLiteral("Torna"), QStringLiteral("Torna "));
    connect(torna, &QPushButton::clicked, this, [this] { mostrapagina(1); });
    dx->addWidget(torna, r++, 2, Qt::AlignRight);
    dx->setColumnStretch(2, 1);

    auto *l = new QHBoxLayout(p);
    l->addLayout(sx, 3);
    l->addSpacing(16);
    l->addLayout(dx, 2);
}

bool CD_SPESOM::Init()
{
    // Each false returned from here on comes before the model gets its cursor, so the grid stays
    // empty, and the destructor releases the cursors already created.
    if (!chiededato::Init() || !odbzelnor)
        return false;
    vc_ = CursoreVista::apri(QStringLiteral("W_CODIVA"));
    vt_ = CursoreVista::apri(QStringLiteral("W_SPECLIFO"));
    if (!vc_ || !vt_)
        return false;
    codiva_ = creasupercursor(odbzelnor, QStringLiteral("sc_codiva"), vc_.get());
    speclifo_ = creasupercursor(odbzelnor, QStringLiteral("sc_speclifo"), vt_.get());
    if (!codiva_ || !speclifo_)
        return false;
    codiva_->multirecord = true;
    auto &codici = *static_cast<sc_codiva *>(codiva_.get());
    auto &testa = *static_cast<sc_speclifo *>(speclifo_.get());
    if (!codici.leggirecord() || !testa.leggirecord())
        return false;

    // The header: the stored row (a new one when there is none), with the current year proposed.
    preparatestata(testa);
    vt_->primo();
    // The open year replaces a different stored one whenever the dialog opens. With esercur 2012,
    // a stored 2011 becomes 2012, while a stored 2012 is not written again. Without a year the
    // stored value stays.
    if (odatigen && odatigen->esercur > 0) {
        const QString anno = QString::number(odatigen->esercur);
        if (vt_->valore(0, QStringLiteral("t18")).toString().trimmed() != anno)
            vt_->imposta(0, QStringLiteral("t18"), anno);
    }
    mostratestata();

    // The codes of a linked company are aligned with array_codiva before the grid is loaded, so
    // the grid shows the result. A failed alignment only warns: the dialog still opens, with just
    // the mark editable.
    const bool collegata = datiDaFamiglia(qualecont());
    if (collegata) {
        switch (allineacodiciiva(codici, array_codiva)) {
        case EsitoAllineamento::Aggiornati: FaMyAlert(QString::fromUtf8(MSG_AGGIORNATA)); break;
        case EsitoAllineamento::Fallito:
            FaMyAlert(QStringLiteral("Non è stato possibile allineare i codici IVA a quelli dell'archivio collegato: "
                                     "la tabella resta com'era."));
            break;
        case EsitoAllineamento::Invariati: break;
        }
    }
    modello_->carica(vc_.get(), collegata);
    mostrapagina(1);
    return true;
}

void CD_SPESOM::mostratestata()
{
    // Setting a combo can signal a change, and the flag stops scrivicampo from writing it back. A
    // stored value that matches no item shows as no selection; without the flag, that could
    // overwrite it in vt_ with an empty one.
    riempiendo_ = true;
    for (auto it = caselle_.cbegin(); it != caselle_.cend(); ++it)
        it.value()->setText(vt_ && vt_->righe() > 0 ? vt_->valore(0, it.key()).toString().trimmed() : QString());
    for (auto it = scelte_.cbegin(); it != scelte_.cend(); ++it) {
        const QString v = vt_ && vt_->righe() > 0 ? vt_->valore(0, it.key()).toString().trimmed() : QString();
        it.value()->setCurrentIndex(v.isEmpty() ? -1 : it.value()->findData(v));
    }
    riempiendo_ = false;
}

void CD_SPESOM::scrivicampo(const QString &campo, const QString &valore)
{
    if (riempiendo_ || !vt_ || vt_->righe() == 0)
        return;
    // Both sides are trimmed, so outer spaces alone cause no write: " 12 " equals a stored "12".
    if (vt_->valore(0, campo).toString().trimmed() != valore.trimmed())
        vt_->imposta(0, campo, valore.trimmed());
}

// Saves codes and header together; perfile is true just for the data format export. After a
// success the grid and the header are read again from the views. After a failure the header boxes
// keep what was typed.
bool CD_SPESOM::registra(bool perfile)
{
    if (!codiva_ || !speclifo_)
        return false;
    // What a box holds counts even while the box still has the focus.
    for (auto it = caselle_.cbegin(); it != caselle_.cend(); ++it)
        scrivicampo(it.key(), it.value()->text());
    RifiutoImpostazioni rifiuto;
    if (registraimpostazionielenco(*static_cast<sc_codiva *>(codiva_.get()), *static_cast<sc_speclifo *>(speclifo_.get()),
                                   perfile, rifiuto)) {
        modello_->aggiorna();
        mostratestata();
        return true;
    }
    // Comes before the refusal is handled, because the reset would clear the current cell set
    // further down.
    modello_->aggiorna();
    if (rifiuto) {
        FaMyAlert(rifiuto.messaggio);
        // A row number means a code was refused; otherwise the field is looked up in the header.
        // With riga 2 and campo "perc" the grid goes to row 2, column 2; a name not among the
        // columns selects column 0.
        if (rifiuto.riga >= 0) {
            mostrapagina(1);
            int colonna = 0;
            for (int k = 0; k < int(std::size(ModelloCodiciElenco::colonne)); ++k)
                if (rifiuto.campo == QLatin1String(ModelloCodiciElenco::colonne[k].campo))
                    colonna = k;
            griglia_->setCurrentIndex(modello_->index(rifiuto.riga, colonna));
        } else {
            QWidget *w = caselle_.value(rifiuto.campo);
            if (!w)
                w = scelte_.value(rifiuto.campo);
            if (w) {
                mostrapagina(3);
                w->setFocus();
            }
        }
    }
    return false;
}

void CD_SPESOM::formatoexcel()
{
    if (!registra(false))
        return;
    risposta_ = 2;
    accept();
}

void CD_SPESOM::formatodati()
{
    if (!registra(true))
        return;
    // The answer is 300 plus the count contadatitestata gives for row 0, so a count of 20 answers
    // 320. It is taken after registra, which has by then written the boxes to vt_.
    risposta_ = 300 + contadatitestata(*vt_, 0);
    accept();
}

void CD_SPESOM::reject()
{
    // The cursors are released with the dialog, which drops whatever was not registered.
    risposta_ = 0;
    chiededato::reject();
}

void CD_SPESOM::cerca()
{
    // Search codes for options 1 to 5 of verifica_, in that order. The clamp keeps the index
    // within the table even if the group gives a number outside that range.
    static const int codici[] = {4, 5, 6, 7, 8};
    const int scelta = std::clamp(verifica_->valore(), 1, 5);
    const int codice = codici[scelta - 1];
    // Code 7 runs with natura 1 whatever the user chose: option 4 with Fornitori sends {0, 7, 1},
    // while option 3 with Fornitori sends {0, 6, 2}.
    const int natura = codice == 7 ? 1 : (natura_->valore() == 2 ? 2 : 1);
    if (otavrin)
        otavrin->fairicerche({0, codice, natura});
}

void CD_SPESOM::mostrapagina(int n)
{
    // Numbers outside 1 to 3 go to the nearest page: 0 shows page 1 and 5 shows page 3.
    pagine_->setCurrentIndex(std::clamp(n, 1, 3) - 1);
    if (n == 1 && griglia_)
        griglia_->setFocus();
}

int CD_SPESOM::pagina() const { return pagine_->currentIndex() + 1; }

} // namespace tavrin
