/*
 * Asks what the fiscal registers need to know before they are printed: a heading with its first
 * page, the kind of journal, or a starting page. INTESREG works in two ways according to codice_:
 * Init() prepares the boxes and the default answer for one or the other, and stampa() then either
 * stores the heading and page and closes, or prints heading sheets and leaves the window open.
 * CD_GIORNALE keeps its answer up to date as the buttons change, while PAG_DA picks up the typed
 * text in primadiok(). The callers read these answers after the dialog has closed, so they must be
 * stored by then.
 */
#include "fiscal/ui/intesreg.h"
#include "fiscal/core/figurestampe.h"
#include "fiscal/core/stampefiscali.h"
#include "fiscal/ui/variabilireport.h"
#include "frame/core/datigen.h"
#include "frame/core/intestazioneazienda.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/report/reportenv.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "library/core/tipocontabilita.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrin {

namespace {

const QString kDatiErrati = QStringLiteral("Dati insufficienti o errati");

template <class T> T *nominato(T *w, const QString &nome)
{
    w->setObjectName(nome);
    return w;
}

} // namespace

// The widgets are created without a parent, in the order of the member declarations; the form
// takes them over when their layouts join the main one.
INTESREG::INTESREG(int codice, QWidget *parent)
    : form_generica(true, parent), codice_(codice), anno_(nominato(new textedit_base, QStringLiteral("anno"))),
      intestazione_(nominato(new textedit_base, QStringLiteral("intestazione"))),
      dapagina_(nominato(new textedit_base, QStringLiteral("dapagina"))),
      apagina_(nominato(new textedit_base, QStringLiteral("apagina"))),
      lblapagina_(nominato(new label_base(QStringLiteral("A Pagina:")), QStringLiteral("lbl_apagina"))),
      vidimazione_(nominato(new check_base, QStringLiteral("vidimazione"))),
      stampa_(nominato(new butt_base(QStringLiteral("Stampa")), QStringLiteral("Stampa"))),
      annulla_(nominato(new butt_base(QStringLiteral("Annulla")), QStringLiteral("Annulla")))
{
    setObjectName(QStringLiteral("INTESREG"));
    setWindowTitle(QStringLiteral("Intestazione registri fiscali"));
    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    anno_->setMaxLength(4);
    anno_->setMaximumWidth(70);
    intestazione_->setMaxLength(90);
    intestazione_->setMinimumWidth(520);
    for (textedit_base *t : {dapagina_, apagina_}) {
        t->setMaxLength(6);
        t->setMaximumWidth(70);
    }
    vidimazione_->setText(QStringLiteral("Ultima pagina con dichiarazione di vidimazione"));
    g->addWidget(new label_base(QStringLiteral("Per l'esercizio:")), 0, 0);
    g->addWidget(anno_, 0, 1, Qt::AlignLeft);
    g->addWidget(new label_base(QStringLiteral("Intestazione Registro:")), 1, 0);
    g->addWidget(intestazione_, 1, 1, 1, 3);
    g->addWidget(new label_base(QStringLiteral("Da Pagina:")), 2, 0);
    g->addWidget(dapagina_, 2, 1, Qt::AlignLeft);
    g->addWidget(lblapagina_, 3, 0);
    g->addWidget(apagina_, 3, 1, Qt::AlignLeft);
    g->addWidget(vidimazione_, 4, 0, 1, 4);
    g->setColumnStretch(3, 1);
    v->addLayout(g);
    int n = 0;
    // The counter is raised before use, so the three lines are named aiuto1, aiuto2 and aiuto3.
    for (const char *riga : {"Indicare il nome del registro seguito dalla denominazione,  in",
                             "breve, del titolare della contabilità.",
                             "Es. REGISTRO ACQUISTI: Xxxxxxxxxxx Yyyyyyyyyyyyyyyy"})
        v->addWidget(nominato(new label_base(QString::fromUtf8(riga)), QStringLiteral("aiuto%1").arg(++n)));
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(annulla_);
    b->addWidget(stampa_);
    v->addLayout(b);
    // Enter prints, as in the other print dialogs.
    stampa_->setDefault(true);
    // In a Qt dialog an auto-default button takes Enter while it has the focus; with this off,
    // Enter still goes to "Stampa".
    annulla_->setAutoDefault(false);
    connect(stampa_, &QPushButton::clicked, this, [this] { stampa(); });
    connect(annulla_, &QPushButton::clicked, this, [this] {
        // An invalid value turns into an empty list in chiediIntestazioneRegistro(), which reads
        // fewer than two elements as no heading chosen.
        risposta_ = QVariant();
        chiudisubito();
    });
}

bool INTESREG::Init()
{
    if (!form_generica::Init())
        return false;
    const int anno = odatigen ? odatigen->esercur : 0;
    const QString denom = odatigen ? odatigen->denom : QString();
    anno_->setText(QString::number(anno));
    // Called from the menu: the year stays editable, both page boxes start empty for the user to
    // fill, and the answer is an empty text because this mode returns nothing to a caller.
    if (codice_ < 1) {
        intestazione_->setText(intestazioneRegistro(0, false, denom));
        risposta_ = QString();
        return true;
    }
    // For a register the last page and the endorsement mark have no use, and the year is shown but
    // fixed; only the heading and the first page are asked.
    lblapagina_->hide();
    apagina_->hide();
    apagina_->setEnabled(false);
    vidimazione_->hide();
    anno_->setReadOnly(true);
    dapagina_->setText(QStringLiteral("1"));
    intestazione_->setText(intestazioneRegistro(codice_, saldiCassa(qualecont()), denom));
    // Closed other than by "Stampa" the dialog answers nothing: the print stops.
    risposta_ = QVariant();
    return true;
}

