#include "registry/ui/anagforn.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/codfisc_partiva.h"
#include "frame/core/cursorevista.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/globali.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_tabelle.h"
#include "frame/core/stringhe.h"
#include "frame/ui/base.h"
#include "frame/report/esportazione.h"
#include "frame/report/reportenv.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/cd_passw.h"
#include "frame/ui/check_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/editbox_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/qualepag.h"
#include "frame/ui/registroform.h"
#include "frame/ui/textedit_base.h"
#include "library/core/conti.h"
#include "registry/core/anagrafe.h"
#include "registry/core/controllianagrafe.h"
#include "registry/core/importaanagrafe.h"
#include "registry/core/trasferimento.h"
#include "registry/ui/cd_clie.h"
#include "registry/ui/cd_enti.h"
#include "registry/ui/cf.h"
#include "registry/ui/maiuscole.h"
#include "registry/ui/paginabanca.h"
#include "registry/ui/paginacontrolli.h"
#include "registry/ui/paginaestratto.h"
#include "registry/ui/paginaprocedure.h"
#include "registry/ui/paginascrittura.h"
#include "schema/core/vistaconcursore.h"
#include "schema/ui/controlliform.h"
#include "schema/ui/grigliarisultato.h"

#include <QDesktopServices>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

QString testoDi(QWidget *w)
{
    if (auto *t = qobject_cast<QLineEdit *>(w))
        return t->text();
    if (auto *e = qobject_cast<QPlainTextEdit *>(w))
        return e->toPlainText();
    return {};
}

} // namespace

const QUrl ANAGFORN::indirizzoVIES(QStringLiteral("https://ec.europa.eu/taxation_customs/vies/"));

ANAGFORN::ANAGFORN(bool llmodal, int lnnatcliforn, int lnqualeanag, QWidget *parent)
    : form_base_tabs(llmodal, parent), llmodal_(llmodal), natura_(lnnatcliforn), qualeanag_(lnqualeanag)
{
    setObjectName(QStringLiteral("ANAGFORN"));
    setWindowTitle(QStringLiteral("Gestione Archivio Anagrafico"));
    apriindirizzo = [](const QUrl &u) { return QDesktopServices::openUrl(u); };
    apricf = [](const QVariantList &a) {
        CF f(a.value(0).toString(), a.value(1).toString(), a.value(2).toString(), a.value(3).toDate(),
             a.value(4).toString(), a.value(5).toString(), a.value(6).toString(), a.value(7).toString());
        return f.esegui().toString();
    };
    apriclie = [](int natura) {
        CD_CLIE d(natura);
        return d.esegui().toInt();
    };
    aprienti = [](const QString &citta) { return scegliente(citta); };
    impostapagine(7);
    aggiungicomandopagina(QStringLiteral("Elenco"), [this] { return elenco(); });
    aggiungicomandopagina(QStringLiteral("Scheda Anagrafica"), [this] { return schedaanagrafica(); });
    aggiungicomandopagina(QString(), [this] { return registrazionescritture(); });
    aggiungicomandopagina(QStringLiteral("Estratto Conto"), [this] { return estrattoconto(); });
    aggiungicomandopagina(QStringLiteral("Nuovo Cliente"), [this] {
        if (otavrin && otavrin->qualecont <= 1) {
            importadapondra();
            return false;
        }
        nuovo(1);
        return cosafare == 1;
    });
    aggiungicomandopagina(QStringLiteral("Nuovo Fornitore"), [this] {
        nuovo(2);
        return cosafare == 2;
    });
    aggiungicomandopagina(QStringLiteral("Procedure Opzionali"), [this] { return procedureopzionali(); });
    aggiungicomandopagina(QStringLiteral("Esporta"), [this] {
        esporta();
        return false;
    });
    aggiungicomandopagina(QStringLiteral("Ricerche e Controlli"), [this] { return ricerchecontrolli(); });
    aggiungicomandopagina(QStringLiteral("Budget Clienti"), [] {
        if (formRegistrato(QStringLiteral("CLIBUDGE")))
            apriForm(QStringLiteral("CLIBUDGE"), {}, true);
        return false;
    });
    aggiungicomandopagina(QStringLiteral("Scheda contabile"), [this] { return skcontabile(2); });
    chiedipassword = [] { return CD_PASSW::chiedi(); };
    costruiscielenco(pagina(1));
    costruiscischeda(pagina(2));
    auto cursore = [this]() -> CursoreVista * { return cw_anagcf_ ? cw_anagcf_->cursore() : nullptr; };
    p3_ = new PaginaScrittura(cursore);
    p4_ = new PaginaEstratto(cursore);
    p5_ = new PaginaControlli;
    p6_ = new PaginaProcedure;
    p7_ = new PaginaBanca(cursore);
    int n = 3;
    for (QWidget *w : std::initializer_list<QWidget *>{p3_, p4_, p5_, p6_, p7_}) {
        auto *l = new QVBoxLayout(pagina(n++));
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(w);
    }
    p4_->schedacontabile = [this] { skcontabile(1); };
    p4_->periodo = [this] { return std::pair{data_da, data_a}; };
    p7_->torna = [this] {
        mostrapagina(2);
        impostacontrolli();
    };

    comando(QStringLiteral("Aiuti"))->setcaption(QStringLiteral("Apri"));
    comando(QStringLiteral("Aiuti"))->impostaClic([this] {
        const int r = griglia_->corrente();
        if (!lcaliasmask_ || r < 0 || r >= lcaliasmask_->righe()) {
            FaMyAlert(msg(QStringLiteral("msg_ricercasenzaesito")));
            return;
        }
        aprianag(int(lcaliasmask_->intero(r, lcaliasmask_->indiceColonna(QStringLiteral("codclifo")))), naturaelenco());
    });
    comando(QStringLiteral("Precedente"))->impostaClic([this] { aprialtrask(-1); });
    comando(QStringLiteral("Successivo"))->impostaClic([this] { aprialtrask(1); });
    comando(QStringLiteral("Registra"))->impostaClic([this] { registrasoggetto(); });
    comando(QStringLiteral("Elimina"))->impostaClic([this] { eliminasoggetto(); });
    // Enter belongs to the focused box (the search fields search on it), never to a button.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    resize(900, 620);
}

ANAGFORN::~ANAGFORN() = default;

// ---- building

