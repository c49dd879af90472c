/*
 * Builds and runs a dialog of three stacked pages: nine VAT codes beside a reference grid, then
 * the declarant as a company or as a natural person. The testata pointer picks the path: without
 * it, OK stores the codes and closes; with it, the first OK asks for confirmation and moves to the
 * declarant, and the second validates and stores both. Text boxes are registered in caselle_ under
 * their object names, and loading and saving find them by those names, so a renamed box must be
 * renamed everywhere. Init fills the grid and boxes, so it must come before the dialog is used.
 */
#include "fiscal/ui/cd_codni.h"
#include "frame/core/datigen.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/core/modellorisultato.h"
#include "frame/core/risultato.h"
#include "frame/ui/base.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "schema/core/codificheiva.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrin {

namespace {

// Returns the pointer with its own type, so a widget can be created and named in one expression,
// even in the constructor's initializer list.
template <class T> T *nominato(T *w, const QString &nome)
{
    w->setObjectName(nome);
    return w;
}

// The position is the link: entry i captions box civa(i + 1) and the i-th code that Init reads and
// conferma writes. Reordering the captions alone would put stored codes under the wrong article.
const char *const ARTICOLI[9] = {"Art. 8", "Art. 8 bis", "Art. 9", "Art 72", "Art. 40 c. 9", "Art. 41", "Art. 52", "Art. 36",
                                 "Art. 10"};

const char *const MSG_INACCETTABILI = "Dati anagrafici inaccettabili.";

// Without the global object the kind of accounting falls back to 1.
int qualecont() { return otavrin ? otavrin->qualecont : 1; }

} // namespace

CD_CODNI::CD_CODNI(Risultato &impostazioni, Risultato *testata, QWidget *parent)
    : chiededato(parent), impostazioni_(impostazioni), testata_(testata),
      pagine_(nominato(new QStackedWidget(corpo()), QStringLiteral("pagine")))
{
    setObjectName(QStringLiteral("CD_CODNI"));
    setWindowTitle(QStringLiteral("Comunicazione Codici IVA non imponibili/esenti"));
    // The order of insertion matters: the builders below take the pages by index, and mostrapagina
    // and pagina count on 1 being the codes, 2 the company and 3 the person.
    for (int n = 1; n <= 3; ++n) {
        auto *p = new QWidget(pagine_);
        p->setObjectName(QStringLiteral("pagina%1").arg(n));
        pagine_->addWidget(p);
    }
    costruiscicodici(pagine_->widget(0));
    costruiscisoggetto(pagine_->widget(1), false);
    costruiscisoggetto(pagine_->widget(2), true);
    auto *v = new QVBoxLayout(corpo());
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(pagine_);
    // Removes every connection from OK's click to this dialog before adding conferma; a handler
    // left in place would run as well and could close the dialog before the checks.
    disconnect(OK, &QPushButton::clicked, this, nullptr);
    connect(OK, &QPushButton::clicked, this, &CD_CODNI::conferma);
}

// The members are destroyed before the child widgets, so codiciiva_ would be gone while the grid's
// model still pointed at it. Detaching the result here closes that gap.
CD_CODNI::~CD_CODNI()
{
    if (modello_)
        modello_->impostaRisultato(nullptr);
}

void CD_CODNI::costruiscicodici(QWidget *p)
{
    auto *griglia = nominato(new QTableView(p), QStringLiteral("griglia"));
    // The model starts without a result; Init supplies it once the codes have been read.
    modello_ = new ModelloRisultato(nullptr, griglia);
    const char *const titoli[] = {"Cod.", "Descrizione", "% IVA", "% ind."};
    for (int k = 0; k < 4; ++k)
        modello_->impostaIntestazione(k, QString::fromUtf8(titoli[k]));
    griglia->setModel(modello_);
    griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    griglia->verticalHeader()->hide();
    griglia->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    griglia->setMinimumSize(380, 240);

    auto *codici = new QGridLayout;
    codici->addWidget(new label_base(QStringLiteral("Non imponibili:"), p), 0, 0, 1, 2);
    // Rows 1 to 7 the non-taxable articles, 8 the decree's, 10 the exempt one under its caption.
    for (int i = 0; i < 9; ++i) {
        const int r = i < 8 ? i + 1 : 10;
        auto *t = nominato(new textedit_base(p), QStringLiteral("civa%1").arg(i + 1));
        t->impostaLarghezzaCampo(2);
        t->setFixedWidth(48);
        caselle_.insert(t->objectName(), t);
        codici->addWidget(new label_base(QString::fromUtf8(ARTICOLI[i]), p), r, 0);
        codici->addWidget(t, r, 1, Qt::AlignLeft);
    }
    // Row 8 is that of box civa8, so this text completes its caption from the third column; row 9
    // is the caption that makes civa9 skip to row 10.
    codici->addWidget(new label_base(QStringLiteral(": DGL 41/95"), p), 8, 2);
    codici->addWidget(new label_base(QStringLiteral("Esenti:"), p), 9, 0, 1, 3);
    // The empty row 11 takes the spare height and keeps the boxes together at the top.
    codici->setRowStretch(11, 1);

    auto *avvisi = new label_base(
        QStringLiteral("Prima di creare il file controllare le partite IVA e i codici fiscali dei soggetti, e attribuire a "
                       "un soggetto in Rubrica le fatture importate con il codice automatico '99999'.\n"
                       "Sono esclusi dall'elenco i soggetti generici e quelli privi di codice fiscale, e le registrazioni "
                       "contrassegnate con i codici speciali AI, AF e FR."),
        p);
    avvisi->setObjectName(QStringLiteral("avvisi"));
    avvisi->setWordWrap(true);

    auto *sinistra = new QVBoxLayout;
    sinistra->addWidget(new label_base(QStringLiteral("(Pro memoria Codifica IVA)"), p));
    sinistra->addWidget(griglia, 1);
    auto *sopra = new QHBoxLayout;
    sopra->addLayout(sinistra, 1);
    sopra->addSpacing(12);
    sopra->addLayout(codici);
    auto *l = new QVBoxLayout(p);
    l->addLayout(sopra, 1);
    l->addWidget(avvisi);
}