void INTESREG::stampa()
{
    const QString testo = intestazione_->text().trimmed();
    const int da = numeroIniziale(dapagina_->text());
    // With a register code nothing is printed here: heading and page go back to the caller. A
    // heading typed with page 12 gives a list of two values, the trimmed text and the number 12.
    if (codice_ >= 1) {
        if (da < 1 || testo.isEmpty()) {
            FaMyAlert(kDatiErrati);
            return;
        }
        // Starting from page 1 needs an explicit "S"; with another reply the dialog stays open, so
        // that the page can be changed.
        if (da == 1 && FaMyAlert(QStringLiteral("Hai chiesto la stampa da Pagina 1: Sei sicuro di non voler prestampare "
                                                "la prima pagina con i dati generali?"),
                                 1) != QLatin1String("S"))
            return;
        risposta_ = QVariantList{testo, da};
        chiudisubito();
        return;
    }
    const int anno = numeroIniziale(anno_->text());
    const int a = numeroIniziale(apagina_->text());
    // The page boxes are only checked for being filled in; whether the range from da to a makes
    // sense is left to fogliIntestazione(), which gives back null when it does not. The year must
    // be 1998 or later.
    if (anno < 1998 || testo.isEmpty() || dapagina_->text().trimmed().isEmpty() || apagina_->text().trimmed().isEmpty()) {
        FaMyAlert(kDatiErrati);
        return;
    }
    // An empty list, or one longer than a book, is refused instead of printing nothing.
    std::unique_ptr<Risultato> fogli = fogliIntestazione(anno, da, a);
    if (!fogli) {
        FaMyAlert(kDatiErrati);
        return;
    }
    if (!oreportenv)
        return;
    reportenv &env = *oreportenv;
    // The report environment is shared with the other prints, so it is reset first and only then
    // given the variables and the company heading of this one.
    env.reset();
    FigureFogliIntestazione figure;
    figure.vidimazione = vidimazione_->isChecked() ? 1 : 0;
    figure.titolo = testo;
    figure.anno = anno;
    figure.primaPagina = da;
    figure.ultimaPagina = a;
    impostaVariabiliLayout(env, variabiliLayout(figure, variabiliFogliIntestazione()));
    if (odatigen) {
        env.inte = intestazioneAzienda(*odatigen, FormatoIntestazione::Vidimazione);
        // The name is looked up when the report asks for it, so the pointer is tested again at
        // that moment.
        env.denominazione = [] { return odatigen ? odatigen->denom.trimmed() : QString(); };
    }
    QList<QStringList> lista;
    env.chiediqualereport(lista, QStringLiteral("INTBOLLO*"), QStringLiteral("INTBOLLO"));
    // The choice of the layout leaves its result in the environment; a number below 1 or an empty
    // name means there is nothing to print, and the dialog stays open.
    if (env.param_reportnum < 1 || env.param_report.isEmpty())
        return;
    // The sheets belong to this method and last until it returns. Neither the answer nor the
    // window is touched, so another range can be printed straight away.
    env.stampapredefinita(*fogli);
}

CD_GIORNALE::CD_GIORNALE(bool cassa, QWidget *parent)
    : chiededato(parent), opzioni_(nominato(new optgroup_base(corpo()), QStringLiteral("scelta")))
{
    setObjectName(QStringLiteral("CD_GIORNALE"));
    setWindowTitle(QString());
    opzioni_->opzione(1)->setText(QStringLiteral("Cronologico dei componenti di reddito (cassa)"));
    opzioni_->opzione(2)->setText(QStringLiteral("Libro giornale mastro (competenza)"));
    auto *v = new QVBoxLayout(corpo());
    v->addWidget(opzioni_);
    // The starting choice is stored and shown before the connections are made, so scelta is right
    // even if the user confirms without touching a button.
    scelta = cassa ? 1 : 2;
    opzioni_->impostavalore(scelta);
    for (int n : {1, 2})
        connect(opzioni_->opzione(n), &QRadioButton::toggled, this, [this, n](bool si) {
            // A change of choice signals twice, once for the button going off and once for the one
            // going on. Moving from 1 to 2, the "off" of button 1 is ignored and the "on" of
            // button 2 sets scelta to 2.
            if (si)
                scelta = n;
        });
}

void CD_GIORNALE::reject()
{
    // Zero must replace the current choice, otherwise a cancelled dialog would still answer 1 or
    // 2; chiediGiornale() maps it to Annullata.
    scelta = 0;
    chiededato::reject();
}

PAG_DA::PAG_DA(QWidget *parent) : chiededato(parent), pagina_(nominato(new textedit_base(corpo()), QStringLiteral("pagina")))
{
    setObjectName(QStringLiteral("PAG_DA"));
    setWindowTitle(QString());
    auto *v = new QVBoxLayout(corpo());
    v->addWidget(nominato(new label_base(QStringLiteral("Indica la pagina d'inizio del report"), corpo()),
                          QStringLiteral("testo")));
    pagina_->setMaxLength(6);
    v->addWidget(pagina_);
}

bool PAG_DA::Init()
{
    if (!chiededato::Init())
        return false;
    pagina_->setFocus();
    return true;
}

// The text is kept exactly as typed; chiediPaginaIniziale() takes an empty one as no page and
// extracts the number from the others.
void PAG_DA::primadiok() { risposta = pagina_->text(); }

} // namespace tavrin