void ANAGFORN::costruiscielenco(QWidget *p)
{
    auto *g = new QGridLayout(p);
    cercadenom_ = casella(p, QStringLiteral("TE1"));
    cercapiva_ = casella(p, QStringLiteral("TE2"), 11);
    cercacodice_ = casella(p, QStringLiteral("TE3"), 9);
    cercacodfisc_ = casella(p, QStringLiteral("TE4"));
    cercacodfisc_->setMaxLength(16);
    const struct {
        const char *nome;
        const char *caption;
        textedit_base *box;
    } campi[] = {{"lbl_TE1", "Denom.:", cercadenom_},
                 {"lbl_TE2", "P.IVA:", cercapiva_},
                 {"lbl_TE3", "Codice anag.:", cercacodice_},
                 {"lbl_TE4", "C.Fisc.le:", cercacodfisc_}};
    int r = 0;
    for (const auto &c : campi) {
        g->addWidget(etichetta(p, QString::fromLatin1(c.nome), QString::fromUtf8(c.caption)), r, 0);
        g->addWidget(c.box, r++, 1);
    }
    for (textedit_base *t : {cercadenom_, cercapiva_, cercacodfisc_})
        connect(t, &QLineEdit::returnPressed, this, [this] { caricaelenco(1); });
    connect(cercacodice_, &QLineEdit::textChanged, this, [this](const QString &t) { codiceclifo = t.trimmed().toInt(); });
    natura1_ = new optgroup_base(p);
    natura1_->setObjectName(QStringLiteral("OG1"));
    natura1_->opzione(1)->setText(QStringLiteral("Clienti"));
    natura1_->opzione(2)->setText(QStringLiteral("Fornitori"));
    ordine_ = new optgroup_base(p);
    ordine_->setObjectName(QStringLiteral("OG2"));
    ordine_->opzione(1)->setText(QStringLiteral("Ordine alfabetico"));
    ordine_->opzione(2)->setText(QStringLiteral("Ordine numerico"));
    ordine_->impostavalore(1);
    auto *cerca = bottone(p, QStringLiteral("C2"), QStringLiteral("Cerca"));
    connect(cerca, &QPushButton::clicked, this, &ANAGFORN::cerca);
    g->addWidget(natura1_, 0, 2, 2, 1);
    g->addWidget(ordine_, 2, 2, 2, 1);
    g->addWidget(cerca, 0, 3);
    g->addWidget(etichetta(p, QStringLiteral("L_nb1"), QStringLiteral("N.B. I criteri di ricerca sono alternativi")),
                 r++, 0, 1, 4);
    g->addWidget(etichetta(p, QStringLiteral("L_nb2"),
                           QStringLiteral("N.B. I dipendenti vanno ev. registrati tra i fornitori")),
                 r++, 0, 1, 4);
    griglia_ = new GrigliaRisultato(p);
    griglia_->setObjectName(QStringLiteral("Grid1"));
    griglia_->impostaColonne({GrigliaRisultato::campo(QStringLiteral("Denominazione"), QStringLiteral("denom")),
                              GrigliaRisultato::campo(QStringLiteral("Codice"), QStringLiteral("codclifo"))});
    griglia_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    g->addWidget(griglia_, r, 0, 1, 4);
    g->setRowStretch(r, 1);
    auto codiceriga = [this](int riga) {
        return lcaliasmask_ && riga >= 0 && riga < lcaliasmask_->righe()
                   ? int(lcaliasmask_->intero(riga, lcaliasmask_->indiceColonna(QStringLiteral("codclifo"))))
                   : 0;
    };
    connect(griglia_, &QTableWidget::cellClicked, this, [this, codiceriga](int riga) { codanag = codiceriga(riga); });
    connect(griglia_, &QTableWidget::cellDoubleClicked, this, [this, codiceriga](int riga) {
        const int codice = codiceriga(riga);
        if (codice <= 0)
            return;
        codanag = codice;
        aprianag(codice, naturaelenco());
    });
}

textedit_base *ANAGFORN::casellalegata(QWidget *p, const char *nome, const char *campo, int larghezza, bool maiuscolo)
{
    auto *t = casella(p, QString::fromLatin1(nome));
    t->setMaxLength(larghezza);
    lega(t, QString::fromLatin1(campo), Tipo::Testo, maiuscolo);
    return t;
}

