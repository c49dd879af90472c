#include "assets/ui/cespiti.h"
#include "assets/core/archiviocespiti.h"
#include "assets/core/procedicespiti.h"
#include "assets/core/registrocespiti.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/intestazioneazienda.h"
#include "frame/core/impostazioni.h"
#include "frame/core/mascheravaluta.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/numeri.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_tabelle.h"
#include "frame/core/stringhe.h"
#include "frame/report/esportazione.h"
#include "frame/report/reportenv.h"
#include "frame/ui/base.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/qualepag.h"
#include "frame/ui/registroform.h"
#include "frame/ui/textedit_base.h"
#include "frame/ui/zelshape.h"
#include "journal/ui/apripartita.h"
#include "journal/ui/partite.h"
#include "ledger/ui/grigliacursore.h"
#include "schema/ui/controlliform.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tavrin {

// The plan rows of the open asset (those not marked deleted), editable for a manual plan.
class ModelloPiano : public QAbstractTableModel {
public:
    struct Colonna {
        const char *titolo;
        const char *campo;
        int decimali;  // -1 a year or a date
    };
    static constexpr Colonna colonne[] = {
        {"Esercizio", "eserc", -1},          {"   %", "perc", 2},
        {"  Quota ammortamento", "quota", 2}, {"Totale ammortizzato", "fondo", 2},
        {"Residuo deducibile", "residsi", 2}, {"Residuo indeducibile", "residno", 2},
        {"Rivalutazione", "rivalutato", 2},   {"Data rival.", "rivaldata", -1},
        {"Costo rivalutato", "costoeserc", 2},
    };

    using QAbstractTableModel::QAbstractTableModel;

    void carica(CursoreVista *c)
    {
        beginResetModel();
        c_ = c;
        righe_.clear();
        if (c_)
            for (int i = 0; i < c_->righe(); ++i)
                if (!c_->cancellata(i))
                    righe_.append(i);
        endResetModel();
    }
    void impostaModificabile(bool si) { modificabile_ = si; }
    int rowCount(const QModelIndex &p = QModelIndex()) const override { return p.isValid() ? 0 : int(righe_.size()); }
    int columnCount(const QModelIndex &p = QModelIndex()) const override
    {
        return p.isValid() ? 0 : int(std::size(colonne));
    }
    QVariant headerData(int s, Qt::Orientation o, int ruolo) const override
    {
        if (o == Qt::Horizontal && ruolo == Qt::DisplayRole && s >= 0 && s < columnCount())
            return QString::fromUtf8(colonne[s].titolo);
        return {};
    }
    QVariant data(const QModelIndex &i, int ruolo) const override
    {
        if (!c_ || !i.isValid())
            return {};
        const Colonna &col = colonne[i.column()];
        const QVariant v = c_->valore(righe_.at(i.row()), QString::fromLatin1(col.campo));
        if (ruolo == Qt::TextAlignmentRole)
            return col.decimali < 0 ? int(Qt::AlignCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
        if (ruolo != Qt::DisplayRole && ruolo != Qt::EditRole)
            return {};
        if (col.decimali < 0) {
            if (QLatin1String(col.campo) == QLatin1String("eserc"))
                return v.toInt() > 0 ? QString::number(v.toInt()) : QString();
            return formatoData(v.toDate());
        }
        return testoValuta(v.toDouble(), 2, ruolo == Qt::DisplayRole);
    }
    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(i);
        return modificabile_ ? f | Qt::ItemIsEditable : f;
    }
    bool setData(const QModelIndex &i, const QVariant &v, int ruolo) override
    {
        if (!c_ || !i.isValid() || ruolo != Qt::EditRole || !modificabile_)
            return false;
        const Colonna &col = colonne[i.column()];
        const QString testo = v.toString().trimmed();
        QVariant valore;
        if (QLatin1String(col.campo) == QLatin1String("eserc")) {
            valore = testo.toInt();
        } else if (col.decimali < 0) {
            valore = leggiData(testo);
        } else {
            double d = 0;
            if (!leggiValuta(testo, d))
                return false;
            valore = d;
        }
        if (!c_->imposta(righe_.at(i.row()), QString::fromLatin1(col.campo), valore))
            return false;
        emit dataChanged(i, i);
        return true;
    }

private:
    CursoreVista *c_ = nullptr;
    QList<int> righe_;
    bool modificabile_ = false;
};


// Every row of the categories cursor, all columns editable, with the deletion mark last.
class ModelloCategorie : public QAbstractTableModel {
public:
    struct Colonna {
        const char *titolo;
        const char *campo;
        int decimali;  // -1 text, 0 a whole number
    };
    static constexpr Colonna colonne[] = {
        {"Descrizione", "descr", -1}, {"cod.", "codcat", -1},      {"% ord", "percord", 4},
        {"%inde", "percindet", 2},    {"acquisto", "acquisto", -1}, {"fondo", "fondo", -1},
        {"costo ded", "costoded", -1}, {"costo inde", "costoinde", -1}, {"Gr.", "gruppo", 0},
    };
    static constexpr int ELIMINA = int(std::size(colonne));

    using QAbstractTableModel::QAbstractTableModel;

    void carica(CursoreVista *c)
    {
        beginResetModel();
        c_ = c;
        endResetModel();
    }
    int rowCount(const QModelIndex &p = QModelIndex()) const override { return p.isValid() || !c_ ? 0 : c_->righe(); }
    int columnCount(const QModelIndex &p = QModelIndex()) const override { return p.isValid() ? 0 : ELIMINA + 1; }
    QVariant headerData(int s, Qt::Orientation o, int ruolo) const override
    {
        if (o != Qt::Horizontal || ruolo != Qt::DisplayRole)
            return {};
        return s == ELIMINA ? QStringLiteral("Elim.") : QString::fromUtf8(colonne[s].titolo);
    }
    QVariant data(const QModelIndex &i, int ruolo) const override
    {
        if (!c_ || !i.isValid())
            return {};
        if (i.column() == ELIMINA)
            return ruolo == Qt::CheckStateRole ? QVariant(c_->cancellata(i.row()) ? Qt::Checked : Qt::Unchecked) : QVariant();
        if (ruolo != Qt::DisplayRole && ruolo != Qt::EditRole)
            return {};
        const Colonna &col = colonne[i.column()];
        const QVariant v = c_->valore(i.row(), QString::fromLatin1(col.campo));
        if (col.decimali < 0)
            return v.toString().trimmed();
        if (col.decimali == 0)
            return QString::number(v.toInt());
        return QLocale(QLocale::Italian).toString(v.toDouble(), 'f', col.decimali).remove(QLatin1Char('.'));
    }
    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        const Qt::ItemFlags f = QAbstractTableModel::flags(i);
        return i.column() == ELIMINA ? f | Qt::ItemIsUserCheckable : f | Qt::ItemIsEditable;
    }
    bool setData(const QModelIndex &i, const QVariant &v, int ruolo) override
    {
        if (!c_ || !i.isValid())
            return false;
        if (i.column() == ELIMINA) {
            if (ruolo != Qt::CheckStateRole)
                return false;
            const bool marca = v.toInt() == Qt::Checked;
            if (marca && !c_->cancellata(i.row()))
                c_->cancella(i.row());
            else if (!marca && c_->cancellata(i.row()))
                c_->ripristina(i.row());
            emit dataChanged(index(i.row(), 0), index(i.row(), ELIMINA));
            return true;
        }
        if (ruolo != Qt::EditRole)
            return false;
        const Colonna &col = colonne[i.column()];
        const QString testo = v.toString().trimmed();
        QVariant valore = testo;
        if (col.decimali == 0) {
            valore = testo.toInt();
        } else if (col.decimali > 0) {
            double d = 0;
            if (!leggiValuta(testo, d))
                return false;
            valore = d;
        }
        if (!c_->imposta(i.row(), QString::fromLatin1(col.campo), valore))
            return false;
        emit dataChanged(i, i);
        return true;
    }
    void aggiorna() { carica(c_); }

private:
    CursoreVista *c_ = nullptr;
};

