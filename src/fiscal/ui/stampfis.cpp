/*
 * Runs the fiscal print dialog from the choice of kind and period to the stored date of the
 * stamped print. The period lives in data_da and data_a; the date fields, the month and quarter
 * lists and the whole-year box write to it, and mostraperiodo and leggiperiodo keep dates and
 * fields in step. stamp() copies the choices into a context, has the kind's handler read, asks for
 * heading and layout, prints, and may end with the list of suspended invoices. esercizio holds the
 * year's row loaded by Init, and is replaced when a stamped date is saved.
 */
#include "fiscal/ui/stampfis.h"
#include "fiscal/core/figurestampe.h"
#include "fiscal/core/lavoristampe.h"
#include "fiscal/core/registriiva.h"
#include "fiscal/core/stampefiscali.h"
#include "fiscal/ui/formfiscal.h"
#include "fiscal/ui/variabilireport.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/intestazioneazienda.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/core/flussorighe.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "frame/report/reportenv.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "library/core/datepartite.h"
#include "library/core/importi.h"
#include "library/core/tipocontabilita.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrin {

namespace {

const QString kLettura = QStringLiteral("Fase di lettura del partitario. Si prega di attendere.");

// Gives back the same pointer with its own type, so a widget can be created, named and stored in
// one expression, as the constructor's initialisers do.
template <class T> T *nominato(T *w, const QString &nome)
{
    w->setObjectName(nome);
    return w;
}

} // namespace