void ANAGFORN::costruiscischeda(QWidget *p)
{
    auto *g = new QGridLayout(p);
    auto riga = [&](int r, int c, const char *nome, const char *caption, QWidget *w, int span = 1) {
        g->addWidget(etichetta(p, QStringLiteral("lbl_") + QLatin1String(nome), QString::fromUtf8(caption)), r, c);
        g->addWidget(w, r, c + 1, 1, span);
    };
    auto *tipo = new combo_base(p);
    tipo->setObjectName(QStringLiteral("CB1"));
    for (const QVariantList &v : arraytipoanag)
        tipo->addItem(v.value(0).toString(), v.value(1).toString());
    lega(tipo, QStringLiteral("tipoclifo"), Tipo::Combo);
    tipo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    tipo->setMinimumContentsLength(6);
    riga(0, 0, "CB1", "Tipo:", tipo);
    natura2_ = new optgroup_base(p);
    natura2_->setObjectName(QStringLiteral("OG1"));
    natura2_->opzione(1)->setText(QStringLiteral("Cliente"));
    natura2_->opzione(2)->setText(QStringLiteral("Fornitore"));
    g->addWidget(natura2_, 0, 2, 1, 2);
    codclifo_ = casella(p, QStringLiteral("TE16"));
    codclifo_->setReadOnly(true);
    codclifo_->setEnabled(false);
    g->addWidget(etichetta(p, QStringLiteral("lbl_TE16"), QStringLiteral("Codice Anagrafico:")), 0, 4, 1, 2);
    g->addWidget(codclifo_, 0, 6);

    auto *denom = new editbox_base(p);
    denom->setObjectName(QStringLiteral("TE2"));
    denom->setMaximumHeight(48);
    lega(denom, QStringLiteral("denom"), Tipo::Memo);
    riga(1, 0, "TE2", "Denominazione:", denom, 6);
    riga(2, 0, "TE31", "Cognome:", casellalegata(p, "TE31", "cognome", 50, true), 2);
    riga(2, 3, "TE32", "Nome:", casellalegata(p, "TE32", "nome", 30, true), 3);
    riga(3, 0, "TE4", "Indirizzo:", casellalegata(p, "TE4", "indir", 50), 4);
    riga(3, 5, "TE33", "N°:", casellalegata(p, "TE33", "ncivico", 7));
    riga(4, 0, "TE5", "Città:", casellalegata(p, "TE5", "citta", 40), 2);
    auto *bl1 = bottone(p, QStringLiteral("BL1"), QStringLiteral("..."));
    connect(bl1, &QPushButton::clicked, this, &ANAGFORN::sceglicomune);
    g->addWidget(bl1, 4, 3);
    auto *cap = casella(p, QStringLiteral("TE6"), 5);
    lega(cap, QStringLiteral("cap"), Tipo::Testo);
    riga(4, 4, "TE6", "CAP:", cap);
    riga(5, 0, "TE7", "Prov.:", casellalegata(p, "TE7", "prov", 2, true));
    riga(5, 2, "TE8", "Naz.:", casellalegata(p, "TE8", "naz", 25, true));
    auto *regione = new combo_base(p);
    regione->setObjectName(QStringLiteral("CB3"));
    for (const QVariantList &v : arrayregioni)
        regione->addItem(v.value(0).toString(), v.value(1).toString());
    lega(regione, QStringLiteral("provanag"), Tipo::Combo);
    riga(5, 4, "CB3", "Reg.:", regione, 2);

    codfisc_ = casellalegata(p, "TE9", "codfisc", 16, true);
    partiva_ = casellalegata(p, "TE10", "partiva", 11);
    // The eleven digits whole, whatever the width the grid's column would give.
    partiva_->setMinimumWidth(partiva_->fontMetrics().horizontalAdvance(QString(11, QLatin1Char('0'))) + 16);
    riga(6, 0, "TE9", "Cod.Fiscale:", codfisc_, 2);
    riga(6, 3, "TE10", "P.IVA:", partiva_);
    auto *c2 = bottone(p, QStringLiteral("C2"), QStringLiteral("CF"));
    c2->setToolTip(QStringLiteral("Verifica del Codice Fiscale"));
    connect(c2, &QPushButton::clicked, this, &ANAGFORN::apriCF);
    g->addWidget(c2, 6, 5);
    auto *c1 = bottone(p, QStringLiteral("C1"), QStringLiteral("Controllo dei codici fiscali"));
    connect(c1, &QPushButton::clicked, this, &ANAGFORN::controllacodici);
    g->addWidget(c1, 13, 0, 1, 2);

    auto *tel = new editbox_base(p);
    tel->setObjectName(QStringLiteral("E1"));
    tel->setMaximumHeight(40);
    lega(tel, QStringLiteral("tel"), Tipo::Memo);
    riga(7, 0, "E1", "Telefono:", tel, 2);
    riga(7, 3, "TE12", "Fax:", casellalegata(p, "TE12", "fax", 15));
    riga(8, 0, "TE13", "E-Mail:", casellalegata(p, "TE13", "email", 70), 4);

    datanasc_ = casella(p, QStringLiteral("TE14"));
    datanasc_->impostaTipo(textedit_base::Tipo::Data);
    lega(datanasc_, QStringLiteral("datanasc"), Tipo::Data);
    riga(9, 0, "TE14", "Data e luogo di nascita:", datanasc_);
    g->addWidget(casellalegata(p, "TE15", "luogonasc", 40, true), 9, 2, 1, 2);
    provnasc_ = casella(p, QStringLiteral("TE35"));
    provnasc_->setMaxLength(2);
    lega(provnasc_, QString(), Tipo::Filler, true);
    naznasc_ = casella(p, QStringLiteral("TE36"));
    naznasc_->setMaxLength(3);
    lega(naznasc_, QString(), Tipo::Filler, true);
    riga(9, 4, "TE35", "Prov.", provnasc_);
    riga(10, 4, "TE36", "Naz.", naznasc_);
    codestero_ = casella(p, QStringLiteral("TE40"), 3);
    lega(codestero_, QString(), Tipo::Filler);
    riga(10, 0, "TE40", "Naz. Estero:  Codice", codestero_);
    riga(10, 2, "T34", "Sesso:", casellalegata(p, "T34", "sesso", 2, true));

    ck770_ = spunta(p, QStringLiteral("CK1"), QStringLiteral("M 770  In ogni caso"));
    lega(ck770_, QStringLiteral("ck770"), Tipo::Spunta);
    g->addWidget(ck770_, 11, 0, 1, 2);
    escluso_ = spunta(p, QStringLiteral("CK2"), QStringLiteral("Soggetto ESCLUSO dall'elenco Clienti Fornitori"));
    lega(escluso_, QString(), Tipo::Filler);
    g->addWidget(escluso_, 11, 2, 1, 5);
    auto *c4 = bottone(p, QStringLiteral("C4"), QStringLiteral("Dati Bancari  -  Altri dati"));
    connect(c4, &QPushButton::clicked, this, &ANAGFORN::datibancari);
    g->addWidget(c4, 12, 0, 1, 2);
    auto *image1 = bottone(p, QStringLiteral("Image1"), QStringLiteral("@"));
    image1->setToolTip(indirizzoVIES.toString());
    connect(image1, &QPushButton::clicked, this, &ANAGFORN::apriVIES);
    g->addWidget(image1, 12, 2);
    // The buttons of one or two signs take no more room than their caption: the card fits the
    // window without a horizontal scrollbar.
    for (QPushButton *b : {static_cast<QPushButton *>(bl1), static_cast<QPushButton *>(c2), static_cast<QPushButton *>(image1)})
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 24);
    g->addWidget(etichetta(p, QStringLiteral("L_vies"), QStringLiteral("Verifica della Partita IVA (VIES)")), 12, 3, 1, 4);
    g->setRowStretch(14, 1);
}

void ANAGFORN::lega(QWidget *controllo, const QString &campo, Tipo tipo, bool maiuscolo)
{
    legami_.append({controllo, campo, tipo, maiuscolo});
    const int i = int(legami_.size()) - 1;
    auto cambiato = [this, i] { scrivi(legami_[i]); };
    if (auto *t = qobject_cast<QLineEdit *>(controllo)) {
        limitaColonna(t, QStringLiteral("anagcf"), campo);
        if (maiuscolo)
            maiuscole(t);
        // The handler reads the box's text as it stands once the capitals are made.
        connect(t, &QLineEdit::textChanged, this, cambiato);
    } else if (auto *e = qobject_cast<QPlainTextEdit *>(controllo)) {
        connect(e, &QPlainTextEdit::textChanged, this, cambiato);
    } else if (auto *c = qobject_cast<QComboBox *>(controllo)) {
        connect(c, &QComboBox::currentIndexChanged, this, cambiato);
    } else if (auto *k = qobject_cast<QCheckBox *>(controllo)) {
        connect(k, &QCheckBox::toggled, this, cambiato);
    }
}

