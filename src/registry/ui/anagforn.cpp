// The registry form: its construction, the record protocol, the opening and the helpers of the
// commands. The other parts are in anagforn_*.cpp.
#include "registry/ui/anagforn.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "frame/core/sc_tabelle.h"
#include "frame/core/stringhe.h"
#include "frame/ui/base.h"
#include "frame/ui/cd_passw.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/qualepag.h"
#include "frame/ui/registroform.h"
#include "frame/ui/textedit_base.h"
#include "registry/core/anagrafe.h"
#include "registry/core/trasferimento.h"
#include "registry/ui/cd_clie.h"
#include "registry/ui/cd_enti.h"
#include "registry/ui/cf.h"
#include "registry/ui/paginabanca.h"
#include "registry/ui/paginacontrolli.h"
#include "registry/ui/paginaestratto.h"
#include "registry/ui/paginaprocedure.h"
#include "registry/ui/paginascrittura.h"
#include "schema/core/vistaconcursore.h"
#include "schema/ui/grigliarisultato.h"

#include <QDesktopServices>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavrin {

// Builds the seven-page form, wires its commands to the pages and runs the life of one record
// cursor, cw_anagcf_. The constructor creates widgets and callbacks only; the cursor comes into
// being in Init, which must succeed before a card can be filled, edited or stored. Init leaves the
// form on the list, or on a card when a code was given. cosafare carries the state of a new card:
// the nature while one is pending, 0 once it is stored. The three cursor overrides let the base
// form save, restore and test the row without knowing its fields.
const QUrl ANAGFORN::indirizzoVIES(QStringLiteral("https://ec.europa.eu/taxation_customs/vies/"));