namespace {

const QColor giallo(243, 255, 148);

// The options of a group side by side.
void orizzontale(optgroup_base *g, int opzioni = 2)
{
    delete g->layout();
    auto *h = new QHBoxLayout(g);
    h->setContentsMargins(0, 0, 0, 0);
    for (int n = 1; n <= opzioni; ++n)
        h->addWidget(g->opzione(n));
    h->addStretch(1);
}

QString testo(const Risultato &r, int riga, const char *campo)
{
    return r.valore(riga, QString::fromLatin1(campo)).toString().trimmed();
}

QDate dataDi(const Risultato &r, int riga, const char *campo)
{
    const QVariant v = r.valore(riga, QString::fromLatin1(campo));
    return v.metaType().id() == QMetaType::QDate ? v.toDate() : dataDaTesto(v.toString());
}

QString testoCampo(const QVariant &v) { return v.toString().trimmed(); }

// The events of the command table.
enum Evento { ElencoMostrato, SchedaAperta, SchedaNuova, PaginaGenerale };

// The money boxes of the card and the kind of their value.
struct Casella {
    const char *campo;
    enum Tipo { Testo, Intero, Decimale, Data, Valuta, Conto } tipo;
    int cifre = 0;
};

const Casella caselleScheda[] = {
    {"b_descr", Casella::Testo, 40},     {"categoria", Casella::Testo, 40},  {"codcateg", Casella::Testo, 5},
    {"gruppocat", Casella::Intero, 3},   {"costo", Casella::Valuta},          {"dataacq", Casella::Data},
    {"mesi", Casella::Intero, 2},        {"percord", Casella::Decimale, 8},  {"perceff", Casella::Decimale, 8},
    {"percprimo", Casella::Decimale, 6}, {"percambile", Casella::Decimale, 7}, {"codocum", Casella::Testo, 14},
    {"datafatt", Casella::Data},         {"codforn", Casella::Intero, 6},    {"contopatri", Casella::Conto, 6},
    {"contofondo", Casella::Conto, 6},   {"contocosto", Casella::Conto, 6},  {"contoinde", Casella::Conto, 6},
    {"rivalutaz", Casella::Valuta},      {"datarival", Casella::Data},       {"costorival", Casella::Valuta},
    {"datavend", Casella::Data},         {"impvend", Casella::Valuta},       {"minusval", Casella::Valuta},
    {"plusval", Casella::Valuta},
};

const Casella *casellaDi(const QString &campo)
{
    for (const Casella &c : caselleScheda)
        if (campo == QLatin1String(c.campo))
            return &c;
    return nullptr;
}

int qualecont() { return otavrin ? otavrin->qualecont : 1; }

// The currency id of a row of the currencies' array (its fourth column), and back.
int idvaluta(int riga)
{
    const int id = riga >= 0 && riga < arrayvaluta.size() ? arrayvaluta.at(riga).value(3).toInt() : 0;
    return id > 0 ? id : riga + 1;
}
int rigavaluta(int id)
{
    for (int i = 0; i < arrayvaluta.size(); ++i)
        if (idvaluta(i) == id)
            return i;
    return -1;
}

} // namespace

CESPITI::CESPITI(QWidget *parent) : form_base_tabs(false, parent)
{
    setObjectName(QStringLiteral("CESPITI"));
    setWindowTitle(QStringLiteral("Gestione archivio cespiti ammortizzabili"));
    L1->setText(QStringLiteral("Archivio Cespiti Ammortizzabili"));
    L2->hide();
    apripicker = [](const QString &nome, const QVariantList &argomenti) { return apriForm(nome, argomenti, true); };

    impostapagine(5);
    aggiungicomandopagina(QStringLiteral("Elenco Cespiti"), [this] { return elencocespiti(); });
    aggiungicomandopagina(QStringLiteral("Nuova scheda"), [this] { return nuovascheda(); });
    aggiungicomandopagina(QStringLiteral("Gestione Categorie"), [this] { return gestionecategorie(); });
    aggiungicomandopagina(QStringLiteral("Funzioni generali"), [this] { return funzionigenerali(); });
    aggiungicomandopagina(QStringLiteral("Apri"), [this] {
        if (Pageframe1->currentIndex() != 0 || !elenco_ || griglia_->corrente() < 0)
            return false;
        const int id = int(elenco_->valore(griglia_->corrente(), QStringLiteral("bene_id")).toLongLong());
        return id > 0 && apricespite(id);
    });
    comando(QStringLiteral("Precedente"))->impostaClic([this] { aprialtrask(-1); });
    comando(QStringLiteral("Successivo"))->impostaClic([this] { aprialtrask(1); });
    comando(QStringLiteral("Registra"))->impostaClic([this] { scrivicespite(false); });
    comando(QStringLiteral("Elimina"))->impostaClic([this] { eliminacespite(); });
    comando(QStringLiteral("Chiudi"))->impostaClic([this] {
        if (ctrlmodifiche())
            chiudisubito();
    });
    comando(QStringLiteral("Stampa"))->setcaption(QStringLiteral("Stampe"));

    titolo_ = etichetta(S4, QStringLiteral("Eserc"), QString());
    qobject_cast<QVBoxLayout *>(S4->layout())->insertWidget(0, titolo_);

    costruiscielenco(pagina(1));
    costruiscischeda(pagina(2));
    costruiscipiano(pagina(3));
    costruiscicategorie(pagina(4));
    costruiscifunzioni(pagina(5));
}

CESPITI::~CESPITI()
{
    // The views outlive the cursors (they go with the window, after the members): they must
    // read nothing from them while the window is taken down.
    if (modellopiano_)
        modellopiano_->carica(nullptr);
    if (modellocat_)
        modellocat_->carica(nullptr);
    if (griglia_)
        griglia_->carica(nullptr);
    if (difettose_)
        difettose_->carica(nullptr);
    if (cat_)
        cat_->release();
    if (cesp_)
        cesp_->release();
    if (piano_)
        piano_->release();
}

sc_cesp &CESPITI::cesp() const { return *static_cast<sc_cesp *>(cesp_.get()); }
sc_movcesp &CESPITI::piano() const { return *static_cast<sc_movcesp *>(piano_.get()); }

bool CESPITI::Init()
{
    if (!form_base_tabs::Init())
        return false;
    Qualepag->setstringa(QStringLiteral(" Elenco Cespiti "));
    const int esercur = odatigen ? odatigen->esercur : 0;
    titolo_->setText(esercur ? QStringLiteral("Eserc. %1").arg(esercur) : QString());
    vc_ = CursoreVista::apri(QStringLiteral("W_CESPITI"));
    vp_ = CursoreVista::apri(QStringLiteral("W_CESPMOVI"));
    if (!vc_ || !vp_ || !odbzelnor)
        return false;
    cesp_ = creasupercursor(odbzelnor, QStringLiteral("sc_cesp"), vc_.get());
    piano_ = creasupercursor(odbzelnor, QStringLiteral("sc_movcesp"), vp_.get());
    if (!cesp_ || !piano_)
        return false;
    piano_->multirecord = true;
    // Opened empty: the card holds no row until one is opened.
    if (!cesp().leggirecord(0, 0) || !piano().leggirecord(0, 0))
        return false;
    const bool contab = contabilizzabile();
    for (QWidget *w : {static_cast<QWidget *>(contabilizza_), static_cast<QWidget *>(cesscritta_),
                       static_cast<QWidget *>(lblcontab_)}) {
        w->setVisible(contab);
        w->setEnabled(contab);
    }
    adegua_->setEnabled(false);
    procedi_->setEnabled(false);
    annoadegua_->setText(QString::number(odatigen ? odatigen->lasteserc : 0).rightJustified(10));
    annoprocedi_->setText(QString::number(esercur).rightJustified(10));
    statocomandi(ElencoMostrato);
    mostrapagina(1);
    torna_->setEnabled(false);
    caricaelenco(3);
    vk_ = CursoreVista::apri(QStringLiteral("W_CATCESP"));
    if (!vk_)
        return false;
    cat_ = creasupercursor(odbzelnor, QStringLiteral("sc_catbeni"), vk_.get());
    if (!cat_ || !static_cast<sc_catbeni *>(cat_.get())->leggirecord(0))
        return false;
    cat_->multirecord = true;
    modellocat_->carica(vk_.get());
    return true;
}

bool CESPITI::contabilizzabile() const
{
    const int k = qualecont();
    return k == 1 || k == 3 || k == 5;
}

void CESPITI::costruiscielenco(QWidget *p)
{
    griglia_ = new GrigliaCursore(p);
    griglia_->setObjectName(QStringLiteral("Grid1"));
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
                 const int n = r.valore(i, QStringLiteral("eserfine")).toInt();
                 return n > 0 ? QString::number(n) : QString();
             },
             destra),
         col("Costo acq.",
             [](const Risultato &r, int i) {
                 return testoValuta(r.valore(i, QStringLiteral("costo")).toDouble(), r.valore(i, QStringLiteral("valutabene")).toInt() == 1 ? 1 : 2, true);
             },
             destra),
         col("Es. C",
             [](const Risultato &r, int i) {
                 const QDate d = dataDi(r, i, "datavend");
                 return d.isValid() ? QString::number(d.year()) : QString();
             },
             destra)});
    griglia_->setMinimumSize(480, 240);
    griglia_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    griglia_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    griglia_->horizontalHeader()->setStretchLastSection(false);
    connect(griglia_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (!elenco_ || i.column() > 5)
            return;
        const int id = int(elenco_->valore(i.row(), QStringLiteral("bene_id")).toLongLong());
        if (id > 0 && ctrlmodifiche())
            apricespite(id);
    });

    ordina_ = new combo_base(p);
    ordina_->setObjectName(QStringLiteral("CB_ordina"));
    for (const char *c : {"Descrizione", "Decorrenza ascen.", "Decorrenza discen.", "Codice Categoria", "Gruppo Categorie",
                          "Tipo amm.to", "Sviluppo amm.to", "Amm.to completato"})
        ordina_->addItem(QString::fromUtf8(c));
    cerca_ = new combo_base(p);
    cerca_->setObjectName(QStringLiteral("CB_cerca"));
    for (const char *c : {"Descrizione", "Codice Categoria", "Gruppo Categorie", "Tipo amm.to", "Sviluppo amm.to",
                          "Amm.to completato", "Amm.to in corso", "Beni ceduti", "   "})
        cerca_->addItem(QString::fromUtf8(c));
    confronto_ = casella(p, QStringLiteral("TE_confronto"));
    confronto_->setMaxLength(40);
    torna_ = bottone(p, QStringLiteral("BT_torna"), QStringLiteral("&Torna all' Elenco"));
    auto *bcerca = bottone(p, QStringLiteral("BT_cerca"), QStringLiteral("&CERCA"));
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