QVariant ANAGFORN::campo(const QString &nome) const
{
    CursoreVista *c = cw_anagcf_ ? cw_anagcf_->cursore() : nullptr;
    return c && !c->eof() ? c->valore(nome) : QVariant();
}

void ANAGFORN::scrivi(const Legame &l)
{
    CursoreVista *c = cw_anagcf_ ? cw_anagcf_->cursore() : nullptr;
    if (riempiendo_ || !c || c->eof())
        return;
    switch (l.tipo) {
    case Tipo::Testo:
    case Tipo::Memo:
        c->imposta(l.campo, testoDi(l.controllo));
        break;
    case Tipo::Data:
        c->imposta(l.campo, QDate::fromString(testoDi(l.controllo).trimmed(), QStringLiteral("dd-MM-yyyy")));
        break;
    case Tipo::Combo:
        c->imposta(l.campo, static_cast<QComboBox *>(l.controllo)->currentData().toString());
        break;
    case Tipo::Spunta:
        c->imposta(l.campo, static_cast<QCheckBox *>(l.controllo)->isChecked() ? 1 : 0);
        break;
    case Tipo::Filler:
        scrivifiller();
        break;
    }
}

void ANAGFORN::scrivifiller()
{
    CursoreVista *c = cw_anagcf_ ? cw_anagcf_->cursore() : nullptr;
    if (riempiendo_ || !c || c->eof())
        return;
    no_elcliforn = escluso_->isChecked() ? QStringLiteral("X") : QStringLiteral(" ");
    const QString filler =
        impaccafiller({provnasc_->text(), naznasc_->text(), escluso_->isChecked(), codestero_->text()});
    // The stored text keeps no trailing blanks: an unchanged card compares equal.
    static const QRegularExpression finali(QStringLiteral("\\s+$"));
    if (c->valore(QStringLiteral("filler")).toString().remove(finali) != QString(filler).remove(finali))
        c->imposta(QStringLiteral("filler"), filler);
}

void ANAGFORN::impostacontrolli()
{
    CursoreVista *c = cw_anagcf_ ? cw_anagcf_->cursore() : nullptr;
    const bool riga = c && !c->eof();
    riempiendo_ = true;
    for (const Legame &l : legami_) {
        const QVariant v = riga && !l.campo.isEmpty() ? c->valore(l.campo) : QVariant();
        switch (l.tipo) {
        case Tipo::Testo:
            static_cast<QLineEdit *>(l.controllo)->setText(v.toString());
            break;
        case Tipo::Memo:
            static_cast<QPlainTextEdit *>(l.controllo)->setPlainText(v.toString());
            break;
        case Tipo::Data:
            static_cast<QLineEdit *>(l.controllo)->setText(formatoData(v.toDate()));
            break;
        case Tipo::Combo: {
            auto *cb = static_cast<QComboBox *>(l.controllo);
            cb->setCurrentIndex(cb->findData(v.toString().trimmed()));
            break;
        }
        case Tipo::Spunta:
            static_cast<QCheckBox *>(l.controllo)->setChecked(v.toInt() == 1);
            break;
        case Tipo::Filler:
            break;
        }
    }
    const DatiFiller f = spacchettafiller(riga ? c->valore(QStringLiteral("filler")).toString() : QString());
    provnasc_->setText(f.provnasc);
    naznasc_->setText(f.naznasc);
    escluso_->setChecked(f.escluso);
    codestero_->setText(f.codestero);
    no_elcliforn = f.escluso ? QStringLiteral("X") : QStringLiteral(" ");
    codclifo_->setText(riga ? QString::number(c->valore(QStringLiteral("codclifo")).toInt()) : QString());
    natura2_->impostavalore(riga ? c->valore(QStringLiteral("natclifo")).toInt() : 0);
    riempiendo_ = false;
}

// ---- the record protocol

bool ANAGFORN::cursoresalva()
{
    scrivifiller();
    if (!salvasoggetto(*cw_anagcf_->sc()))
        return false;
    cosafare = 0;
    return true;
}

void ANAGFORN::cursoreripristina()
{
    cw_anagcf_->sc()->restorerecord();
    impostacontrolli();
}

bool ANAGFORN::cursorecambiato() const { return cw_anagcf_ && cw_anagcf_->sc()->datachanged(); }

// ---- opening

bool ANAGFORN::Init()
{
    if (natura_ != 1 && natura_ != 2) {
        natura_ = 2;
        qualeanag_ = 0;
    }
    if (!form_base_tabs::Init())
        return false;
    no_elcliforn = QStringLiteral(" ");
    for (const char *c : {"Elimina", "Precedente", "Successivo", "Registra", "LC2", "LC4", "LC11"})
        mostra(QString::fromLatin1(c), false);
    swprocopt = false;
    mostra(QStringLiteral("LC7"), odatigen && procedureofferte(odatigen->partiva));
    data_da = odatigen ? odatigen->esercinit : QDate();
    data_a = odatigen ? odatigen->esercend : QDate();
    comando(QStringLiteral("Aiuti"))->setEnabled(true);
    comando(QStringLiteral("Aiuti"))->show();
    cosafare = 0;
    const int anno = odatigen ? odatigen->esercur : 0;
    L2->setText(anno == 0 ? QString() : QStringLiteral("Eserc. ") + QString::number(anno));
    cw_anagcf_ = std::make_unique<VistaConCursore>(QStringLiteral("W_ANAGCF"), QStringLiteral("sc_anagcf"));
    if (!cw_anagcf_->valido()) {
        cw_anagcf_.reset();
        return false;
    }
    nessunariga();
    natura1_->impostavalore(natura_ == 1 ? 1 : 2);
    const int qualecont = otavrin ? otavrin->qualecont : 2;
    label_cmd *lc5 = findChild<label_cmd *>(QStringLiteral("LC5"));
    lc5->setcaption(qualecont > 1 ? QStringLiteral("Nuovo Cliente") : QStringLiteral("Importa da Pondra"));
    cercadenom_->setFocus();
    mostrapagina(1);
    L1->setText(QStringLiteral("Archivio Anagrafico Clienti/Fornitori"));
    if (qualeanag_ > 0)
        aprianag(qualeanag_, natura_);
    else
        elenco();
    apripagina3 = false;
    const struct {
        int flag;
        int natura;
    } avvii[] = {{13, 2}, {3, 2}, {14, 1}, {15, 1}};
    for (const auto &a : avvii) {
        if (!arraybutfondo[size_t(a.flag - 1)])
            continue;
        arraybutfondo[size_t(a.flag - 1)] = false;
        natura1_->impostavalore(a.natura);
        apripagina3 = a.flag == 3 || a.flag == 15;
        if (qualeanag_ <= 0)
            caricaelenco(2);
    }
    return true;
}

