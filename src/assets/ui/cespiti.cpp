// The asset form: its construction, the opening, the change guard, the commands and the pickers.
// The other parts are in cespiti_*.cpp.
#include "assets/ui/cespiti.h"
#include "assets/ui/cespiti_interno.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/sc_tabelle.h"
#include "frame/ui/base.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/qualepag.h"
#include "frame/ui/registroform.h"
#include "frame/ui/zelshape.h"
#include "schema/ui/controlliform.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavrin {

using namespace interno_cespiti;

namespace interno_cespiti {

// The options of a group side by side.
void orizzontale(optgroup_base *g, int opzioni)
{
    // A widget takes one layout at a time, so the old one has to go before the new QHBoxLayout can
    // be installed. Deleting a layout leaves the option widgets alive, and the loop below places
    // them again.
    delete g->layout();
    auto *h = new QHBoxLayout(g);
    h->setContentsMargins(0, 0, 0, 0);
    // Options are numbered from 1, so the loop includes opzioni itself.
    for (int n = 1; n <= opzioni; ++n)
        h->addWidget(g->opzione(n));
    h->addStretch(1);
}

// Without the application object the answer is 1, a value that contabilizzabile() accepts, so the
// accounting controls are then shown.
int qualecont() { return otavrin ? otavrin->qualecont : 1; }

} // namespace interno_cespiti