ANAGFORN::ANAGFORN(bool llmodal, int lnnatcliforn, int lnqualeanag, QWidget *parent)
    : form_base_tabs(llmodal, parent), llmodal_(llmodal), natura_(lnnatcliforn), qualeanag_(lnqualeanag)
{
    setObjectName(QStringLiteral("ANAGFORN"));
    setWindowTitle(QStringLiteral("Gestione Archivio Anagrafico"));
    apriindirizzo = [](const QUrl &u) { return QDesktopServices::openUrl(u); };
    apricf = [](const DatiCF &d) {
        CF f(d.nome, d.cognome, d.sesso, d.datanasc, d.comune, d.cf, d.partiva, d.tipoclifo);
        return f.esegui().toString();
    };
    apriclie = [](int natura) {
        CD_CLIE d(natura);
        return d.esegui().toInt();
    };
    aprienti = [](const QString &citta) { return scegliente(citta); };
    impostapagine(7);
    // The order of these calls counts: Init later reaches commands by position, LC5 being the
    // fifth added here and LC7 the seventh. A command inserted in the middle shifts the names
    // after it.
    aggiungicomandopagina(QStringLiteral("Elenco"), [this] { return elenco(); });
    aggiungicomandopagina(QStringLiteral("Scheda Anagrafica"), [this] { return schedaanagrafica(); });
    aggiungicomandopagina(QString(), [this] { return registrazionescritture(); });
    aggiungicomandopagina(QStringLiteral("Estratto Conto"), [this] { return estrattoconto(); });
    aggiungicomandopagina(QStringLiteral("Nuovo Cliente"), [this] {
        // The same threshold chooses the caption in Init, so caption and action agree: with
        // qualecont 1 the command reads "Importa da Pondra" and imports, with 2, or without
        // otavrin, it opens a new card.
        if (otavrin && otavrin->qualecont <= 1) {
            importadapondra();
            return false;
        }
        nuovo(1);
        // nuovo returns nothing, so cosafare is read afterwards to learn whether the new card of
        // this nature was opened.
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
    // The pages get a function and not a pointer, because the cursor does not exist yet and Init
    // may drop it again; each call looks up the current one and answers null when there is none.
    auto cursore = [this]() -> CursoreVista * { return cw_anagcf_ ? cw_anagcf_->cursore() : nullptr; };
    p3_ = new PaginaScrittura(cursore);
    p4_ = new PaginaEstratto(cursore);
    p5_ = new PaginaControlli;
    p6_ = new PaginaProcedure;
    p7_ = new PaginaBanca(cursore);
    int n = 3;
    // The order of the list gives the page numbers, p3_ going to page 3 and p7_ to page 7. The
    // layout hands each widget to its page, which then owns it.
    for (QWidget *w : std::initializer_list<QWidget *>{p3_, p4_, p5_, p6_, p7_}) {
        auto *l = new QVBoxLayout(pagina(n++));
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(w);
    }
    p4_->schedacontabile = [this] { skcontabile(1); };
    p4_->periodo = [this] { return std::pair{data_da, data_a}; };
    // The bank page works on the same cursor, so the card is filled again from the row on the way
    // back.
    p7_->torna = [this] {
        mostrapagina(2);
        impostacontrolli();
    };

    comando(QStringLiteral("Aiuti"))->setcaption(QStringLiteral("Apri"));
    comando(QStringLiteral("Aiuti"))->impostaClic([this] {
        // The grid row is used as the row of lcaliasmask_, so both must keep the same order. No
        // list, no current row or a row past the end gives the message instead of a card.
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

// ---- the record protocol

bool ANAGFORN::cursoresalva()
{
    // Packs the filler values into the row a last time, so that what is stored matches the
    // controls.
    scrivifiller();
    // On failure cosafare keeps its value, and a new card still counts as new at the next attempt.
    if (!salvasoggetto(*cw_anagcf_->sc()))
        return false;
    cosafare = 0;
    return true;
}

void ANAGFORN::cursoreripristina()
{
    // The row goes back first and the controls are filled from it afterwards; in the other order
    // they would go on showing the dropped edits.
    cw_anagcf_->sc()->restorerecord();
    impostacontrolli();
}

bool ANAGFORN::cursorecambiato() const { return cw_anagcf_ && cw_anagcf_->sc()->datachanged(); }

// ---- opening

bool ANAGFORN::Init()
{
    // A code has meaning only together with its nature, so an unknown nature falls back to
    // suppliers and drops the code too.
    if (natura_ != 1 && natura_ != 2) {
        natura_ = 2;
        qualeanag_ = 0;
    }
    if (!form_base_tabs::Init())
        return false;
    no_elcliforn = QStringLiteral(" ");
    // These commands stay hidden at the opening; mostra both hides and disables them.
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
    // card() looks for "Cod" at the start of this label. "Eserc. 2024" does not match, so the form
    // counts as being on the list.
    L2->setText(anno == 0 ? QString() : QStringLiteral("Eserc. ") + QString::number(anno));
    cw_anagcf_ = std::make_unique<VistaConCursore>(QStringLiteral("W_ANAGCF"), QStringLiteral("sc_anagcf"));
    if (!cw_anagcf_->valido()) {
        // Dropping the view makes hacursore answer false, so nothing treats the failed form as
        // having a record.
        cw_anagcf_.reset();
        return false;
    }
    nessunariga();
    // Must precede the opening below, since naturaelenco reads the nature from this group.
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
    // Each flag is a 1-based position, 13 being read at index 12, and is cleared once read so that
    // it acts for one opening only. If several are set, the last in this order decides the nature
    // and apripagina3. A card already opened by code is not covered by a list.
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
    // A form that is not modal answers an empty value; a modal one answers 0 or a positive code.
    if (!isModal())
        return {};
    return codanag > 0 ? codanag : 0;
}

// ---- helpers

void ANAGFORN::mostra(const QString &nome, bool si)
{
    // Names starting with LC are looked up as child objects, the others among the form's commands.
    // An unknown name is ignored.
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
    // Pages count from 1 and the frame from 0: page 2 is index 1.
    Pageframe1->setCurrentIndex(n - 1);
    Pageframe1->updateGeometry();
}

int ANAGFORN::paginacorrente() const { return Pageframe1->currentIndex() + 1; }

// A group with nothing chosen counts as suppliers.
int ANAGFORN::naturaelenco() const { return natura1_->valore() == 1 ? 1 : 2; }

bool ANAGFORN::card() const { return L2->text().startsWith(QLatin1String("Cod")) || cosafare > 0; }

void ANAGFORN::nessunariga()
{
    auto *sc = cw_anagcf_->come<sc_anagcf>();
    // Pending edits are dropped before the read, and the controls are filled last, from whatever
    // the read leaves; with no row they come out empty.
    sc->restorerecord();
    sc->leggirecord(0, -1, -1);
    impostacontrolli();
}

// Unsaved changes: the question; false when the user stays. After a Yes the changes go.
bool ANAGFORN::chiedisecambiato(const QString &messaggio)
{
    // The question appears only when the row has changed. Nothing is restored here: after a true
    // the edits are still in the row, and the caller's next step has to drop them.
    if (cursorecambiato() && !SeiSicuro(msg(messaggio)))
        return false;
    return true;
}

} // namespace tavrin