// Called once for each declarant page. The suffix keeps apart the fields both pages have, such as
// codfisc_g and codfisc_f; fields found on one page only, such as denom or cognome, go without it.
void CD_CODNI::costruiscisoggetto(QWidget *p, bool fisica)
{
    const QString s = fisica ? QStringLiteral("_f") : QStringLiteral("_g");
    auto *g = new QGridLayout(p);
    int r = 0;
    auto *tipo = nominato(new optgroup_base(p), QStringLiteral("tipo") + s);
    tipo->opzione(1)->setText(QStringLiteral("Persona fisica"));
    tipo->opzione(2)->setText(QStringLiteral("Altro"));
    tipo->impostavalore(fisica ? 1 : 2);
    (fisica ? tipof_ : tipog_) = tipo;
    // A click on the other option moves to the other page.
    connect(tipo->opzione(fisica ? 2 : 1), &QRadioButton::clicked, this, [this, fisica] {
        // On the company page a click on "Persona fisica" shows page 3, sets that page's option to
        // 1, focuses cognome and puts the company page's own option back to 2, so each page keeps
        // showing its own kind. The other group is read at click time, because the person page
        // does not exist yet when the company page is built.
        mostrapagina(fisica ? 2 : 3);
        (fisica ? tipog_ : tipof_)->impostavalore(fisica ? 2 : 1);
        if (QWidget *w = casella(fisica ? QStringLiteral("denom") : QStringLiteral("cognome")))
            w->setFocus();
        (fisica ? tipof_ : tipog_)->impostavalore(fisica ? 1 : 2);
    });
    g->addWidget(tipo, r++, 0, 1, 2);
    // Adds one captioned box, registers it and moves r to the next row; r is captured by
    // reference, so calls and hand-placed widgets share the same row count.
    const auto riga = [&](const QString &nome, const QString &testo, int larghezza, bool conData = false) {
        auto *t = nominato(new textedit_base(p), nome);
        if (conData) {
            t->impostaTipo(textedit_base::Tipo::Data);
            t->setMaxLength(10);
            t->setPlaceholderText(QStringLiteral("gg-mm-aaaa"));
            larghezza = 10;
        } else {
            t->impostaLarghezzaCampo(larghezza);
        }
        // Room for larghezza capital Ws plus 16 pixels, held between 48 and 360. With a W of 10
        // pixels, 2 characters give 36 and become 48, 16 give 176, and 40 give 416 and become 360.
        t->setFixedWidth(std::min(360, std::max(48, t->fontMetrics().horizontalAdvance(QString(larghezza, QLatin1Char('W'))) + 16)));
        caselle_.insert(nome, t);
        auto *l = new label_base(testo, p);
        l->setWordWrap(true);
        g->addWidget(l, r, 0);
        g->addWidget(t, r++, 1, Qt::AlignLeft);
        return t;
    };
    if (fisica) {
        riga(QStringLiteral("cognome"), QStringLiteral("Cognome"), 26);
        riga(QStringLiteral("nomep"), QStringLiteral("Nome"), 25);
        // Exists on the person page alone, so sesso_ is used only where personafisica is true.
        sesso_ = nominato(new optgroup_base(p), QStringLiteral("sesso"));
        sesso_->opzione(1)->setText(QStringLiteral("M"));
        sesso_->opzione(2)->setText(QStringLiteral("F"));
        g->addWidget(new label_base(QStringLiteral("Sesso"), p), r, 0);
        g->addWidget(sesso_, r++, 1, Qt::AlignLeft);
        riga(QStringLiteral("data_nasc"), QStringLiteral("Data nascita"), 10, true);
        riga(QStringLiteral("comun_nasc"), QStringLiteral("Comune di nascita"), 40);
        riga(QStringLiteral("prov_nasc"), QStringLiteral("Provincia"), 2);
    } else {
        riga(QStringLiteral("denom"), QStringLiteral("Denominazione"), 70);
        riga(QStringLiteral("sede"), QStringLiteral("Sede legale (Comune)"), 40);
        riga(QStringLiteral("prov_sede"), QStringLiteral("Provincia"), 2);
    }
    riga(QStringLiteral("codfisc") + s, QStringLiteral("Codice fiscale"), 16);
    riga(QStringLiteral("partiva") + s, QStringLiteral("Partita IVA"), 11);
    riga(QStringLiteral("sobb_cf") + s, QStringLiteral("Codice fiscale del soggetto obbligato (se diverso dal contribuente)"), 16);
    auto *intermediario = new label_base(QStringLiteral("Presentazione tramite intermediario:"), p);
    QFont f = intermediario->font();
    f.setBold(true);
    intermediario->setFont(f);
    g->addWidget(intermediario, r++, 0, 1, 2);
    riga(QStringLiteral("inter_cf") + s, QStringLiteral("C.F. Intermediario"), 16);
    riga(QStringLiteral("inter_data") + s, QStringLiteral("Data Impegno"), 10, true);
    riga(QStringLiteral("inter_caf") + s, QStringLiteral("N. iscrizione al C.A.F"), 5);
    auto *predisposta = nominato(new check_base(p), QStringLiteral("predisposta") + s);
    predisposta->setText(QStringLiteral("Comunicazione predisposta dal contribuente"));
    (fisica ? predispostaf_ : predispostag_) = predisposta;
    g->addWidget(predisposta, r++, 0, 1, 2);
    g->setRowStretch(r, 1);
    g->setColumnStretch(1, 1);
    g->setColumnMinimumWidth(0, 260);
}