void CESPITI::costruiscischeda(QWidget *p)
{
    for (const Casella &c : caselleScheda) {
        const QString nome = QString::fromLatin1(c.campo);
        textedit_base *t = casella(p, nome, c.tipo == Casella::Intero || c.tipo == Casella::Conto ? c.cifre : 0);
        if (c.tipo == Casella::Testo || c.tipo == Casella::Decimale)
            t->setMaxLength(c.cifre);
        if (c.tipo == Casella::Data) {
            t->impostaTipo(textedit_base::Tipo::Data);
            t->setMaxLength(10);
        }
        if (c.tipo == Casella::Valuta)
            t->setvaluta(2);
        caselle_.insert(nome, t);
        connect(t, &QLineEdit::editingFinished, this, [this, t] { scrivicontrollo(t); });
    }
    for (const char *n : {"minusval", "plusval"})
        caselle_.value(QString::fromLatin1(n))->setReadOnly(true);
    caselle_.value(QStringLiteral("categoria"))->setReadOnly(true);
    caselle_.value(QStringLiteral("gruppocat"))->setReadOnly(true);
    textedit_base *costo = caselle_.value(QStringLiteral("costo"));
    costo->installEventFilter(this);
    connect(costo, &QLineEdit::editingFinished, this, [this] { propostabassovalore(); });
    for (const char *n : {"datavend", "impvend"})
        connect(caselle_.value(QString::fromLatin1(n)), &QLineEdit::textEdited, this, [this] {
            if (!campo(QStringLiteral("cesscritta")).toBool())
                calcolavend_->setEnabled(true);
        });

    valuta_ = new combo_base(p);
    valuta_->setObjectName(QStringLiteral("valutabene"));
    for (const QVariantList &v : std::as_const(arrayvaluta))
        valuta_->addItem(v.value(0).toString());
    connect(valuta_, &QComboBox::activated, this, [this](int n) {
        const int id = idvaluta(n);
        imposta(QStringLiteral("valutabene"), id);
        caselle_.value(QStringLiteral("costo"))->setvaluta(id);
        mostrascheda();
    });
    nuovo_ = new optgroup_base(p);
    nuovo_->setObjectName(QStringLiteral("nuovo"));
    nuovo_->opzione(1)->setText(QStringLiteral("Nuovo"));
    nuovo_->opzione(2)->setText(QStringLiteral("Usato"));
    tipo_ = new optgroup_base(p);
    tipo_->setObjectName(QStringLiteral("tipoamto"));
    tipo_->opzione(1)->setText(QStringLiteral("1: Indiretto"));
    tipo_->opzione(2)->setText(QStringLiteral("2: Diretto"));
    orizzontale(nuovo_);
    orizzontale(tipo_);
    for (int n : {1, 2}) {
        connect(nuovo_->opzione(n), &QRadioButton::clicked, this, [this, n] { imposta(QStringLiteral("nuovo"), n); });
        connect(tipo_->opzione(n), &QRadioButton::clicked, this, [this, n] { tipoamto(n); });
    }
    cesscritta_ = spunta(p, QStringLiteral("cesscritta"), QString());
    lblcontab_ = etichetta(p, QStringLiteral("lbl_cesscritta"), QStringLiteral("Contabilizzata"));
    connect(cesscritta_, &QCheckBox::clicked, this, [this](bool si) { imposta(QStringLiteral("cesscritta"), si); });

    const auto etich = [p](const char *campo, const char *testo) {
        return etichetta(p, QStringLiteral("lbl_") + QString::fromLatin1(campo), QString::fromUtf8(testo));
    };
    const auto cerca = [this, p](const char *campo, std::function<void()> azione) {
        auto *b = bottone(p, QStringLiteral("BT_") + QString::fromLatin1(campo), QStringLiteral("..."));
        b->setFixedWidth(28);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, std::move(azione));
        return b;
    };
    const auto box = [this](const char *campo, int larghezza) {
        textedit_base *t = caselle_.value(QString::fromLatin1(campo));
        t->setFixedWidth(larghezza);
        return t;
    };

    auto *g = new QGridLayout;
    g->setVerticalSpacing(4);
    const auto coppia = [](QWidget *a, QWidget *b) {
        auto *h = new QHBoxLayout;
        h->addWidget(a);
        h->addWidget(b);
        h->addStretch(1);
        return h;
    };
    int r = 0;
    g->addWidget(etich("b_descr", "Descrizione del Bene:"), r, 0);
    g->addWidget(caselle_.value(QStringLiteral("b_descr")), r++, 1, 1, 3);
    g->addWidget(etich("codcateg", "Cod. categoria:"), r, 0);
    g->addLayout(coppia(box("codcateg", 70), cerca("codcateg", [this] { scegli_categoria(); })), r, 1);
    g->addWidget(etich("gruppocat", "Gruppo:"), r, 2);
    g->addWidget(box("gruppocat", 50), r++, 3);
    g->addWidget(etich("categoria", "Categoria:"), r, 0);
    g->addWidget(caselle_.value(QStringLiteral("categoria")), r++, 1, 1, 3);
    g->addWidget(etich("costo", "Costo di acquisto del Bene:"), r, 0);
    g->addWidget(box("costo", 110), r, 1);
    g->addWidget(etich("valutabene", "Valuta acquisto:"), r, 2);
    g->addWidget(valuta_, r++, 3);
    g->addWidget(etich("dataacq", "Decorrenza Amm.to:"), r, 0);
    g->addWidget(box("dataacq", 100), r, 1);
    g->addWidget(etich("mesi", "Mesi utilizzo:"), r, 2);
    g->addWidget(box("mesi", 50), r++, 3);
    g->addWidget(etich("percord", "Quota Ordinaria-Effettiva:"), r, 0);
    g->addLayout(coppia(box("percord", 66), box("perceff", 66)), r, 1);
    g->addWidget(etich("percprimo", "%1° anno:"), r, 2);
    g->addWidget(box("percprimo", 80), r++, 3);
    g->addWidget(etich("tipoamto", "Tipo Amm.to:"), r, 0);
    g->addWidget(tipo_, r, 1, 1, 2);
    g->addWidget(nuovo_, r++, 3);
    g->addWidget(etich("percambile", "% Indeducibile:"), r, 0);
    g->addWidget(box("percambile", 80), r, 1);
    g->addWidget(etich("codforn", "Fornitore N°:"), r, 2);
    g->addLayout(coppia(box("codforn", 70), cerca("codforn", [this] { scegli_fornitore(); })), r++, 3);
    g->addWidget(etich("codocum", "Con Fattura N°:"), r, 0);
    g->addWidget(box("codocum", 110), r, 1);
    g->addWidget(etich("datafatt", "del:"), r, 2);
    g->addWidget(box("datafatt", 100), r++, 3);
    const struct {
        const char *campo;
        const char *testo;
        const char *classe;
    } conti[] = {{"contopatri", "Conto Aquisto:", "A"},
                 {"contofondo", "Conto Fondo:", "P"},
                 {"contocosto", "Conto costo deducibile:", "C"},
                 {"contoinde", "Conto costo indeduc.le:", "C"}};
    int k = 0;
    for (const auto &c : conti) {
        const int riga = r + k / 2;
        const int colonna = (k % 2) * 2;
        g->addWidget(etich(c.campo, c.testo), riga, colonna);
        const QString campo = QString::fromLatin1(c.campo);
        const QString classe = QString::fromLatin1(c.classe);
        butt_base *b = cerca(c.campo, [this, campo, classe] { scegli_conto(campo, classe); });
        if (campo == QLatin1String("contofondo"))
            btfondo_ = b;
        g->addLayout(coppia(box(c.campo, 70), b), riga, colonna + 1);
        ++k;
    }
    r += 2;
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    auto *rival = new QGroupBox(QStringLiteral(" Rivalutazioni "), p);
    rival->setObjectName(QStringLiteral("GR_rivalutazioni"));
    // A group's boxes one under the other, each after its label.
    const auto righe = [&](QGroupBox *gruppo, std::initializer_list<std::pair<const char *, const char *>> campi) {
        auto *griglia = new QGridLayout(gruppo);
        int n = 0;
        for (const auto &[campo, testo] : campi) {
            griglia->addWidget(etich(campo, testo), n, 0);
            const bool conData = casellaDi(QString::fromLatin1(campo))->tipo == Casella::Data;
            griglia->addWidget(box(campo, conData ? 100 : 130), n++, 1);
        }
        return griglia;
    };
    auto *gr = righe(rival, {{"rivalutaz", "Importo:"}, {"datarival", "Data:"}, {"costorival", "Costo rivalutato:"}});
    auto *riporta = bottone(rival, QStringLiteral("BT_riporta"), QStringLiteral("Riporta sul piano"));
    connect(riporta, &QPushButton::clicked, this, [this] { riportasulpiano(); });
    gr->addWidget(riporta, 3, 0, 1, 2);

    auto *vend = new QGroupBox(QStringLiteral("  Cessione del Bene  "), p);
    vend->setObjectName(QStringLiteral("GR_cessione"));
    auto *gv = righe(vend, {{"datavend", "Data:"}, {"impvend", "Importo:"}, {"minusval", "Minusvalenza:"},
                            {"plusval", "Plusvalenza:"}});
    calcolavend_ = bottone(vend, QStringLiteral("BT_calcolavend"), QStringLiteral("Calcola"));
    contabilizza_ = bottone(vend, QStringLiteral("BT_contabilizza"), QStringLiteral("Contabilizza"));
    connect(calcolavend_, &QPushButton::clicked, this, [this] { calcolavendita(); });
    connect(contabilizza_, &QPushButton::clicked, this, [this] { contabilizza(); });
    auto *bv = new QHBoxLayout;
    bv->addWidget(calcolavend_);
    bv->addWidget(contabilizza_);
    bv->addWidget(cesscritta_);
    bv->addWidget(lblcontab_);
    bv->addStretch(1);
    gv->addLayout(bv, 4, 0, 1, 2);

    auto *gruppi = new QHBoxLayout;
    gruppi->addWidget(rival);
    gruppi->addWidget(vend, 1);
    auto *mostra = bottone(p, QStringLiteral("BT_mostrapiano"), QStringLiteral("&Mostra il Piano di Ammortamento"));
    connect(mostra, &QPushButton::clicked, this, [this] {
        calcola_->setEnabled(true);
        mostrapianopagina();
    });
    gr->addWidget(mostra, 4, 0, 1, 2);
    auto *l = new QVBoxLayout(p);
    l->setContentsMargins(6, 4, 6, 4);
    l->addLayout(g);
    l->addLayout(gruppi);
    l->addStretch(1);
}