QVariant ANAGFORN::Unload() const
{
    if (!isModal())
        return {};
    return codanag > 0 ? codanag : 0;
}

// ---- helpers

void ANAGFORN::mostra(const QString &nome, bool si)
{
    label_cmd *l = nome.startsWith(QLatin1String("LC")) ? findChild<label_cmd *>(nome) : comando(nome);
    if (!l)
        return;
    l->setVisible(si);
    l->setEnabled(si);
}

void ANAGFORN::abilita(const QString &nome, bool si)
{
    label_cmd *l = nome.startsWith(QLatin1String("LC")) ? findChild<label_cmd *>(nome) : comando(nome);
    if (l)
        l->setEnabled(si);
}

void ANAGFORN::indica(const QString &comando)
{
    if (label_cmd *l = findChild<label_cmd *>(comando))
        Qualepag->setstringa(l->text());
}

void ANAGFORN::mostrapagina(int n)
{
    // The page frame takes the size of the page shown, not of the widest page.
    for (int i = 1; i <= Pageframe1->count(); ++i)
        pagina(i)->setSizePolicy(i == n ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                 i == n ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    Pageframe1->setCurrentIndex(n - 1);
    Pageframe1->updateGeometry();
}

int ANAGFORN::paginacorrente() const { return Pageframe1->currentIndex() + 1; }

int ANAGFORN::naturaelenco() const { return natura1_->valore() == 1 ? 1 : 2; }

bool ANAGFORN::card() const { return L2->text().startsWith(QLatin1String("Cod")) || cosafare > 0; }

void ANAGFORN::nessunariga()
{
    auto *sc = cw_anagcf_->come<sc_anagcf>();
    sc->restorerecord();
    sc->leggirecord(0, -1, -1);
    impostacontrolli();
}

// Unsaved changes: the question; false when the user stays. After a Yes the changes go.
bool ANAGFORN::chiedisecambiato(const QString &messaggio)
{
    if (cursorecambiato() && !SeiSicuro(msg(messaggio)))
        return false;
    return true;
}

// ---- the list

void ANAGFORN::cerca()
{
    const bool vuoti = cercadenom_->text().isEmpty() && cercapiva_->text().isEmpty()
                       && cercacodice_->text().isEmpty() && cercacodfisc_->text().isEmpty();
    caricaelenco(vuoti && codiceclifo <= 0 ? 2 : 1);
}

void ANAGFORN::caricaelenco(int pulsante)
{
    RicercaAnagrafe r;
    r.natura = naturaelenco();
    r.alfabetico = ordine_->valore() != 2;
    r.tutto = pulsante == 2;
    if (pulsante == 2) {
        cercadenom_->clear();
        cercapiva_->clear();
        cercacodice_->clear();
        codiceclifo = 0;
    }
    r.denom = cercadenom_->text();
    r.partiva = cercapiva_->text();
    r.codice = codiceclifo;
    r.codfisc = cercacodfisc_->text();
    std::unique_ptr<Risultato> trovati = cercaanagrafe(r);
    if (!trovati) {
        IOErr();
        return;
    }
    lcaliasmask_ = std::move(trovati);
    griglia_->carica(*lcaliasmask_);
    anagtrovati = lcaliasmask_->righe();
    if (anagtrovati == 0) {
        FaMyAlert(msg(QStringLiteral("msg_ricercasenzaesito")));
        if (r.natura == 1 && pulsante == 2 && otavrin && otavrin->qualecont <= 1
            && SeiSicuro(QStringLiteral("Vuoi importare l'intero archivio clienti di PONDRA ?")))
            importaclienti(0, 1);
        return;
    }
    L2->setText(QStringLiteral("N° : ") + QString::number(anagtrovati));
    if (anagtrovati == 1)
        aprianag(int(lcaliasmask_->intero(0, lcaliasmask_->indiceColonna(QStringLiteral("codclifo")))), r.natura);
}

// ---- the card

bool ANAGFORN::aprianag(int codice, int natura)
{
    auto *sc = cw_anagcf_->come<sc_anagcf>();
    if (codice > 0) {
        sc->restorerecord();
        if (!sc->leggirecord(0, codice, natura)) {
            nessunariga();
            return false;
        }
    }
    if (codice <= 0 || sc->cursore()->eof()) {
        FaMyAlert(msg(QStringLiteral("msg_ricercasenzaesito")));
        return false;
    }
    cosafare = 0;
    for (const char *c : {"Precedente", "Successivo", "Registra", "Elimina", "LC2", "LC4"})
        mostra(QString::fromLatin1(c), true);
    mostra(QStringLiteral("Aiuti"), false);
    abilita(QStringLiteral("LC5"), false);
    abilita(QStringLiteral("LC6"), false);
    impostacontrolli();
    static const QStringList tipi{QStringLiteral("F"), QStringLiteral("G"), QStringLiteral("A"), QStringLiteral("P"),
                                  QStringLiteral("D")};
    if (!tipi.contains(campo(QStringLiteral("tipoclifo")).toString().trimmed()))
        FaMyAlert(QStringLiteral("Controlla e aggiorna il codice Tipo. Puoi attivare la compattazione dei codici dalla "
                                 "pagina Ricerche e controlli."));
    L1->setText(campo(QStringLiteral("denom")).toString());
    L2->setText(QStringLiteral("Cod. : ") + QString::number(codice));
    findChild<label_cmd *>(QStringLiteral("LC3"))->setcaption(QStringLiteral("Registrazione scritture"));
    const bool fornitore = natura == 2;
    ck770_->setVisible(fornitore);
    ck770_->setEnabled(fornitore);
    natura2_->setEnabled(false);
    p3_->prepara();
    p4_->prepara();
    mostrapagina(1);  // so that the card's command always acts
    schedaanagrafica();
    indica(QStringLiteral("LC2"));
    if (apripagina3 && registrazionescritture())
        indica(QStringLiteral("LC3"));
    return true;
}

bool ANAGFORN::schedaanagrafica()
{
    if (paginacorrente() == 2 || !card())
        return false;
    mostrapagina(2);
    abilita(QStringLiteral("LC8"), false);
    for (const char *c : {"LC9", "LC7", "LC5", "LC6", "LC10"})
        findChild<label_cmd *>(QString::fromLatin1(c))->hide();
    mostra(QStringLiteral("LC11"), true);
    return true;
}

bool ANAGFORN::elenco()
{
    if (paginacorrente() == 1)
        return false;
    const bool cambiato = cursorecambiato();
    if (cambiato && !SeiSicuro(msg(QStringLiteral("msg_perdimodifiche"))))
        return false;
    natura2_->setEnabled(true);
    cosafare = 0;
    if (cambiato)
        nessunariga();
    findChild<label_cmd *>(QStringLiteral("LC3"))->setcaption(QString());
    mostrapagina(1);
    L1->setText(QStringLiteral("Archivio Anagrafico Clienti/Fornitori"));
    L2->setText(QStringLiteral("N° : ") + QString::number(anagtrovati));
    for (const char *c : {"Elimina", "Precedente", "Successivo", "Registra", "LC4", "LC2", "LC11"})
        mostra(QString::fromLatin1(c), false);
    mostra(QStringLiteral("Aiuti"), true);
    abilita(QStringLiteral("LC8"), true);
    for (const char *c : {"LC9", "LC5", "LC6", "LC10"})
        findChild<label_cmd *>(QString::fromLatin1(c))->show();
    abilita(QStringLiteral("LC5"), true);
    abilita(QStringLiteral("LC6"), true);
    mostra(QStringLiteral("LC7"), swprocopt);
    cercadenom_->clear();
    cercapiva_->clear();
    cercacodice_->clear();
    cercacodfisc_->clear();
    codiceclifo = 0;
    return true;
}

// ---- the family's address book

void ANAGFORN::importadapondra()
{
    if (!chiedisecambiato(QStringLiteral("msg_perdimodifiche")))
        return;
    for (const char *c : {"LC8", "LC9", "LC7"})
        abilita(QString::fromLatin1(c), false);
    findChild<label_cmd *>(QStringLiteral("LC11"))->hide();
    const int risposta = apriclie ? apriclie(naturaelenco()) : 0;
    if (risposta == 0)
        return;
    const int natura = risposta < 0 ? 2 : 1;
    const int numero = std::abs(risposta);
    const std::optional<bool> presente = soggettopresente(natura, numero);
    if (!presente) {
        IOErr();
        return;
    }
    if (*presente) {
        FaMyAlert(QStringLiteral("Il codice comunicato risulta già caricato."));
        return;
    }
    importaclienti(numero, natura);
}

void ANAGFORN::importaclienti(int numero, int natura)
{
    const int qualecont = otavrin ? otavrin->qualecont : 2;
    if (qualecont > 1)
        return;
    auto *sc = cw_anagcf_->come<sc_anagcf>();
    const RisultatoImportazione esito = ::tavrin::importaclienti(*sc, numero, natura, qualecont);
    nessunariga();
    if (esito.esito != EsitoImportazione::Eseguita)
        return;
    caricaelenco(2);
}

void ANAGFORN::aggiornaskclienti(int numero)
{
    const int qualecont = otavrin ? otavrin->qualecont : 2;
    if (qualecont > 1)
        return;
    ::tavrin::aggiornaskclienti(cw_anagcf_->come<sc_anagcf>(), numero, qualecont);
    nessunariga();
}

void ANAGFORN::sceglicomune()
{
    const QVariantMap riga = aprienti ? aprienti(campo(QStringLiteral("citta")).toString()) : QVariantMap();
    CursoreVista *c = cw_anagcf_ ? cw_anagcf_->cursore() : nullptr;
    if (riga.isEmpty() || !c || c->eof())
        return;
    c->imposta(QStringLiteral("citta"), riga.value(QStringLiteral("nome")).toString().trimmed());
    c->imposta(QStringLiteral("cap"), riga.value(QStringLiteral("cap")).toString().trimmed());
    c->imposta(QStringLiteral("prov"), riga.value(QStringLiteral("prov")).toString());
    impostacontrolli();
}

void ANAGFORN::aprialtrask(int direzione)
{
    const bool cambiato = cursorecambiato();
    if (cambiato && !SeiSicuro(msg(QStringLiteral("msg_perdimodifiche"))))
        return;
    cosafare = 0;
    if (cambiato)
        nessunariga();
    const int righe = lcaliasmask_ ? lcaliasmask_->righe() : 0;
    if (righe <= 1)
        return;
    const int r = std::max(griglia_->corrente(), 0);
    if ((direzione > 0 && r >= righe - 1) || (direzione < 0 && r <= 0)) {
        if (elenco())
            indica(QStringLiteral("LC1"));
        return;
    }
    griglia_->vai(r + direzione);
    aprianag(int(lcaliasmask_->intero(r + direzione, lcaliasmask_->indiceColonna(QStringLiteral("codclifo")))),
             naturaelenco());
}

void ANAGFORN::nuovo(int natura)
{
    if (!chiedisecambiato(natura == 2 ? QStringLiteral("msg_ignoramodif") : QStringLiteral("msg_perdimodifiche")))
        return;
    if (natura == 1)
        abilita(QStringLiteral("LC8"), false);
    abilita(QStringLiteral("LC9"), false);
    abilita(QStringLiteral("LC7"), false);
    mostra(QStringLiteral("LC11"), false);
    cosafare = natura;
    auto *sc = cw_anagcf_->come<sc_anagcf>();
    sc->restorerecord();
    sc->leggirecord(0, -1, -1);
    sc->nuovorecord({natura});
    sc->cursore()->imposta(QStringLiteral("valsitprec"), valutaesercizio());
    impostacontrolli();
    natura2_->setEnabled(false);
    L1->setText(natura == 2 ? QStringLiteral("Nuovo Fornitore") : QStringLiteral("Nuovo Cliente"));
    schedaanagrafica();
    for (const char *c : {"Elimina", "Precedente", "Successivo", "Aiuti", "LC2", "LC4"})
        mostra(QString::fromLatin1(c), false);
    mostra(QStringLiteral("Registra"), true);
    for (const char *c : {"LC5", "LC6", "LC8"})
        abilita(QString::fromLatin1(c), false);
    ck770_->setVisible(natura == 2);
    ck770_->setEnabled(natura == 2);
}

void ANAGFORN::registrasoggetto()
{
    if (!card() || cw_anagcf_->cursore()->eof())
        return;
    // A save that failed keeps the card open with what was typed.
    if (!save())
        return;
    if (elenco())
        indica(QStringLiteral("LC1"));
}

void ANAGFORN::eliminasoggetto()
{
    if (cosafare > 0 || !card() || cw_anagcf_->cursore()->eof())
        return;
    const int natura = campo(QStringLiteral("natclifo")).toInt();
    if (!SeiSicuro(QStringLiteral("Eliminazione di un ") + (natura == 2 ? QStringLiteral(" Fornitore.")
                                                                         : QStringLiteral(" Cliente."))
                   + QStringLiteral(" Procedi?")))
        return;
    int partite = 0;
    switch (::tavrin::eliminasoggetto(*cw_anagcf_->sc(), partite)) {
    case EsitoEliminazione::HaPartite:
        FaMyAlert(QStringLiteral("Esistono ") + QString::number(partite)
                  + QStringLiteral(" partite riferite alla scheda: la scheda non può essere eliminata."));
        return;
    case EsitoEliminazione::Errore:
        impostacontrolli();
        return;
    case EsitoEliminazione::Eliminato:
        break;
    }
    modificato = false;
    // The card is gone: back to the list, which shows the party until it is loaded again.
    L2->setText(QString());
    nessunariga();
    if (elenco())
        indica(QStringLiteral("LC1"));
}

void ANAGFORN::controllacodici()
{
    CursoreVista *c = cw_anagcf_->cursore();
    if (c->eof() || !ocodfiscali)
        return;
    WaitStart(QStringLiteral("Controllo dei codici."));
    const QString codfisc = campo(QStringLiteral("codfisc")).toString().trimmed();
    const QString partiva = campo(QStringLiteral("partiva")).toString().trimmed();
    const QString tipo = campo(QStringLiteral("tipoclifo")).toString().trimmed();
    if (!codfisc.isEmpty() && codfisc.left(11) != partiva && tipo != QLatin1String("G")
        && !ocodfiscali->consistenza(codfisc))
        FaMyAlert(QStringLiteral("Codice Fiscale probabilmente invalido."));
    if (!partiva.isEmpty() && !ocodfiscali->checkpartiva(partiva, false))
        FaMyAlert(QStringLiteral("Partita IVA probabilmente invalida."));
    WaitEnd();
    WaitStart(QStringLiteral("Controllo dell'eventuale duplicazione dei codici."));
    CntlCodiciFisc(campo(QStringLiteral("anag_id")).toInt(), codfisc, partiva, campo(QStringLiteral("natclifo")).toInt());
    WaitEnd();
}

void ANAGFORN::apriCF()
{
    if (cw_anagcf_->cursore()->eof())
        return;
    const QString risposta =
        apricf({campo(QStringLiteral("nome")), campo(QStringLiteral("cognome")), campo(QStringLiteral("sesso")),
                campo(QStringLiteral("datanasc")), campo(QStringLiteral("luogonasc")), campo(QStringLiteral("codfisc")),
                campo(QStringLiteral("partiva")), campo(QStringLiteral("tipoclifo"))});
    if (!risposta.isEmpty())
        codfisc_->setText(risposta);
}

void ANAGFORN::apriVIES()
{
    // Only the fixed https address goes to the desktop's opener; nothing is run through a shell.
    if (indirizzoVIES.scheme() == QLatin1String("https") && apriindirizzo)
        apriindirizzo(indirizzoVIES);
}

bool ANAGFORN::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusOut && !riempiendo_ && lasciato(static_cast<QFocusEvent *>(e))) {
        if (o == codfisc_) {
            const QString codice = codfisc_->text().trimmed();
            bool numero = false;
            const qlonglong valore = codice.toLongLong(&numero);
            if (codice.size() == 11 && numero && valore != 0)
                partiva_->setText(codice);
        } else if (o == datanasc_) {
            const QDate d = QDate::fromString(datanasc_->text().trimmed(), QStringLiteral("dd-MM-yyyy"));
            if (d.isValid() && d.year() < 1900)
                FaMyAlert(QStringLiteral("Controllare l'anno indicato"));
        }
    }
    return form_base_tabs::eventFilter(o, e);
}