STAMPFIS::STAMPFIS(QWidget *parent)
    : form_generica(true, parent), anno_(nominato(new label_base, QStringLiteral("anno"))),
      modo_(nominato(new optgroup_base, QStringLiteral("modo"))),
      tipo_(nominato(new optgroup_base, QStringLiteral("tipo"))),
      dal_(nominato(new textedit_base, QStringLiteral("data_da"))),
      al_(nominato(new textedit_base, QStringLiteral("data_a"))),
      mese_(nominato(new combo_base, QStringLiteral("mese"))),
      trimestre_(nominato(new combo_base, QStringLiteral("trimestre"))),
      intero_(nominato(new check_base, QStringLiteral("interoanno"))),
      intesta_(nominato(new check_base, QStringLiteral("intesta"))),
      lblripartenza_(nominato(new label_base(QStringLiteral("Stampa, nel periodo, dal prot. n.:")),
                              QStringLiteral("lbl_ripartenza"))),
      ripartenza_(nominato(new textedit_base, QStringLiteral("ripartenza"))),
      stampa_(nominato(new butt_base(QStringLiteral("Stampa")), QStringLiteral("Stampa"))),
      annulla_(nominato(new butt_base(QStringLiteral("Annulla")), QStringLiteral("Annulla")))
{
    setObjectName(QStringLiteral("STAMPFIS"));
    setWindowTitle(QStringLiteral("STAMPE FISCALI"));
    auto *v = new QVBoxLayout(this);

    auto *testa = new QHBoxLayout;
    testa->addWidget(nominato(new label_base(QStringLiteral("ESERCIZIO:")), QStringLiteral("lbl_anno")));
    testa->addWidget(anno_);
    testa->addStretch();
    modo_->opzione(1)->setText(QStringLiteral("Stampa di prova"));
    modo_->opzione(2)->setText(QStringLiteral("Stampa su bollato"));
    testa->addWidget(modo_);
    v->addLayout(testa);

    auto *centro = new QHBoxLayout;
    v->addLayout(centro);
    auto *tipi = nominato(new QGroupBox(QStringLiteral(" Stampa ")), QStringLiteral("sez_tipo"));
    auto *gt = new QVBoxLayout(tipi);
    // Adds the five options after the first two, so that 1 to 7 can be addressed. They stay
    // without text until Init, because the captions depend on the kind of accounting.
    for (int k = 3; k <= 7; ++k)
        tipo_->aggiungiopzione(QString());
    gt->addWidget(tipo_);
    centro->addWidget(tipi);

    auto *destra = new QVBoxLayout;
    centro->addLayout(destra);
    auto *periodo = nominato(new QGroupBox(QStringLiteral("  Periodo di Stampa  ")), QStringLiteral("sez_periodo"));
    auto *gp = new QGridLayout(periodo);
    for (textedit_base *t : {dal_, al_}) {
        t->impostaTipo(textedit_base::Tipo::Data);
        t->setMaxLength(10);
        t->setPlaceholderText(QStringLiteral("gg-mm-aaaa"));
        t->setMaximumWidth(110);
        // textEdited comes only from the user's typing, not from setText, so mostraperiodo can
        // fill the fields without being called back through leggiperiodo.
        connect(t, &QLineEdit::textEdited, this, [this] { leggiperiodo(); });
    }
    // The blank first entry makes the list index equal to the month number, with 0 for no month;
    // allineaelenchi and the handler below pass that index straight to datemesi. The quarter list
    // works the same way.
    mese_->addItem(QString());
    mese_->addItems(arraymesi);
    trimestre_->addItem(QString());
    trimestre_->addItems(arraytrimestri);
    intero_->setText(QStringLiteral("Anno"));
    gp->addWidget(new label_base(QStringLiteral("Dal:")), 0, 0);
    gp->addWidget(dal_, 0, 1);
    gp->addWidget(new label_base(QStringLiteral("Al:")), 0, 2);
    gp->addWidget(al_, 0, 3);
    gp->addWidget(new label_base(QStringLiteral("Mese:")), 1, 0);
    gp->addWidget(mese_, 1, 1);
    gp->addWidget(new label_base(QStringLiteral("Trimestre:")), 1, 2);
    gp->addWidget(trimestre_, 1, 3);
    gp->addWidget(intero_, 2, 0, 1, 2);
    destra->addWidget(periodo);
    intesta_->setText(QStringLiteral("Intesta e numera ogni foglio"));
    destra->addWidget(intesta_);
    auto *rip = new QHBoxLayout;
    ripartenza_->setMaxLength(10);
    ripartenza_->impostaTipo(textedit_base::Tipo::Numero);
    ripartenza_->setMaximumWidth(110);
    rip->addWidget(lblripartenza_);
    rip->addWidget(ripartenza_);
    rip->addStretch();
    destra->addLayout(rip);
    destra->addWidget(nominato(new label_base(QStringLiteral("(CONTROLLARE il valore di default)")),
                               QStringLiteral("lbl_controllare")));

    auto *stato = nominato(new QGroupBox(QStringLiteral(" Stampato al: ")), QStringLiteral("sez_stampato"));
    auto *gs = new QGridLayout(stato);
    // The order is a contract: mostrastato fills these fields by position from its own array of
    // dates, and Init hides the last pair when the accounting is not of a cash kind. A new entry
    // has to be placed with both in mind.
    const struct {
        const char *nome, *etichetta;
    } campi[] = {{"bolloven", "Registro IVA vendite:"}, {"bolloacq", "Registro IVA acquisti:"},
                 {"bollocron", "Libro giornale:"},      {"liquipebol", "Liquidazione periodica:"},
                 {"liquianbol", "Liquidazione annuale:"}, {"bollomastr", "Registro incassi e pagamenti:"}};
    int r = 0;
    for (const auto &c : campi) {
        auto *t = nominato(new textedit_base, QString::fromLatin1(c.nome));
        t->setReadOnly(true);
        t->setMinimumWidth(95);
        t->setMaximumWidth(110);
        auto *l = nominato(new label_base(QString::fromUtf8(c.etichetta)), QStringLiteral("lbl_") + QString::fromLatin1(c.nome));
        // Two label and field pairs to a row: for r = 3 the label goes to row 1, column 2 and the
        // field to row 1, column 3.
        gs->addWidget(l, r / 2, (r % 2) * 2);
        gs->addWidget(t, r / 2, (r % 2) * 2 + 1);
        stampato_ << t;
        lblstampato_ << l;
        ++r;
    }
    destra->addWidget(stato);
    destra->addStretch();

    auto *bottoni = new QHBoxLayout;
    bottoni->addStretch();
    bottoni->addWidget(stampa_);
    bottoni->addWidget(annulla_);
    v->addLayout(bottoni);

    for (int k = 1; k <= 7; ++k)
        connect(tipo_->opzione(k), &QRadioButton::clicked, this, [this, k] { sceglitipo(k); });
    // activated is emitted for a choice by the user, not for setCurrentIndex, so blanking the list
    // in allineaelenchi does not come back here. Choosing the blank entry leaves the dates alone.
    connect(mese_, &QComboBox::activated, this, [this](int n) {
        if (n < 1)
            return;
        datemesi(n, data_da, data_a, &mese);
        mostraperiodo();
    });
    connect(trimestre_, &QComboBox::activated, this, [this](int n) {
        if (n < 1)
            return;
        datetrimestri(n, data_da, data_a, &trimestre);
        mostraperiodo();
    });
    // The flag interoanno, not the tick of the box, selects the branch: at 0, with company data,
    // the limits of the year are filled in; otherwise both dates are blanked.
    connect(intero_, &QCheckBox::clicked, this, [this] {
        if (interoanno == 0 && odatigen) {
            data_da = odatigen->esercinit;
            data_a = odatigen->esercend;
            interoanno = 1;
        } else {
            data_da = data_a = QDate();
            interoanno = 0;
        }
        mostraperiodo();
    });
    connect(stampa_, &QPushButton::clicked, this, [this] { stamp(); });
    connect(annulla_, &QPushButton::clicked, this, [this] { close(); });
    resize(760, 400);
}