void CESPITI::costruiscipiano(QWidget *p)
{
    grigliapiano_ = new QTableView(p);
    grigliapiano_->setObjectName(QStringLiteral("Grid_piano"));
    modellopiano_ = new ModelloPiano(grigliapiano_);
    grigliapiano_->setModel(modellopiano_);
    grigliapiano_->verticalHeader()->hide();
    grigliapiano_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grigliapiano_->setMinimumSize(480, 240);
    modif_ = new optgroup_base(p);
    modif_->setObjectName(QStringLiteral("modif"));
    modif_->opzione(1)->setText(QStringLiteral("1: Automatico"));
    modif_->opzione(2)->setText(QStringLiteral("2: Manuale"));
    orizzontale(modif_);
    for (int n : {1, 2})
        connect(modif_->opzione(n), &QRadioButton::clicked, this, [this, n] { sviluppo(n); });
    calcola_ = bottone(p, QStringLiteral("BT_calcola"), QStringLiteral("Calcola"));
    connect(calcola_, &QPushButton::clicked, this, [this] { calcolapiano(); });
    integrale_ = spunta(p, QStringLiteral("CK_integrale"), QStringLiteral("Calcolo integrale"));
    connect(integrale_, &QCheckBox::clicked, this, [this] { calcola_->setEnabled(true); });
    registrati_ = etichetta(p, QStringLiteral("LB_registrati"), QStringLiteral("0"));
    esercstop_ = casella(p, QStringLiteral("TE_esercstop"));
    eserfine_ = casella(p, QStringLiteral("TE_eserfine"));
    for (textedit_base *t : {esercstop_, eserfine_}) {
        t->setEnabled(false);
        t->setFixedWidth(60);
    }
    auto *elimina = bottone(p, QStringLiteral("BT_eliminapiano"), QStringLiteral("Elimina"));
    connect(elimina, &QPushButton::clicked, this, [this] { eliminapiano(); });
    auto *riapri = bottone(p, QStringLiteral("BT_riapri"), QStringLiteral("Riapri scheda"));
    connect(riapri, &QPushButton::clicked, this, [this] { mostrapagina(2); });

    auto *testa = new QGridLayout;
    testa->addWidget(etichetta(p, QStringLiteral("lbl_modif"), QStringLiteral("Sviluppo\namm.to:")), 0, 0);
    testa->addWidget(modif_, 0, 1, 1, 3);
    testa->addWidget(calcola_, 1, 0);
    testa->addWidget(integrale_, 1, 1);
    testa->addWidget(etichetta(p, QStringLiteral("lbl_registrati"), QStringLiteral("Esercizi registrati:")), 1, 2);
    testa->addWidget(registrati_, 1, 3);
    testa->addWidget(etichetta(p, QStringLiteral("lbl_esercstop"), QStringLiteral("Esercizio ultima chiusura:")), 2, 0);
    testa->addWidget(esercstop_, 2, 1);
    testa->addWidget(etichetta(p, QStringLiteral("lbl_eserfine"), QStringLiteral("Saldato nell'esercizio:")), 2, 2);
    testa->addWidget(eserfine_, 2, 3);
    testa->setColumnStretch(4, 1);
    auto *piede = new QHBoxLayout;
    piede->addWidget(elimina);
    piede->addStretch(1);
    piede->addWidget(riapri);
    auto *l = new QVBoxLayout(p);
    l->addLayout(testa);
    l->addWidget(grigliapiano_, 1);
    l->addLayout(piede);
}

// The list.

void CESPITI::caricaelenco(int lnbutton)
{
    CriteriElenco criteri;
    criteri.ordine = ordina_->currentIndex() + 1;
    criteri.cerca = cerca_->currentIndex() + 1;
    criteri.testo = confronto_->text();
    if (lnbutton == 1)
        torna_->setEnabled(true);
    EsitoElenco esito = EsitoElenco::Fatto;
    auto r = tavrin::elencocespiti(lnbutton == 1, criteri, odatigen ? odatigen->esercend : QDate(), esito);
    if (esito == EsitoElenco::MancaDato) {
        FaMyAlert(QStringLiteral("Manca il dato di confronto."));
        return;
    }
    if (lnbutton != 1) {
        torna_->setEnabled(false);
        cerca_->setCurrentIndex(8);
        ordina_->setCurrentIndex(2);
    }
    if (!r)
        return;  // the link has shown why; the list stays as it was
    mylockscreen();
    griglia_->carica(nullptr);
    elenco_ = std::move(r);
    benitrovati = elenco_->righe();
    if (benitrovati == 0) {
        if (lnbutton != 3)
            FaMyAlert(msg(QStringLiteral("msg_ricercasenzaesito")));
        elenco_.reset();
        trovati_->setText(QStringLiteral("Trovati n. :  0"));
    } else {
        if (lnbutton == 3) {
            const QDate d = dataDi(*elenco_, benitrovati - 1, "dataacq");
            primoeserc = d.isValid() ? d.year() : 0;
        }
        griglia_->carica(elenco_.get(), 0);
        trovati_->setText(QStringLiteral("Trovati n. :  %1").arg(benitrovati));
    }
    myunlockscreen();
}

// The guard and the commands.

bool CESPITI::cursorecambiato() const
{
    if (cosafare == 2)
        return vk_ && vk_->qualcosaCambiato();
    return cosafare == 1 && ((vc_ && vc_->qualcosaCambiato()) || (vp_ && vp_->qualcosaCambiato()));
}

void CESPITI::cursoreripristina()
{
    for (CursoreVista *c : {vc_.get(), vp_.get(), vk_.get()})
        if (c)
            c->ripristinaTutto();
    if (modellocat_)
        modellocat_->carica(vk_.get());
}

bool CESPITI::ctrlmodifiche()
{
    writebuffer();
    if (!cursorecambiato())
        return true;
    // A save that failed keeps the user where the edits are.
    return chiediregistra() != QLatin1String("A");
}

void CESPITI::statocomandi(int evento)
{
    const auto mostra = [this](const char *nome, bool si) {
        label_cmd *c = nome[0] == 'L' ? findChild<label_cmd *>(QString::fromLatin1(nome)) : comando(QString::fromLatin1(nome));
        c->setVisible(si);
        c->setEnabled(si);
    };
    label_cmd *nuova = findChild<label_cmd *>(QStringLiteral("LC2"));
    switch (evento) {
    case ElencoMostrato:
        for (const char *n : {"Precedente", "Successivo", "Elimina", "Registra"})
            mostra(n, false);
        mostra("LC5", true);
        nuova->setEnabled(true);
        break;
    case SchedaAperta:
        for (const char *n : {"Precedente", "Successivo", "Elimina", "Registra"})
            mostra(n, true);
        mostra("LC5", false);
        break;
    case SchedaNuova:
        for (const char *n : {"Precedente", "Successivo", "Elimina"})
            mostra(n, false);
        mostra("Registra", true);
        mostra("LC5", false);
        nuova->setEnabled(false);
        break;
    case PaginaGenerale:
        for (const char *n : {"Precedente", "Successivo", "Elimina"})
            mostra(n, false);
        break;
    default: break;
    }
}