// Builds the widgets and wires the commands, but opens no cursor: cesp_, piano_, cat_ and the
// views stay null until Init(). The handlers connected here therefore rely on Init() having
// succeeded before the user reaches them.
CESPITI::CESPITI(QWidget *parent) : form_base_tabs(false, parent)
{
    setObjectName(QStringLiteral("CESPITI"));
    setWindowTitle(QStringLiteral("Gestione archivio cespiti ammortizzabili"));
    L1->setText(QStringLiteral("Archivio Cespiti Ammortizzabili"));
    L2->hide();
    // An invalid QVariant means "no parameters" and becomes an empty list; a valid one travels as
    // the single element of the list.
    apripicker = [](const QString &nome, const QVariant &parametri) {
        return apriForm(nome, parametri.isValid() ? QVariantList{parametri} : QVariantList{}, true);
    };

    // The pages must exist before the costruisci* calls below, which fill pagina(1) to pagina(5).
    impostapagine(5);
    aggiungicomandopagina(QStringLiteral("Elenco Cespiti"), [this] { return elencocespiti(); });
    aggiungicomandopagina(QStringLiteral("Nuova scheda"), [this] { return nuovascheda(); });
    aggiungicomandopagina(QStringLiteral("Gestione Categorie"), [this] { return gestionecategorie(); });
    aggiungicomandopagina(QStringLiteral("Funzioni generali"), [this] { return funzionigenerali(); });
    aggiungicomandopagina(QStringLiteral("Apri"), [this] {
        // "Apri" acts only from the list page (index 0), with a list loaded and a current row.
        // Elsewhere it answers false and nothing is opened.
        if (Pageframe1->currentIndex() != 0 || !elenco_ || griglia_->corrente() < 0)
            return false;
        // A missing or unreadable bene_id converts to 0, which the test below rejects, so only a
        // positive id reaches apricespite().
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
    // The arrow calls the supercursor's own release(), not the one of unique_ptr: the object is
    // still owned here and is destroyed with the members. The null tests cover a window whose
    // Init() stopped early.
    if (cat_)
        cat_->release();
    if (cesp_)
        cesp_->release();
    if (piano_)
        piano_->release();
}

// When the picker returns nothing, toMap() gives an empty map, which callers read as no choice.
QVariantMap CESPITI::pickercategoria() { return apripicker(QStringLiteral("CATBENI"), {}).toMap(); }

QString CESPITI::pickerconto(const ParametriCdConti &parametri)
{
    return apripicker(QStringLiteral("CD_CONTI"), QVariant::fromValue(parametri)).toString().trimmed();
}

// A picker that returns nothing converts to 0, the code for no party.
int CESPITI::pickerfornitore(const ParametriCdClifo &parametri)
{
    return apripicker(QStringLiteral("CD_CLIFO"), QVariant::fromValue(parametri)).toInt();
}

// A return value of another type, or none, yields a default SceltaStampaCespiti, whose opzione 0
// means cancelled.
SceltaStampaCespiti CESPITI::pickerstampa(const AperturaStampaCespiti &apertura)
{
    return apripicker(QStringLiteral("PRNTCESP"), QVariant::fromValue(apertura)).value<SceltaStampaCespiti>();
}

// The cast holds because Init() creates cesp_ under the name "sc_cesp", as it does piano_ under
// "sc_movcesp". Both accessors dereference without a test, so they must not be called before
// Init() has created the cursors.
sc_cesp &CESPITI::cesp() const { return *static_cast<sc_cesp *>(cesp_.get()); }
sc_movcesp &CESPITI::piano() const { return *static_cast<sc_movcesp *>(piano_.get()); }

// Opens the data behind the form in dependency order: the views first, then the supercursors built
// on them, then the empty reads, and last the list and the categories. The first step that fails
// returns false and leaves the later members null, which is why other methods test them.
bool CESPITI::Init()
{
    if (!form_base_tabs::Init())
        return false;
    Qualepag->setstringa(QStringLiteral(" Elenco Cespiti "));
    const int esercur = odatigen ? odatigen->esercur : 0;
    // With no current year (0) the title stays blank, while the year label on page 5 still shows
    // 0.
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
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (QWidget *w : {static_cast<QWidget *>(contabilizza_), static_cast<QWidget *>(cesscritta_),
                       static_cast<QWidget *>(lblcontab_)}) {
        w->setVisible(contab);
        w->setEnabled(contab);
    }
    adegua_->setEnabled(false);
    procedi_->setEnabled(false);
    // Pads on the left to ten characters: 2024 becomes six spaces and the four digits.
    annoadegua_->setText(QString::number(odatigen ? odatigen->lasteserc : 0).rightJustified(10));
    annoprocedi_->setText(QString::number(esercur).rightJustified(10));
    statocomandi(ElencoMostrato);
    mostrapagina(1);
    torna_->setEnabled(false);
    // Mode 3 loads the default list, keeps quiet if it is empty, and also sets primoeserc from it.
    caricaelenco(3);
    vk_ = CursoreVista::apri(QStringLiteral("W_CATCESP"));
    if (!vk_)
        return false;
    cat_ = creasupercursor(odbzelnor, QStringLiteral("sc_catbeni"), vk_.get());
    if (!cat_ || !static_cast<sc_catbeni *>(cat_.get())->leggirecord(0))
        return false;
    cat_->multirecord = true;
    // The model can be attached only now, once the view exists and the categories have been read
    // into it.
    modellocat_->carica(vk_.get());
    return true;
}

// True for the values 1, 3 and 5 of qualecont(); 2 or 4, for instance, hides and disables the
// accounting controls in Init().
bool CESPITI::contabilizzabile() const
{
    const int k = qualecont();
    return k == 1 || k == 3 || k == 5;
}

// The guard and the commands.

bool CESPITI::cursorecambiato() const
{
    // cosafare decides which cursors count: 2 looks at the categories alone, 1 at the card or its
    // plan, and 0 reports no change whatever the cursors hold.
    if (cosafare == 2)
        return vk_ && vk_->qualcosaCambiato();
    return cosafare == 1 && ((vc_ && vc_->qualcosaCambiato()) || (vp_ && vp_->qualcosaCambiato()));
}

// Drops the pending edits of all three views, whatever is open. The category model is then loaded
// again so that its grid shows the restored rows.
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
    // Runs before the comparison, so that what it writes to the cursors is counted as a change.
    writebuffer();
    if (!cursorecambiato())
        return true;
    // A save that failed keeps the user where the edits are.
    return chiediregistra() != QLatin1String("A");
}

void CESPITI::statocomandi(int evento)
{
    // Names starting with 'L' are object names such as LC5 and are looked up among the children;
    // the others are captions known to comando(). Visibility and enabling move together.
    const auto mostra = [this](const char *nome, bool si) {
        label_cmd *c = nome[0] == 'L' ? findChild<label_cmd *>(QString::fromLatin1(nome)) : comando(QString::fromLatin1(nome));
        c->setVisible(si);
        c->setEnabled(si);
    };
    // LC2 is only enabled or disabled here, never hidden. SchedaAperta and PaginaGenerale leave it
    // as they find it.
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
    // Registra, LC5 and LC2 keep the state of the previous event, so the result depends on where
    // the user came from.
    case PaginaGenerale:
        for (const char *n : {"Precedente", "Successivo", "Elimina"})
            mostra(n, false);
        break;
    default: break;
    }
}

// Pages count from 1 and the frame from 0, so page 4 is index 3. Showing page 2 also refills the
// card's controls from the cursors.
void CESPITI::mostrapagina(int n)
{
    Pageframe1->setCurrentIndex(n - 1);
    if (n == 2)
        mostrascheda();
}

} // namespace tavrin