bool STAMPFIS::cassa() const { return saldiCassa(qualecont()); }

// Prepares the form for the current year and answers false when the base form refuses or the
// year's row cannot be read. A successful reading that finds no row is accepted, and esercizio
// then stays at its defaults.
bool STAMPFIS::Init()
{
    if (!form_generica::Init())
        return false;
    const int anno = odatigen ? odatigen->esercur : 0;
    anno_->setText(anno > 0 ? QStringLiteral("  ") + QString::number(anno) : QString());
    for (int k = 1; k <= 7; ++k)
        tipo_->opzione(k)->setText(didascaliaStampa(k, cassa()));
    tipo_->opzione(7)->setVisible(cassa());
    tipo_->opzione(7)->setEnabled(cassa());
    // The last pair is the receipts and payments register, which follows the visibility of option
    // 7.
    lblstampato_.last()->setVisible(cassa());
    stampato_.last()->setVisible(cassa());
    modo_->impostavalore(1);
    tipo_->impostavalore(1);
    intesta_->setChecked(true);
    ripartenza_->setText(QStringLiteral("0"));
    // Called outright because sceglitipo is otherwise reached only from a click on an option; it
    // hides the restart number, which kind 1 does not use.
    sceglitipo(1);
    esercizio = {};
    if (anno > 0 && odbzelnor) {
        const LetturaEsercizio l = leggiRigaEsercizio(*odbzelnor, anno);
        if (!l.ok) {
            FaMyAlert(QStringLiteral("Non è stato possibile leggere i dati dell'esercizio."));
            return false;
        }
        if (l.esercizio)
            esercizio = *l.esercizio;
    }
    mostrastato();
    return true;
}

// Adapts the form to the kind: the restart number shows only for the two journal kinds. The annual
// settlement blanks the period and the communication shows the company's year; the other kinds
// keep the dates already there.
void STAMPFIS::sceglitipo(int tipo)
{
    const bool ripartenza = tipo == STAMPA_GIORNALE || tipo == STAMPA_INCASSI_PAGAMENTI;
    lblripartenza_->setVisible(ripartenza);
    ripartenza_->setVisible(ripartenza);
    ripartenza_->setEnabled(ripartenza);
    if (tipo == STAMPA_LIQUIDAZIONE_ANNO) {
        data_da = data_a = QDate();
        mostraperiodo();
    } else if (tipo == STAMPA_DATI_COMUNICAZIONE && odatigen) {
        data_da = odatigen->esercinit;
        data_a = odatigen->esercend;
        mostraperiodo();
    }
}