bool CESPITI::elencocespiti()
{
    if (!ctrlmodifiche())
        return false;
    cursoreripristina();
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

void CESPITI::mostrapagina(int n)
{
    Pageframe1->setCurrentIndex(n - 1);
    if (n == 2)
        mostrascheda();
}

void CESPITI::mostrapianopagina()
{
    // The stored plan is read only when none is loaded: rows computed and not saved stay.
    if (eserctrovati == 0 && vp_->righe() == 0)
        leggipiano();
    mostrapiano();
    mostrapagina(3);
}

void CESPITI::leggipiano()
{
    const int bene = campo(QStringLiteral("bene_id")).toInt();
    vp_->ripristinaTutto();
    piano().leggirecord(0, bene);
    eserctrovati = righepiano();
}

int CESPITI::righepiano() const
{
    int n = 0;
    for (int i = 0; i < vp_->righe(); ++i)
        n += vp_->cancellata(i) ? 0 : 1;
    return n;
}

void CESPITI::mostrapiano()
{
    modellopiano_->impostaModificabile(campo(QStringLiteral("modif")).toInt() == 2);
    modellopiano_->carica(vp_.get());
    registrati_->setText(QString::number(eserctrovati));
    const int stop = campo(QStringLiteral("esercstop")).toInt();
    const int fine = campo(QStringLiteral("eserfine")).toInt();
    esercstop_->setText(stop > 0 ? QString::number(stop) : QString());
    eserfine_->setText(fine > 0 ? QString::number(fine) : QString());
}

// The card.

QVariant CESPITI::campo(const QString &nome) const
{
    return vc_ && !vc_->eof() ? vc_->valore(nome) : QVariant();
}

void CESPITI::imposta(const QString &nome, const QVariant &valore)
{
    if (vc_ && !vc_->eof() && cosafare == 1)
        vc_->imposta(nome, valore);
}

void CESPITI::mostrascheda()
{
    riempiendo_ = true;
    const bool aperta = cosafare == 1 && vc_ && !vc_->eof();
    const int valuta = campo(QStringLiteral("valutabene")).toInt() == 1 ? 1 : 2;
    caselle_.value(QStringLiteral("costo"))->setvaluta(valuta);
    for (const Casella &c : caselleScheda) {
        textedit_base *t = caselle_.value(QString::fromLatin1(c.campo));
        const QVariant v = campo(QString::fromLatin1(c.campo));
        if (!aperta) {
            t->clear();
            continue;
        }
        switch (c.tipo) {
        case Casella::Data: t->setText(formatoData(v.toDate())); break;
        case Casella::Valuta: t->impostaImporto(v.toDouble()); break;
        case Casella::Intero: t->setText(v.toInt() ? QString::number(v.toInt()) : QString()); break;
        case Casella::Decimale: t->setText(v.toDouble() ? QLocale(QLocale::Italian).toString(v.toDouble(), 'f', 4).remove(QLatin1Char('.')) : QString()); break;
        default: t->setText(testoCampo(v)); break;
        }
    }
    valuta_->setCurrentIndex(aperta ? rigavaluta(valuta) : -1);
    nuovo_->impostavalore(aperta ? campo(QStringLiteral("nuovo")).toInt() : 0);
    tipo_->impostavalore(aperta ? campo(QStringLiteral("tipoamto")).toInt() : 0);
    modif_->impostavalore(aperta ? campo(QStringLiteral("modif")).toInt() : 0);
    cesscritta_->setChecked(campo(QStringLiteral("cesscritta")).toBool());
    const bool diretto = campo(QStringLiteral("tipoamto")).toInt() == 2;
    caselle_.value(QStringLiteral("contofondo"))->setEnabled(!diretto);
    btfondo_->setEnabled(!diretto);
    riempiendo_ = false;
}

void CESPITI::scrivicontrollo(QWidget *controllo)
{
    auto *t = qobject_cast<textedit_base *>(controllo);
    if (!t || riempiendo_ || cosafare != 1)
        return;
    const Casella *c = casellaDi(t->objectName());
    if (!c || !caselle_.contains(t->objectName()) || caselle_.value(t->objectName()) != t)
        return;
    const QString nome = QString::fromLatin1(c->campo);
    const QString testo = t->text().trimmed();
    switch (c->tipo) {
    case Casella::Data: imposta(nome, leggiData(testo)); break;
    case Casella::Valuta: imposta(nome, t->importo()); break;
    case Casella::Intero: imposta(nome, testo.toInt()); break;
    case Casella::Decimale: {
        double d = 0;
        if (leggiValuta(testo, d))
            imposta(nome, d);
        break;
    }
    default: imposta(nome, testo); break;
    }
}

void CESPITI::preparascheda()
{
    calcolavend_->setEnabled(false);
    contabilizza_->setEnabled(false);
    const bool diretto = campo(QStringLiteral("tipoamto")).toInt() == 2;
    if (diretto)
        imposta(QStringLiteral("contofondo"), QString());
    sviluppo(campo(QStringLiteral("modif")).toInt() == 2 ? 2 : 1);
    integrale_->setChecked(false);
}

bool CESPITI::apricespite(int lncespite)
{
    lasteserc = odatigen ? odatigen->lasteserc : 0;
    eserctrovati = 0;
    if (lncespite <= 0)
        return true;
    vc_->ripristinaTutto();
    if (!cesp().leggirecord(0, lncespite) || vc_->eof()) {
        FaMyAlert(msg(QStringLiteral("msg_ricercasenzaesito")));
        return false;
    }
    vp_->ripristinaTutto();
    piano().leggirecord(0, 0);
    cosafare = 1;
    preparascheda();
    mostrapagina(2);
    statocomandi(SchedaAperta);
    Qualepag->setstringa(QStringLiteral(" Scheda cespite "));
    return true;
}

void CESPITI::aprialtrask(int lnverso)
{
    if (!ctrlmodifiche())
        return;
    if (!elenco_ || benitrovati < 2)
        return;
    const int riga = griglia_->corrente();
    const int altra = riga + lnverso;
    if (altra < 0 || altra >= elenco_->righe()) {
        mostrapagina(1);
        return;
    }
    griglia_->vai(altra);
    apricespite(int(elenco_->valore(altra, QStringLiteral("bene_id")).toLongLong()));
}

bool CESPITI::nuovascheda()
{
    if (!ctrlmodifiche())
        return false;
    cosafare = 1;
    lasteserc = odatigen ? odatigen->lasteserc : 0;
    cursoreripristina();
    eserctrovati = 0;
    if (!cesp().leggirecord(0, 0) || !piano().leggirecord(0, 0) || !cesp().nuovorecord()) {
        cosafare = 0;
        return false;
    }
    const int k = qualecont();
    int valuta = 2;
    if (odatigen && odatigen->datiesercizio.righe() > 0)
        valuta = odatigen->datiesercizio.valore(0, QStringLiteral("valutaeser")).toInt();
    const QList<QPair<const char *, QVariant>> iniziali{
        {"percprimo", (k == 0 || k == 2 || k == 4) ? 100.0 : 50.0},
        {"mesi", 12},
        {"tipoamto", 1},
        {"modif", 1},
        {"nuovo", 1},
        {"valutabene", valuta > 0 ? valuta : 2},
        {"cesscritta", false}};
    for (const auto &v : iniziali)
        imposta(QString::fromLatin1(v.first), v.second);
    preparascheda();
    statocomandi(SchedaNuova);
    mostrapagina(2);
    Qualepag->setstringa(QStringLiteral(" Nuova scheda "));
    caselle_.value(QStringLiteral("b_descr"))->setFocus();
    return true;
}

void CESPITI::tipoamto(int tipo)
{
    imposta(QStringLiteral("tipoamto"), tipo);
    if (tipo == 2)
        imposta(QStringLiteral("contofondo"), QString());
    mostrascheda();
}

void CESPITI::sviluppo(int modif)
{
    if (campo(QStringLiteral("modif")).toInt() != modif)
        imposta(QStringLiteral("modif"), modif);
    const bool manuale = modif == 2;
    modellopiano_->impostaModificabile(manuale);
    grigliapiano_->setEditTriggers(manuale ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    calcola_->setText(manuale ? QStringLiteral("Aggiungi") : QStringLiteral("Calcola"));
    integrale_->setEnabled(!manuale);
    if (manuale && eserctrovati == 0 && vp_->righe() == 0 && campo(QStringLiteral("bene_id")).toInt() > 0) {
        leggipiano();
        mostrapiano();
    }
}

bool CESPITI::eventFilter(QObject *o, QEvent *e)
{
    if (o == caselle_.value(QStringLiteral("costo")) && e->type() == QEvent::FocusIn)
        costoEntrata_ = campo(QStringLiteral("costo")).toDouble();
    return form_base_tabs::eventFilter(o, e);
}

void CESPITI::propostabassovalore()
{
    if (cosafare != 1)
        return;
    const double costo = campo(QStringLiteral("costo")).toDouble();
    // Only a cost just changed: a rate or an account the user chose is not reset again.
    if (importiUguali(costo, costoEntrata_, 2))
        return;
    costoEntrata_ = costo;
    const int valuta = campo(QStringLiteral("valutabene")).toInt();
    const bool basso = costo > 0 && ((valuta == 1 && costo < 1000000) || (valuta == 2 && costo < 516.46));
    if (!basso)
        return;
    for (const char *n : {"percord", "perceff", "percprimo"})
        imposta(QString::fromLatin1(n), 100.0);
    imposta(QStringLiteral("mesi"), 12);
    imposta(QStringLiteral("tipoamto"), 2);
    for (const char *n : {"contofondo", "contocosto", "contoinde"})
        imposta(QString::fromLatin1(n), QString());
    mostrascheda();
    FaMyAlert(QStringLiteral("Consistenza < di 516,46 euro,il programma propone l'amm.to anticipato, ma si può "
                             "modificare in amm.to ordinario."));
}

void CESPITI::scegli_categoria()
{
    if (cosafare != 1)
        return;
    const QVariantMap c = apripicker(QStringLiteral("CATBENI"), {}).toMap();
    if (c.isEmpty())
        return;  // cancelled, or no category at all
    const auto t = [&](const char *n) { return c.value(QString::fromLatin1(n)).toString().trimmed(); };
    imposta(QStringLiteral("codcateg"), t("codcat"));
    imposta(QStringLiteral("categoria"), t("descr"));
    imposta(QStringLiteral("gruppocat"), c.value(QStringLiteral("gruppo")).toInt());
    imposta(QStringLiteral("percord"), c.value(QStringLiteral("percord")).toDouble());
    imposta(QStringLiteral("perceff"), c.value(QStringLiteral("percord")).toDouble());
    imposta(QStringLiteral("percambile"), c.value(QStringLiteral("percindet")).toDouble());
    imposta(QStringLiteral("contopatri"), t("acquisto"));
    imposta(QStringLiteral("contocosto"), t("costoded"));
    imposta(QStringLiteral("contoinde"), t("costoinde"));
    if (campo(QStringLiteral("tipoamto")).toInt() == 1)
        imposta(QStringLiteral("contofondo"), t("fondo"));
    mostrascheda();
}

void CESPITI::scegli_conto(const QString &nome, const QString &classe)
{
    if (cosafare != 1)
        return;
    const QString id = apripicker(QStringLiteral("CD_CONTI"), {true, classe}).toString().trimmed();
    if (id.isEmpty())
        return;
    imposta(nome, id);
    mostrascheda();
}

void CESPITI::scegli_fornitore()
{
    if (cosafare != 1)
        return;
    const int n = apripicker(QStringLiteral("CD_CLIFO"), {2, 1}).toInt();
    if (n == 0)
        return;
    imposta(QStringLiteral("codforn"), n);
    mostrascheda();
}

// The save and the deletion.

bool CESPITI::scrivicespite(bool llresta)
{
    writebuffer();
    if (cosafare == 2)
        return scrivicategorie(llresta);
    if (cosafare != 1 || !vc_ || vc_->eof())
        return cosafare == 0;
    // An automatic plan is stored up to the current year: the later years computed are left
    // out (a later row marked deleted still goes).
    if (campo(QStringLiteral("modif")).toInt() != 2)
        escludioltre(piano(), odatigen ? odatigen->esercur : 0);
    if (!registracespite(cesp(), piano())) {
        mostrascheda();
        return false;
    }
    const int salvato = campo(QStringLiteral("bene_id")).toInt();
    cosafare = 0;
    eserctrovati = 0;
    // The list shows the card saved at once, as its current row.
    caricaelenco(3);
    if (elenco_)
        for (int i = 0; i < elenco_->righe(); ++i)
            if (elenco_->valore(i, QStringLiteral("bene_id")).toInt() == salvato) {
                griglia_->vai(i);
                break;
            }
    if (!llresta)
        elencocespiti();
    return true;
}

void CESPITI::eliminacespite()
{
    if (Pageframe1->currentIndex() != 1 || cosafare != 1 || campo(QStringLiteral("bene_id")).toInt() <= 0) {
        FaMyAlert(QStringLiteral("Non risulta aperto alcun cespite"));
        return;
    }
    if (FaMyAlert(QStringLiteral("Confermi di voler eleminare questo cespite?"), 1, QStringLiteral("S")) !=
        QLatin1String("S"))
        return;
    if (!tavrin::eliminacespite(cesp(), piano())) {
        // Nothing was deleted: the card stays, as stored.
        FaMyAlert(QStringLiteral("Il cespite non è stato eliminato."));
        eserctrovati = 0;
        mostrascheda();
        return;
    }
    cosafare = 0;
    eserctrovati = 0;
    mostrapagina(1);
    torna_->setEnabled(false);
    caricaelenco(3);
}

// The sale, the revaluation and the plan.

EsitoPianoAmmto CESPITI::calcoloammto(int lnprov)
{
    mylockscreen();
    EsitoPianoAmmto e;
    if (odatigen)
        e = odatigen->pianoammto(lnprov, cesp(), piano(), eserctrovati, integrale_->isChecked(), lasteserc);
    if (!e.completo)
        FaMyAlert(msg(QStringLiteral("msg_mancanodatinec")));
    mostrapiano();
    myunlockscreen();
    return e;
}

void CESPITI::calcolavendita()
{
    writebuffer();
    if (cosafare != 1)
        return;
    // The sale keeps the stored plan up to the year before it: the engine recomputes those
    // rows and marks the later ones deleted, and all of it is stored with the card.
    vp_->ripristinaTutto();
    eserctrovati = 0;
    const int bene = campo(QStringLiteral("bene_id")).toInt();
    piano().leggirecord(0, bene);
    eserctrovati = righepiano();
    double minus = 0, plus = 0;
    const EsitoPianoAmmto e = calcoloammto(3);
    if (!e.completo)
        return;
    const double fondo = e.fondo;
    if (fondo < 0) {
        FaMyAlert(QStringLiteral("I dati esistenti non consentono l'operazione."));
        return;
    }
    const int valuta = campo(QStringLiteral("valutabene")).toInt() == 1 ? 1 : 2;
    const int dec = decimaliValuta(valuta);
    const double rival = campo(QStringLiteral("costorival")).toDouble();
    const double costo = rival != 0 ? rival : campo(QStringLiteral("costo")).toDouble();
    lnfondoammto = fondo;
    residuovendita = arrotondaDecimali(costo - fondo, dec);
    const double vend = campo(QStringLiteral("impvend")).toDouble();
    if (!importiUguali(vend, residuovendita, dec)) {
        if (vend > residuovendita)
            plus = arrotondaDecimali(vend - residuovendita, dec);
        else
            minus = arrotondaDecimali(residuovendita - vend, dec);
    }
    imposta(QStringLiteral("minusval"), minus);
    imposta(QStringLiteral("plusval"), plus);
    eserctrovati = righepiano();
    mostrascheda();
    mostrapiano();
    if (!campo(QStringLiteral("cesscritta")).toBool() && contabilizzabile())
        contabilizza_->setEnabled(true);
}

void CESPITI::contabilizza()
{
    writebuffer();
    if (cosafare != 1)
        return;
    if (otavrin && otavrin->finestraaperta(QStringLiteral("PARTITA"))) {
        FaMyAlert(QStringLiteral("Chiudere la registrazione aperta prima di contabilizzare la vendita."));
        return;
    }
    const QString descr = QStringLiteral("Vendita cespite: ") + campo(QStringLiteral("b_descr")).toString().trimmed();
    ParametriApertura vendita;
    vendita.lnprov = -2;
    VenditaCespite &v = vendita.cespite;
    v.tipoamto = campo(QStringLiteral("tipoamto")).toInt();
    v.fondo = lnfondoammto;
    v.residuo = residuovendita;
    v.contofondo = campo(QStringLiteral("contofondo")).toString().trimmed();
    v.contopatri = campo(QStringLiteral("contopatri")).toString().trimmed();
    v.datavend = campo(QStringLiteral("datavend")).toDate();
    v.impvend = campo(QStringLiteral("impvend")).toDouble();
    v.valuta = campo(QStringLiteral("valutabene")).toInt();
    v.plusval = campo(QStringLiteral("plusval")).toDouble();
    v.minusval = campo(QStringLiteral("minusval")).toDouble();
    v.descrizione = descr;
    apriFormPartita(vendita);
    // The sale counts as posted only once the journal has saved its entry.
    PARTITE *voce = nullptr;
    for (QWidget *w : formAperti(QStringLiteral("PARTITA")))
        voce = qobject_cast<PARTITE *>(w) ? qobject_cast<PARTITE *>(w) : voce;
    if (!voce)
        return;
    contabilizza_->setEnabled(false);
    QPointer<CESPITI> io(this);
    connect(voce, &QDialog::finished, this, [io, voce] {
        if (!io || voce->stato().testata.numreg <= 0 || io->cosafare != 1)
            return;
        io->imposta(QStringLiteral("cesscritta"), true);
        io->mostrascheda();
    });
    FaMyAlert(QStringLiteral("Se la contabile è stata registrata, va registrata anche la scheda cespite."));
}

void CESPITI::riportasulpiano()
{
    writebuffer();
    if (cosafare != 1)
        return;
    const double rivalutaz = campo(QStringLiteral("rivalutaz")).toDouble();
    const QDate datarival = campo(QStringLiteral("datarival")).toDate();
    if (rivalutaz == 0 || !datarival.isValid()) {
        FaMyAlert(msg(QStringLiteral("msg_mancanodatinec")));
        return;
    }
    const double rival = campo(QStringLiteral("costorival")).toDouble();
    const double nuovo = (rival >= 0 ? campo(QStringLiteral("costo")).toDouble() : rival) + rivalutaz;
    imposta(QStringLiteral("costorival"), nuovo);
    leggipiano();
    bool trovato = false;
    for (int i = 0; i < vp_->righe() && !trovato; ++i) {
        if (vp_->valore(i, QStringLiteral("eserc")).toInt() != datarival.year())
            continue;
        vp_->imposta(i, QStringLiteral("rivalutato"), rivalutaz);
        vp_->imposta(i, QStringLiteral("rivaldata"), datarival);
        vp_->imposta(i, QStringLiteral("costoeserc"), nuovo);
        trovato = true;
    }
    mostrascheda();
    mostrapiano();
    if (!trovato)
        FaMyAlert(QStringLiteral("L'esercizio non risulta registrato sul piano."));
}

void CESPITI::calcolapiano()
{
    writebuffer();
    if (cosafare != 1)
        return;
    if (campo(QStringLiteral("modif")).toInt() == 2) {
        piano().nuovorecord();
        eserctrovati = righepiano();
        mostrapiano();
        return;
    }
    calcoloammto(1);
    eserctrovati = righepiano();
    mostrapiano();
}

void CESPITI::eliminapiano()
{
    if (cosafare != 1 || vp_->righe() == 0)
        return;
    if (FaMyAlert(QStringLiteral("Sei sicuro di voler eliminare il piano esistente?"), 1, QStringLiteral("N")) !=
        QLatin1String("S"))
        return;
    // Marked in the buffer: the plan goes with the next save of the card, in its transaction.
    for (int i = 0; i < vp_->righe(); ++i)
        vp_->cancella(i);
    for (int i = vp_->righe() - 1; i >= 0; --i)
        if (vp_->stato(i) == StatoRiga::Cancellata && vp_->valore(i, QStringLiteral("id_mov")).toLongLong() <= 0)
            vp_->ripristina(i);
    eserctrovati = 0;
    mostrapiano();
}

// The categories and the general functions.

void CESPITI::costruiscicategorie(QWidget *p)
{
    grigliacat_ = new QTableView(p);
    grigliacat_->setObjectName(QStringLiteral("Grid_categorie"));
    modellocat_ = new ModelloCategorie(grigliacat_);
    grigliacat_->setModel(modellocat_);
    grigliacat_->verticalHeader()->hide();
    grigliacat_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grigliacat_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grigliacat_->horizontalHeader()->setStretchLastSection(false);
    grigliacat_->setMinimumSize(480, 240);
    auto *aggiungi = bottone(p, QStringLiteral("BT_aggiungicat"), QStringLiteral("&Aggiungi nuova categoria"));
    connect(aggiungi, &QPushButton::clicked, this, [this] {
        static_cast<sc_catbeni *>(cat_.get())->nuovorecord();
        modellocat_->aggiorna();
        const QModelIndex i = modellocat_->index(modellocat_->rowCount() - 1, 0);
        grigliacat_->setCurrentIndex(i);
        grigliacat_->setFocus();
        grigliacat_->edit(i);
    });
    auto *conti = new QHBoxLayout;
    const struct {
        const char *campo;
        const char *testo;
        const char *classe;
    } ricerche[] = {{"acquisto", "Conto acquisto", "A"}, {"fondo", "Fondo amm.to", "P"},
                    {"costoded", "Costo deducibile", "C"}, {"costoinde", "Costo inded.le", "C"}};
    for (const auto &r : ricerche) {
        auto *b = bottone(p, QStringLiteral("BT_cat_") + QString::fromLatin1(r.campo), QString::fromUtf8(r.testo));
        const QString campo = QString::fromLatin1(r.campo);
        const QString classe = QString::fromLatin1(r.classe);
        connect(b, &QPushButton::clicked, this, [this, campo, classe] {
            const int riga = grigliacat_->currentIndex().row();
            if (cosafare != 2 || riga < 0)
                return;
            const QString id = apripicker(QStringLiteral("CD_CONTI"), {true, classe}).toString().trimmed();
            if (id.isEmpty())
                return;
            vk_->imposta(riga, campo, id);
            modellocat_->aggiorna();
        });
        conti->addWidget(b);
    }
    conti->addStretch(1);
    auto *l = new QVBoxLayout(p);
    l->addWidget(grigliacat_, 1);
    auto *primo = new QHBoxLayout;
    primo->addWidget(aggiungi);
    primo->addStretch(1);
    l->addLayout(primo);
    l->addLayout(conti);
    label_base *nota = etichetta(p, QStringLiteral("nota_categorie"),
                                 QStringLiteral("Non è un dato necessario l'indicazione dei conti di rif.: acquisto, fondo "
                                                "amm.to, costo deducibile e inded.le"));
    nota->setWordWrap(true);
    l->addWidget(nota);
}

void CESPITI::costruiscifunzioni(QWidget *p)
{
    auto *controlla = bottone(p, QStringLiteral("BT_controlla"), QStringLiteral("&Controlla"));
    adegua_ = bottone(p, QStringLiteral("BT_adegua"), QStringLiteral("&Adegua"));
    procedi_ = bottone(p, QStringLiteral("BT_procedi"), QStringLiteral("&Procedi"));
    connect(controlla, &QPushButton::clicked, this, [this] { controllaarchivio(); });
    connect(adegua_, &QPushButton::clicked, this, [this] { adeguapiani(); });
    connect(procedi_, &QPushButton::clicked, this, [this] { procedi(); });
    difettosi_ = etichetta(p, QStringLiteral("LB_difettosi"), QString());
    annoadegua_ = etichetta(p, QStringLiteral("LB_annoadegua"), QString());
    annoprocedi_ = etichetta(p, QStringLiteral("LB_annoprocedi"), QString());
    difettose_ = new GrigliaCursore(p);
    difettose_->setObjectName(QStringLiteral("Grid_difettose"));
    difettose_->impostaColonne({ModelloCursore::campo(QStringLiteral("Descrizione dei Beni"), QStringLiteral("b_descr")),
                                ModelloCursore::campo(QStringLiteral("Indice"), QStringLiteral("bene_id"))});
    difettose_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    difettose_->setMinimumHeight(140);
    connect(difettose_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (elencodifettose_ && i.row() < elencodifettose_->righe())
            apricespite(int(elencodifettose_->valore(i.row(), QStringLiteral("bene_id")).toLongLong()));
    });
    const auto gruppo = [p](const char *nome, const char *titolo) {
        auto *g = new QGroupBox(QString::fromUtf8(titolo), p);
        g->setObjectName(QString::fromLatin1(nome));
        return g;
    };
    const auto testo = [](QWidget *g, const char *nome, const char *t) {
        return etichetta(g, QString::fromLatin1(nome), QString::fromUtf8(t));
    };
    QGroupBox *g1 = gruppo("GR_controllo", "Controllo Archivio");
    auto *l1 = new QGridLayout(g1);
    l1->addWidget(testo(g1, "lbl_difettosi", "Schede incomplete o errate:"), 0, 0);
    l1->addWidget(difettosi_, 0, 1);
    l1->addWidget(controlla, 0, 2);
    l1->addWidget(difettose_, 1, 0, 1, 3);
    QGroupBox *g2 = gruppo("GR_adegua", "Adeguamento automatico delle quote");
    auto *l2 = new QGridLayout(g2);
    l2->addWidget(testo(g2, "lbl_adegua", " dei piani di amm.to all'esercizio:"), 0, 0);
    l2->addWidget(annoadegua_, 0, 1);
    l2->addWidget(adegua_, 0, 2);
    l2->addWidget(testo(g2, "nota_adegua", "Va prima operato il controllo archivio cespiti"), 1, 0, 1, 3);
    QGroupBox *g3 = gruppo("GR_procedi", "Chiusura  dei piani e contabilizzazione a");
    auto *l3 = new QGridLayout(g3);
    l3->addWidget(testo(g3, "lbl_procedi", "costo delle quote per l'esercizio:"), 0, 0);
    l3->addWidget(annoprocedi_, 0, 1);
    l3->addWidget(procedi_, 0, 2);
    l3->addWidget(testo(g3, "nota_procedi1", "Va prima operato il controllo e l'adeguamento"), 1, 0, 1, 3);
    l3->addWidget(testo(g3, "nota_procedi2", "Fissa le quote del piano all'esercizio corrente"), 2, 0, 1, 3);
    auto *l = new QVBoxLayout(p);
    l->addWidget(g1, 1);
    l->addWidget(g2);
    l->addWidget(g3);
}

bool CESPITI::lasciascheda(int cosa)
{
    if (!ctrlmodifiche())
        return false;
    cursoreripristina();
    if (cosafare == 1)
        eserctrovati = 0;
    cosafare = cosa;
    statocomandi(PaginaGenerale);
    findChild<label_cmd *>(QStringLiteral("LC5"))->setVisible(false);
    // The categories are saved from their page; page 5 saves nothing.
    comando(QStringLiteral("Registra"))->setVisible(cosa == 2);
    comando(QStringLiteral("Registra"))->setEnabled(cosa == 2);
    return true;
}

bool CESPITI::gestionecategorie()
{
    if (!lasciascheda(2))
        return false;
    findChild<label_cmd *>(QStringLiteral("LC2"))->setEnabled(false);
    modellocat_->aggiorna();
    mostrapagina(4);
    return true;
}

bool CESPITI::funzionigenerali()
{
    if (!lasciascheda(0))
        return false;
    difettosi_->clear();
    adegua_->setEnabled(false);
    procedi_->setEnabled(false);
    mostrapagina(5);
    return true;
}

bool CESPITI::scrivicategorie(bool llresta)
{
    // An open cell editor hands its value to the cursor when it loses the focus.
    if (QWidget *f = QApplication::focusWidget(); f && grigliacat_->isAncestorOf(f))
        grigliacat_->setFocus();
    for (int i = 0; i < vk_->righe(); ++i) {
        if (vk_->cancellata(i))
            continue;
        const QString errori = controllacategoria(*vk_, i);
        if (errori.isEmpty())
            continue;
        FaMyAlert(errori);
        FaMyAlert(QStringLiteral("Errore nella riga n. ") + QString::number(i + 1).rightJustified(10));
        grigliacat_->setCurrentIndex(modellocat_->index(i, 0));
        return false;
    }
    // A failed save keeps the edits for correction.
    if (!registracategorie(*static_cast<sc_catbeni *>(cat_.get())))
        return false;
    modellocat_->aggiorna();
    cosafare = 0;
    if (!llresta)
        elencocespiti();
    return true;
}

void CESPITI::controllaarchivio()
{
    WaitStart(QStringLiteral("Controllo dell'archivio cespiti in corso."));
    difettose_->carica(nullptr);
    elencodifettose_ = schededifettose();
    WaitEnd();
    if (!elencodifettose_)
        return;
    const int n = elencodifettose_->righe();
    difettosi_->setText(QString::number(n));
    difettose_->carica(elencodifettose_.get(), n > 0 ? 0 : -1);
    if (n == 0)
        adegua_->setEnabled(true);
}

void CESPITI::adeguapiani()
{
    if (!elenco_ || elenco_->righe() == 0)
        return;
    QList<int> beni;
    for (int i = 0; i < elenco_->righe(); ++i)
        beni << int(elenco_->valore(i, QStringLiteral("bene_id")).toLongLong());
    WaitStart(QStringLiteral("Ricalcolo delle quote di ammortamento in corso."));
    tavrin::adeguapiani(beni, odatigen ? odatigen->lasteserc : 0, odatigen ? odatigen->esercur : 0);
    WaitEnd();
    procedi_->setEnabled(true);
}

void CESPITI::procedi()
{
    if (FaMyAlert(QStringLiteral("Operazione sostanzialmente definitiva. Sei sicuro di volerla effettuare?"), 1,
                  QStringLiteral("N")) != QLatin1String("S"))
        return;
    if (FaMyAlert(QStringLiteral("Vuoi effettuare la contabilizzazione automatica delle quote dei cespiti ammort.li ?"), 1) !=
        QLatin1String("S"))
        return;
    const int anno = odatigen ? odatigen->esercur : 0;
    int valuta = 2;
    if (odatigen && odatigen->datiesercizio.righe() > 0)
        valuta = odatigen->datiesercizio.valore(0, QStringLiteral("valutaeser")).toInt();
    WaitStart(QStringLiteral("Contabilizzazione dei cespiti ammortizzabili."));
    const EsitoProcedi e = procedicespiti(anno, valuta);
    WaitEnd();
    if (e.stato == EsitoQuoteChiusura::ArchivioNonValido)
        FaMyAlert(QStringLiteral("Lo stato dell'archivio cespiti non consente la chiusura automatica dell'esercizio."));
    else if (e.stato == EsitoQuoteChiusura::Errore)
        IOErr();
    else if (!e.falliti.isEmpty())
        FaMyAlert(QStringLiteral("Quote contabilizzate: %1. Non contabilizzati, da riprovare: %2.")
                      .arg(e.contabilizzati)
                      .arg(e.falliti.join(QStringLiteral(", "))));
    elencocespiti();
}

// The prints.

namespace {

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
    oreportenv->chiediqualereport(lista, pattern, chiave);
    if (oreportenv->param_reportnum < 1)
        return;
    oreportenv->stampapredefinita(righe);
}

} // namespace