// ---- the pages of the party

bool ANAGFORN::skcontabile(int origine)
{
    if (!card() || !cw_anagcf_ || cw_anagcf_->cursore()->eof())
        return false;
    abilita(QStringLiteral("LC8"), false);
    const int natura = campo(QStringLiteral("natclifo")).toInt();
    const QString controllo = odatigen ? odatigen->impostazione(natura == 1 ? QStringLiteral("contocli")
                                                                            : QStringLiteral("contoforn"))
                                             .toString()
                                             .trimmed()
                                       : QString();
    const QString conto = origine == 1 ? p4_->conto() : controllo;
    const QString descr = GetSoloDescrconto(conto);
    if (descr.isEmpty()) {
        FaMyAlert(msg(QStringLiteral("msg_contoerrato")));
        return false;
    }
    const int codice = campo(QStringLiteral("codclifo")).toInt();
    const QString titolo = descr + (natura == 2 ? QStringLiteral(" - F. ") : QStringLiteral(" - C. "))
                           + QString::number(codice) + QStringLiteral(": ")
                           + campo(QStringLiteral("denom")).toString().left(50).trimmed();
    const int famiglia = natura == 1 && otavrin && otavrin->qualecont <= 1 ? campo(QStringLiteral("id_pondra")).toInt() : 0;
    // The carried balance belongs to the party's control account only.
    const bool riporto = origine != 1 || conto == controllo;
    const int tipo = origine == 1 ? p4_->anni() : 1;
    if (otavrin)
        otavrin->apriskconto({true, conto, titolo, valutaesercizio(), codice, natura, famiglia,
                              riporto ? campo(QStringLiteral("sitdebprec")).toDouble() : 0.0, tipo,
                              campo(QStringLiteral("valsitprec")).toInt()});
    return true;
}