void STAMPFIS::mostraperiodo()
{
    dal_->setText(formatoData(data_da));
    al_->setText(formatoData(data_a));
    allineaelenchi();
}

// Runs at each keystroke in a date field, so data_da and data_a follow the text even while a date
// is half typed; stamp() checks the period later.
void STAMPFIS::leggiperiodo()
{
    data_da = leggiData(dal_->text());
    data_a = leggiData(al_->text());
    allineaelenchi();
}

void STAMPFIS::allineaelenchi()
{
    // The month and quarter lists name a period only while it is the one of the dates.
    QDate da, a;
    // The month's dates are worked out again and compared with the current ones. If a month is
    // chosen and its end date is then moved back by one day, the two differ and the list returns
    // to the blank entry.
    if (const int m = mese_->currentIndex(); m > 0) {
        datemesi(m, da, a);
        if (da != data_da || a != data_a)
            mese_->setCurrentIndex(0);
    }
    if (const int t = trimestre_->currentIndex(); t > 0) {
        datetrimestri(t, da, a);
        if (da != data_da || a != data_a)
            trimestre_->setCurrentIndex(0);
    }
}

void STAMPFIS::mostrastato()
{
    // Same order as the fields built in the constructor; the loop pairs them by index, so the two
    // lists must keep the same length and sequence.
    const QDate date[] = {esercizio.bolloven,   esercizio.bolloacq,   esercizio.bollocron,
                          esercizio.liquipebol, esercizio.liquianbol, esercizio.bollomastr};
    for (int k = 0; k < stampato_.size(); ++k)
        stampato_[k]->setText(formatoData(date[k]));
}

// Asks what a kind needs to know before reading, and answers false to stop the print. It may
// change the context: taking the accrual journal in a cash kind clears c.cassa, which the title
// and the figures are later built from.
bool STAMPFIS::domandePreliminari(ContestoStampaFiscale &c)
{
    if (c.tipo == STAMPA_GIORNALE && c.cassa) {
        // In the cash kinds the user chooses the cash register or the accrual journal book.
        switch (chiediGiornale()) {
        case SceltaGiornale::Cronologico: c.cronologico = true; return true;
        case SceltaGiornale::Giornale: c.cassa = false; return true;
        case SceltaGiornale::Annullata: return false;
        }
    }
    if (c.tipo == STAMPA_DATI_COMUNICAZIONE)
        return SeiSicuro(QStringLiteral("Controlla la codifica IVA. Verranno considerati non imponibili i codici '15', "
                                        "'FC' o che riportino 'ESCLUSO' o 'FUORI CAMPO IVA'.  Prosegui?"));
    return true;
}