bool CD_CODNI::Init()
{
    if (!chiededato::Init())
        return false;
    // The family's codes for every linked kind of accounting.
    codiciiva_ = elencocodiciiva(tipoCollegato(qualecont()));
    // The model receives a bare pointer while codiciiva_ keeps ownership, which is why the
    // destructor has to detach it.
    modello_->impostaRisultato(codiciiva_.get());
    // Column 1, the description, takes the spare width; the count is checked first because a
    // result without columns has no section 1 to set.
    if (auto *griglia = findChild<QTableView *>(QStringLiteral("griglia")); griglia && modello_->columnCount() > 1)
        griglia->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    const QStringList codici = leggicodicinonimponibili(impostazioni_);
    // value(i) gives an empty string past the end of the list, so fewer than nine stored codes
    // leave the last boxes blank.
    for (int i = 0; i < 9; ++i)
        casella(QStringLiteral("civa%1").arg(i + 1))->setText(codici.value(i));
    // Only the path with a testata reaches the declarant. Both "predisposta" boxes start ticked,
    // and a stored declarant then overrides the one on its own page.
    if (testata_) {
        OK->setText(QStringLiteral("CREA FILE"));
        predispostag_->setChecked(true);
        predispostaf_->setChecked(true);
        bool presente = false;
        const DichiaranteElenco d = leggidichiarante(impostazioni_, presente);
        if (presente)
            mostradichiarante(d);
    } else {
        OK->setText(QStringLiteral("Stampa di controllo"));
    }
    mostrapagina(1);
    casella(QStringLiteral("civa1"))->setFocus();
    return true;
}

// Fills only the page that matches the stored kind; the boxes of the other keep what they had.
void CD_CODNI::mostradichiarante(const DichiaranteElenco &d)
{
    const QString s = d.personafisica ? QStringLiteral("_f") : QStringLiteral("_g");
    if (d.personafisica) {
        casella(QStringLiteral("cognome"))->setText(d.cognome);
        casella(QStringLiteral("nomep"))->setText(d.nome);
        // Any value other than "M" selects the second option, F.
        sesso_->impostavalore(d.sesso == QLatin1String("M") ? 1 : 2);
        casella(QStringLiteral("data_nasc"))->setText(formatoData(d.data_nasc));
        casella(QStringLiteral("comun_nasc"))->setText(d.comun_nasc);
        casella(QStringLiteral("prov_nasc"))->setText(d.prov_nasc);
    } else {
        casella(QStringLiteral("denom"))->setText(d.denom);
        casella(QStringLiteral("sede"))->setText(d.sede);
        casella(QStringLiteral("prov_sede"))->setText(d.prov_sede);
    }
    casella(QStringLiteral("codfisc") + s)->setText(d.codfisc);
    casella(QStringLiteral("partiva") + s)->setText(d.partiva);
    casella(QStringLiteral("sobb_cf") + s)->setText(d.sobb_cf);
    casella(QStringLiteral("inter_cf") + s)->setText(d.inter_cf);
    casella(QStringLiteral("inter_data") + s)->setText(formatoData(d.inter_data));
    casella(QStringLiteral("inter_caf") + s)->setText(d.inter_caf);
    (d.personafisica ? predispostaf_ : predispostag_)->setChecked(d.predisposta);
}