bool ANAGFORN::registrazionescritture()
{
    if (cosafare > 0 || !card() || campo(QStringLiteral("codclifo")).toInt() <= 0)
        return false;
    mostrapagina(3);
    abilita(QStringLiteral("LC8"), false);
    mostra(QStringLiteral("LC11"), true);
    p3_->mostra();
    return true;
}

bool ANAGFORN::estrattoconto()
{
    abilita(QStringLiteral("LC8"), false);
    if (paginacorrente() == 4 || !card() || cw_anagcf_->cursore()->eof())
        return false;
    mostrapagina(4);
    p4_->mostra();
    return true;
}

bool ANAGFORN::ricerchecontrolli()
{
    if (paginacorrente() != 1)
        return false;
    mostra(QStringLiteral("LC11"), false);
    abilita(QStringLiteral("LC7"), false);
    p5_->prepara(naturaelenco(), data_da);
    mostrapagina(5);
    return true;
}

bool ANAGFORN::procedureopzionali()
{
    const QString digitata = chiedipassword ? chiedipassword() : QString();
    if (!passwordprocedure(digitata)) {
        swprocopt = false;
        FaMyAlert(QStringLiteral("Codice errato."));
        return false;
    }
    swprocopt = true;
    abilita(QStringLiteral("LC7"), false);
    mostra(QStringLiteral("LC11"), false);
    if (paginacorrente() != 1)
        return false;
    p6_->prepara(naturaelenco());
    mostrapagina(6);
    return true;
}