void STAMPFIS::stamp()
{
    // Reads the fields once more, so the period printed is the one shown in them.
    leggiperiodo();
    ContestoStampaFiscale c;
    c.tipo = tipo_->valore();
    c.cassa = cassa();
    c.definitiva = modo_->valore() == 2;
    // A negative number becomes 0, which stands for no restart.
    c.ripartenza = std::max(0, numeroIniziale(ripartenza_->text()));
    c.anno = odatigen ? odatigen->esercur : 0;
    c.valuta = valutaOEuro(esercizio.valutaeser);
    c.esercizio = esercizio;
    // The handler is created before any question, so a kind without one is refused at once instead
    // of after the user has answered.
    std::unique_ptr<LavoroStampaFiscale> lavoro = creaStampaFiscale(c.tipo);
    if (!lavoro) {
        FaMyAlert(QStringLiteral("La stampa \"%1\" non è ancora disponibile in questa versione del programma.")
                      .arg(didascaliaStampa(c.tipo, c.cassa)));
        return;
    }
    if (c.anno <= 0 || !odbzelnor)
        return;
    if (!domandePreliminari(c))
        return;
    // Kinds 5 and 6 print the whole year whatever was typed; the others need a period of the year.
    if (c.tipo == STAMPA_LIQUIDAZIONE_ANNO || c.tipo == STAMPA_DATI_COMUNICAZIONE) {
        data_da = QDate(c.anno, 1, 1);
        data_a = QDate(c.anno, 12, 31);
        mostraperiodo();
    }
    // Copied only now, because the whole-year kinds have just replaced the dates typed. With year
    // 2024 they carry 1 January to 31 December 2024.
    c.data_da = data_da;
    c.data_a = data_a;
    if (periodoErrato(c.tipo, c.data_da, c.data_a, c.anno)) {
        FaMyAlert(QStringLiteral("Periodo errato"));
        return;
    }
    // Only a stamped print is checked against the dates already stored. Any answer but S stops it,
    // while a trial print goes on without the question.
    if (c.definitiva && conflittoBollato(c.tipo, esercizio, c.data_da, c.data_a) &&
        FaMyAlert(QStringLiteral("Date incompatibili con bollato effettuato. Prosegui ugualmente?"), 1,
                  QStringLiteral("N")) != QLatin1String("S"))
        return;

    WaitStart(kLettura);
    const EsitoLettura esito = lavoro->leggi(*odbzelnor, c, [](int n) {
        WaitStart(QStringLiteral("Fase di esame delle partite: %1 righe esaminate").arg(n));
    });
    // The wait notice is closed before the outcome is examined, so that it is gone when one of the
    // messages below opens.
    WaitEnd();
    if (esito == EsitoLettura::Rifiutata) {
        FaMyAlert(lavoro->rifiuto());
        return;
    }
    if (esito == EsitoLettura::Errore) {
        FaMyAlert(QStringLiteral("Non è stato possibile leggere le registrazioni: la stampa non è stata eseguita."));
        return;
    }
    if (esito == EsitoLettura::Vuota) {
        FaMyAlert(msg(QStringLiteral("msg_ricercasenzaesito")));
        return;
    }
    const int codice = lavoro->codiceIntestazione(c);
    // A heading needs both the tick and a code above 0; a kind whose code is 0 prints without one
    // even when the box is ticked.
    const bool intestazione = intesta_->isChecked() && codice > 0;
    std::optional<IntestazioneScelta> scelta;
    if (intestazione) {
        scelta = chiediIntestazioneRegistro(codice);
        // Cancelling the heading stops the whole print. Past this point scelta holds a value
        // whenever intestazione is true, which the use of scelta-> below relies on.
        if (!scelta)
            return;
    }
    if (!oreportenv)
        return;
    const auto conti = contiImpostazioniOAvviso();
    if (!conti)
        return;
    reportenv &env = *oreportenv;
    // The report environment is shared with elensospesi, which starts with the same reset. The
    // variables must be set after it, first the common ones and then those of the kind.
    env.reset();
    FigureComuniStampa comuni = figureComuni(c, lavoro->titolo(c), conti->optconto1);
    comuni.intestata = intestazione ? 1 : 0;
    if (intestazione && odatigen) {
        comuni.titolo = scelta->titolo;
        comuni.primaPagina = scelta->pagina;
        comuni.intestazioneDitta = intestazioneAzienda(*odatigen, FormatoIntestazione::Fiscale);
        comuni.periodo = periodoIntestazione(c.data_da, c.data_a);
    }
    impostaVariabiliLayout(env, variabiliLayout(comuni, variabiliComuniStampa()));
    // The company data are looked up when the layout asks for the name, not now, hence the second
    // test of the pointer inside the function.
    if (odatigen)
        env.denominazione = [] { return odatigen ? odatigen->denom.trimmed() : QString(); };
    impostaVariabiliLayout(env, lavoro->variabili(c));
    // A null pointer means the kind has no figures to review. Otherwise they are reviewed before
    // the layout is chosen, and a refusal stops the print.
    if (Risultato *figure = lavoro->figureDaRivedere(); figure && !rivediComunicazione(*figure))
        return;
    QList<QStringList> lista;
    env.chiediqualereport(lista, lavoro->modelli(), lavoro->chiave());
    // Without a chosen layout nothing is printed, and neither the stamped date nor the suspended
    // invoices are offered.
    if (env.param_reportnum < 1 || env.param_report.isEmpty())
        return;
    // A kind that reads in blocks prints from its flow; the cursor is used only when there is
    // none.
    if (FlussoRighe *flusso = lavoro->flusso())
        env.stampapredefinita(*flusso);
    else
        env.stampapredefinita(lavoro->cursore());
    // The handler and what it holds are released once the print is done. The steps below work from
    // c and the form's members, and must not use lavoro.
    lavoro.reset();
    if (c.definitiva && SeiSicuro(msg(QStringLiteral("msg_buonfinestampa"))))
        memorizzabollato(c.tipo);
    // Offered for a sales or purchase register whose period ends on 31 December, be it a month, a
    // quarter or the year, and for trial prints too. The list covers the whole year, not the
    // period just printed.
    if ((c.tipo == STAMPA_VENDITE || c.tipo == STAMPA_ACQUISTI) && c.data_a == QDate(c.anno, 12, 31) &&
        SeiSicuro(QStringLiteral("Vuoi proseguire la stampa con l'ELENCO DELLE FATTURE SOSPESE dell'intero esercizio?")))
        elensospesi(c.anno, c.tipo);
}