void CESPITI::stamp()
{
    writebuffer();
    if (!odbzelnor)
        return;
    const int esercur = odatigen ? odatigen->esercur : 0;
    if (Pageframe1->currentIndex() == 3) {
        const auto categorie = odbzelnor->eseguiquery({QStringLiteral("catbeni")}, {QStringLiteral("*")}, QString(), std::nullopt);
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
    const SceltaStampaCespiti s = apripicker(QStringLiteral("PRNTCESP"), {1, primoeserc}).value<SceltaStampaCespiti>();
    if (s.opzione == 0)
        return;
    if (s.opzione == 2) {
        if (!elenco_ || elenco_->righe() == 0) {
            FaMyAlert(QStringLiteral("Non risulta alcuna ricerca in corso"));
            return;
        }
        if (s.esporta) {
            esporta(*elenco_, QStringLiteral("TmpElencoCespiti"), colonne(colonneelenco, 9));
            return;
        }
        if (oreportenv) {
            oreportenv->reset();
            oreportenv->valutacur = esercur >= 2002 ? 2 : 1;
        }
        stampa(*elenco_, QStringLiteral("ELENCESP.FRX"), QStringLiteral("ELENCESP"));
        return;
    }
    WaitStart(QStringLiteral("Fase di ricerca"));
    const auto registro = registrocespiti({s.primo, s.ultimo, s.mesi, esercur});
    WaitEnd();
    if (!registro)
        return;
    if (registro->righe() == 0) {
        FaMyAlert(QStringLiteral("Non risulta sviluppato alcun ammortamento nel periodo. Adegua l'archivio dopo il controllo."));
        return;
    }
    if (s.esporta) {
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
        oreportenv->titoloreport = QStringLiteral("%1 al %2").arg(s.primo).arg(s.ultimo);
        oreportenv->inte = odatigen ? intestazioneAzienda(*odatigen, FormatoIntestazione::Riga) : QString();
    }
    stampa(*registro, QStringLiteral("REGCESP*.FRX"), QStringLiteral("REGCESP"));
}

PRNTCESP::PRNTCESP(QWidget *parent) : finestra_base(true, parent)
{
    setObjectName(QStringLiteral("PRNTCESP"));
    setWindowTitle(QStringLiteral("Scelta del Report"));
    opzione_ = new optgroup_base(this);
    opzione_->setObjectName(QStringLiteral("OG_opzione"));
    opzione_->opzione(1)->setText(QStringLiteral("REGISTRO dei cespiti ammortizzabili"));
    opzione_->opzione(2)->setText(QStringLiteral("Elenco cespiti"));
    QRadioButton *simula = opzione_->aggiungiopzione(QStringLiteral("SImulazione ammortamenti"));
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
    const auto abilita = [this] {
        const bool registro = opzione_->valore() == 1;
        for (QWidget *w : {static_cast<QWidget *>(da_), static_cast<QWidget *>(a_), static_cast<QWidget *>(mesi_)})
            w->setEnabled(registro);
        gruppo_->setEnabled(!registro);
    };
    for (int n : {1, 2})
        connect(opzione_->opzione(n), &QRadioButton::clicked, this, abilita);
    abilita();
    auto *g = new QGridLayout;
    int r = 0;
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

void PRNTCESP::conferma(bool esporta)
{
    SceltaStampaCespiti s;
    s.opzione = opzione_->valore() == 2 ? 2 : 1;
    s.esporta = esporta;
    if (s.opzione == 1) {
        const int ultimoeserc = odatigen ? odatigen->lasteserc : 0;
        s.primo = std::abs(da_->text().trimmed().toInt());
        if (s.primo < 1900 || s.primo > ultimoeserc) {
            FaMyAlert(QStringLiteral("Esercizio DA errato"));
            return;
        }
        // The last year typed is kept whatever the span.
        s.ultimo = std::abs(a_->text().trimmed().toInt());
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

// The category picker.

CATBENI::CATBENI(QWidget *parent) : finestra_base(true, parent)
{
    setObjectName(QStringLiteral("CATBENI"));
    setWindowTitle(QStringLiteral("Categorie dei Cespiti"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    griglia_ = new GrigliaCursore(this);
    griglia_->setObjectName(QStringLiteral("Grid1"));
    griglia_->impostaColonne({ModelloCursore::campo(QStringLiteral("Descrizione"), QStringLiteral("descr")),
                              ModelloCursore::campo(QStringLiteral("codice"), QStringLiteral("codcat")),
                              ModelloCursore::campo(QStringLiteral("% ord.ria"), QStringLiteral("percord")),
                              ModelloCursore::campo(QStringLiteral("%inded.le"), QStringLiteral("percindet"))});
    griglia_->setMinimumSize(480, 240);
    connect(griglia_, &QAbstractItemView::doubleClicked, this, [this] { conferma(); });
    auto *ok = bottone(this, QStringLiteral("BT_ok"), QStringLiteral("&OK"));
    ok->setDefault(true);
    auto *annulla = bottone(this, QStringLiteral("BT_annulla"), QStringLiteral("&Annulla"));
    connect(ok, &QPushButton::clicked, this, [this] { conferma(); });
    connect(annulla, &QPushButton::clicked, this, [this] {
        scelta_.clear();
        chiudisubito();
    });
    auto *l = new QVBoxLayout(this);
    l->addWidget(griglia_, 1);
    auto *b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(ok);
    b->addWidget(annulla);
    l->addLayout(b);
}

CATBENI::~CATBENI() { griglia_->carica(nullptr); }

bool CATBENI::Init()
{
    if (!finestra_base::Init() || !odbzelnor)
        return false;
    categorie_ = odbzelnor->eseguiquery({QStringLiteral("catbeni")}, {QStringLiteral("*")}, QString(), std::nullopt);
    if (!categorie_)
        return false;
    griglia_->carica(categorie_.get(), categorie_->righe() > 0 ? 0 : -1);
    return true;
}

void CATBENI::conferma()
{
    scelta_.clear();
    const int riga = griglia_->corrente();
    if (categorie_ && riga >= 0 && riga < categorie_->righe())
        for (int c = 0; c < categorie_->numeroColonne(); ++c)
            scelta_.insert(categorie_->nomeColonna(c), categorie_->valore(riga, c));
    chiudisubito();
}

bool CATBENI::tastopremuto(QKeyEvent *e)
{
    if (e->key() == Qt::Key_W && e->modifiers() == Qt::ControlModifier) {
        conferma();
        return true;
    }
    return finestra_base::tastopremuto(e);
}

} // namespace tavrin