// The page on show, not the option groups, decides the kind of declarant. Text typed on the other
// page is left out, and its fields stay at their defaults in the returned value.
DichiaranteElenco CD_CODNI::raccogli() const
{
    DichiaranteElenco d;
    d.personafisica = pagina() == 3;
    const QString s = d.personafisica ? QStringLiteral("_f") : QStringLiteral("_g");
    const auto t = [this](const QString &nome) { return casella(nome)->text().trimmed(); };
    if (d.personafisica) {
        d.cognome = t(QStringLiteral("cognome"));
        d.nome = t(QStringLiteral("nomep"));
        d.sesso = sesso_->valore() == 1 ? QStringLiteral("M") : QStringLiteral("F");
        // conferma runs controllaCaselle before calling this, so a refused date does not get here.
        d.data_nasc = leggiData(t(QStringLiteral("data_nasc")));
        d.comun_nasc = t(QStringLiteral("comun_nasc"));
        d.prov_nasc = t(QStringLiteral("prov_nasc"));
    } else {
        d.denom = t(QStringLiteral("denom"));
        d.sede = t(QStringLiteral("sede"));
        d.prov_sede = t(QStringLiteral("prov_sede"));
    }
    d.codfisc = t(QStringLiteral("codfisc") + s).toUpper();
    d.partiva = t(QStringLiteral("partiva") + s);
    d.sobb_cf = t(QStringLiteral("sobb_cf") + s);
    d.inter_cf = t(QStringLiteral("inter_cf") + s).toUpper();
    d.inter_data = leggiData(t(QStringLiteral("inter_data") + s));
    d.inter_caf = t(QStringLiteral("inter_caf") + s);
    d.predisposta = (d.personafisica ? predispostaf_ : predispostag_)->isChecked();
    return d;
}

// Nothing is written until every check has passed: a refused date, a "No" or an invalid declarant
// returns early with the dialog still open.
void CD_CODNI::conferma()
{
    if (!textedit_base::controllaCaselle(this))
        return;  // a date refused: the dialog stays on it
    if (testata_ && pagina() == 1) {
        // Only "S" goes on; any other answer leaves the user on the codes page.
        if (FaMyAlert(QStringLiteral("Hai controllato che la codifica sia completa nei giusti termini?"), 1) != QLatin1String("S"))
            return;
        // The declarant step opens on the company page, whose option must agree with it; the
        // person page is reached by clicking the other option there.
        tipog_->impostavalore(2);
        mostrapagina(2);
        OK->setText(QStringLiteral("OK"));
        return;
    }
    DichiaranteElenco d;
    if (testata_) {
        d = raccogli();
        // Checked before the codes are saved, so a refused declarant leaves the stored codes as
        // they were too.
        if (!dichiarantevalido(d)) {
            FaMyAlert(QString::fromUtf8(MSG_INACCETTABILI));
            return;
        }
    }
    // The codes page may be hidden by now, but its boxes still exist and keep their text. The list
    // follows box order, the same order in which Init reads it back.
    QStringList codici;
    for (int i = 0; i < 9; ++i)
        codici << casella(QStringLiteral("civa%1").arg(i + 1))->text();
    scrivicodicinonimponibili(impostazioni_, codici);
    if (testata_)
        scrividichiarante(d, testata_, impostazioni_);
    // Set before accept(), so that code reacting to the close already finds the positive outcome.
    esito_ = true;
    accept();
}

// Clears the outcome before the base class closes the dialog, so a cancelled one cannot report
// success.
void CD_CODNI::reject()
{
    esito_ = false;
    chiededato::reject();
}

// Pages count from 1 and the stack from 0: page 3 is index 2. A number out of range goes to the
// nearest page, so 0 shows the codes and 5 the person.
void CD_CODNI::mostrapagina(int n) { pagine_->setCurrentIndex(std::clamp(n, 1, 3) - 1); }

// The inverse of mostrapagina; conferma relies on 1 meaning the codes and raccogli on 3 meaning a
// natural person.
int CD_CODNI::pagina() const { return pagine_->currentIndex() + 1; }

} // namespace tavrin