// Stores the end of the printed period as the stamped date of the kind. The communication data
// have no such date and are left out.
void STAMPFIS::memorizzabollato(int tipo)
{
    if (tipo == STAMPA_DATI_COMUNICAZIONE || !odbzelnor)
        return;
    const std::optional<Esercizio> salvato = registraBollato(*odbzelnor, esercizio.id_anno, tipo, data_a);
    if (!salvato) {
        FaMyAlert(QStringLiteral("Non è stato possibile registrare la data della stampa su bollato: resta quella di prima."));
        return;
    }
    // The saved row replaces the one in memory, so the next conflittoBollato compares with the new
    // date. After a failure the old row stays, as the message says.
    esercizio = *salvato;
    // The company data read the year's row again, so that every later check sees the new date.
    if (odatigen)
        odatigen->leggiesercizio(esercizio.id_anno);
    mostrastato();
}

void STAMPFIS::elensospesi(int annoeserc, int lnstampachiesta)
{
    if (!odbzelnor || !oreportenv)
        return;
    // Sales read sector 2, and anything else sector 1; stamp() calls this only for the two VAT
    // registers.
    const int settore = lnstampachiesta == STAMPA_VENDITE ? 2 : 1;
    const int valuta = valutaOEuro(esercizio.valutaeser);
    WaitStart(kLettura);
    std::optional<ElencoSospesi> elenco = elencoSospesi(*odbzelnor, annoeserc, settore, valuta);
    WaitEnd();
    // An empty optional is a failed reading; a list with no rows is a good reading with nothing to
    // print, and gets its own message below.
    if (!elenco) {
        FaMyAlert(QStringLiteral("Non è stato possibile leggere le fatture sospese."));
        return;
    }
    if (elenco->righe->righe() == 0) {
        FaMyAlert(msg(QStringLiteral("msg_ricercasenzaesito")));
        return;
    }
    // Asked only once there is something to print. No answer stops the list, but the register
    // before it is already printed.
    const std::optional<int> pagina = chiediPaginaIniziale();
    if (!pagina)
        return;
    reportenv &env = *oreportenv;
    env.reset();
    FigureSospesi figure = figureSospesi(*elenco, lnstampachiesta, annoeserc, valuta, *pagina);
    if (odatigen) {
        figure.intestazioneDitta = intestazioneAzienda(*odatigen, FormatoIntestazione::Sede);
        env.denominazione = [] { return odatigen ? odatigen->denom.trimmed() : QString(); };
    }
    impostaVariabiliLayout(env, variabiliLayout(figure, variabiliSospesi()));
    QList<QStringList> lista;
    env.chiediqualereport(lista, QStringLiteral("REGSOSP"));
    if (env.param_reportnum < 1 || env.param_report.isEmpty())
        return;
    // The rows belong to elenco, a local that lives until the end of the method, so they remain
    // valid during this call.
    env.stampapredefinita(*elenco->righe);
}

} // namespace tavrin