bool ANAGFORN::datibancari()
{
    if (paginacorrente() != 2 || !cw_anagcf_ || cw_anagcf_->cursore()->eof())
        return false;
    p7_->mostra();
    mostrapagina(7);
    return true;
}

// ---- prints and spreadsheet lists

namespace {

// Resets the print environment with the nature, lets the user choose a layout of the pattern
// and prints the rows; nothing when the choice is given up.
void stampaelenco(const Risultato &righe, const QString &pattern, int natura, int swreport2, const QString &titolo)
{
    if (!oreportenv)
        return;
    oreportenv->reset();
    oreportenv->swreport = natura;
    oreportenv->swreport2 = swreport2;
    oreportenv->titoloreport = titolo;
    QList<QStringList> lista;
    oreportenv->chiediqualereport(lista, pattern, QStringLiteral("PRNANAG"));
    if (oreportenv->param_reportnum < 1 || oreportenv->param_report.isEmpty())
        return;
    oreportenv->stampapredefinita(righe);
}

} // namespace

void ANAGFORN::stamp(int origine)
{
    const int natura = naturaelenco();
    switch (paginacorrente()) {
    case 1:
        if (origine == 0 && lcaliasmask_)
            stampaelenco(*lcaliasmask_, QStringLiteral("PRNANAG*"), natura, lcaliasmask_->righe(), QString());
        return;
    case 2: {
        if (origine != 0 || !cw_anagcf_)
            return;
        // The stored row: changes not saved yet are not printed.
        WaitStart(QStringLiteral("Fase di ricerca"));
        const auto riga = schedamemorizzata(campo(QStringLiteral("anag_id")).toInt());
        WaitEnd();
        if (!riga) {
            IOErr();
            return;
        }
        stampaelenco(*riga, QStringLiteral("PRNANAG2"), natura, 1, QString());
        return;
    }
    case 5: {
        const RichiestaControllo r = p5_->richiesta(natura);
        data_da = r.dal.isValid() ? r.dal : data_da;
        WaitStart(QStringLiteral("Fase di ricerca"));
        const ListaControllo c = controlloanagrafe(r);
        WaitEnd();
        if (c.esito == EsitoLista::Errore) {
            IOErr();
            return;
        }
        if (c.esito != EsitoLista::Pronto) {
            FaMyAlert(messaggiocontrollo(c.esito));
            return;
        }
        const bool doppi = r.opzione == 5 || r.opzione == 6;
        if (origine == 3) {
            // The duplicates export their six columns, in the groups' order.
            ::tavrin::esporta(*c.righe, naturaelenco() == 1 ? QStringLiteral("Elenco clienti") : QStringLiteral("Elenco fornitori"),
                    doppi ? QStringList()
                          : QStringList{QStringLiteral("codclifo"), QStringLiteral("tipoclifo"), QStringLiteral("denom"),
                                        QStringLiteral("indir"), QStringLiteral("citta"), QStringLiteral("cap"),
                                        QStringLiteral("prov"), QStringLiteral("codfisc"), QStringLiteral("partiva")});
            return;
        }
        stampaelenco(*c.righe, doppi ? QStringLiteral("PRNANAG") : QStringLiteral("PRNANAG*"), natura, 0, c.titolo);
        return;
    }
    default:
        return;
    }
}

void ANAGFORN::esporta()
{
    if (paginacorrente() == 5)
        stamp(3);
    else if (paginacorrente() == 1)
        esportaarchivio();
}

void ANAGFORN::esportaarchivio()
{
    RicercaAnagrafe r;
    r.natura = naturaelenco();
    r.tutto = true;
    r.alfabetico = ordine_->valore() != 2;
    WaitStart(QStringLiteral("Fase di completamento della ricerca"));
    const std::unique_ptr<Risultato> tutti = cercaanagrafe(r);
    WaitEnd();
    if (!tutti) {
        IOErr();
        return;
    }
    static const QStringList colonne{
        QStringLiteral("codclifo"),  QStringLiteral("tipoclifo"), QStringLiteral("denom"),   QStringLiteral("indir"),    QStringLiteral("citta"),
        QStringLiteral("cap"),       QStringLiteral("prov"),    QStringLiteral("codfisc"),  QStringLiteral("partiva"),
        QStringLiteral("fax"),       QStringLiteral("email"),   QStringLiteral("luogonasc"), QStringLiteral("datanasc"),
        QStringLiteral("provanag"),  QStringLiteral("banca"),   QStringLiteral("agenzia"),  QStringLiteral("cc"),
        QStringLiteral("abi"),       QStringLiteral("cab"),     QStringLiteral("cin"),      QStringLiteral("codpagto")};
    ::tavrin::esporta(*tutti, r.natura == 1 ? QStringLiteral("Anagrafica clienti") : QStringLiteral("Anagrafica fornitori"),
                      colonne);
}

} // namespace tavrin
