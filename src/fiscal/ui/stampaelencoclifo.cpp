/*
 * Produces the list of customers and suppliers, either as spreadsheets or as the telematic file. A
 * format code, obtained from the registered set-up or from a plain question, decides how many
 * times print_spesom2() runs: once for the telematic file, twice for the spreadsheets. Each run
 * computes its rows, shows the warnings found, and passes the rows to scriviTelematico() or to the
 * export. Its result says whether the next run may follow, not whether a document was made.
 */
#include "fiscal/ui/stampaelencoclifo.h"
#include "fiscal/core/elencoclifo.h"
#include "fiscal/core/figurestampe.h"
#include "fiscal/core/filetelematico.h"
#include "fiscal/ui/variabilireport.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/files.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/report/esportazione.h"
#include "frame/report/reportenv.h"
#include "library/core/contiimpostazioni.h"

#include <QDir>

namespace tavrin {

namespace {

ApriImpostazioneElenco &impostazione()
{
    // A static inside the function is built at first use, so registration works whatever the
    // start-up order; it stays empty until an opener is registered.
    static ApriImpostazioneElenco apri;
    return apri;
}

// Without the set-up dialog: the product asked with a question.
int rispostaSenzaImpostazione()
{
    // The two values follow the codes of the set-up dialog: 300 falls in the telematic range
    // tested by elencoClientiFornitori(), 2 in the spreadsheet one.
    return FaMyAlert(QStringLiteral("Produrre il file nel formato previsto dall'Agenzia delle Entrate?\n"
                                    "Rispondendo No vengono creati i fogli 'Elenco Clienti' ed 'Elenco Fornitori'."),
                     1, QStringLiteral("N")) == QLatin1String("S")
               ? 300
               : 2;
}

// Closes the wait window on every way out.
struct Attesa {
    explicit Attesa(const QString &testo) { WaitStart(testo); }
    ~Attesa() { WaitEnd(); }
};

void stampaAvvisi(const QStringList &avvisi)
{
    if (!oreportenv)
        return;
    Risultato righe(QStringLiteral("clifoerr"), {ColonnaRisultato{QStringLiteral("warning"), TipoColonna::Testo}});
    righe.impostaModificabile(true);
    // Each warning becomes one row, cut at 200 characters: one of 230 loses its last 30.
    for (const QString &a : avvisi)
        righe.aggiungi({a.left(200)});
    righe.primo();
    reportenv &env = *oreportenv;
    env.reset();
    impostaVariabiliLayout(env, variabiliLayout(figureAvvisiElenco(avvisi.size(), odatigen ? odatigen->esercur : 0),
                                                variabiliAvvisiElenco()));
    QList<QStringList> lista;
    env.chiediqualereport(lista, QStringLiteral("CLIFOERR"));
    if (env.param_reportnum > 0)
        env.stampapredefinita(righe);
}

void scriviTelematico(const Risultato &elenco)
{
    QString errore;
    const auto testa = leggiIntestazioneTelematico(*odbzelnor, errore);
    QList<QByteArray> record;
    // The records are built only if the header was read; whichever step fails leaves its reason in
    // errore for the message.
    if (!testa || !recordTelematici(elenco, *testa, record, errore)) {
        FaMyAlert(QStringLiteral("Il file telematico non è stato creato.\n") + errore);
        return;
    }
    const QString cartella = cartellaEsportazioni();
    CreaDirectory(cartella);
    const QString file = chiediNomeFileTesto(QStringLiteral("Nome File"),
                                            QDir(cartella).absoluteFilePath(QStringLiteral("Comunicazione")));
    if (file.isEmpty())
        return;
    // Handed to the writer, which asks for consent through it; the existence of the file is tested
    // when the question is put, so the warning reflects that moment.
    const auto conferma = [&] {
        QString testo = QStringLiteral("Il file telematico è pronto: %1 record.\n").arg(record.size());
        if (QFileInfo::exists(file))
            testo += QStringLiteral("ATTENZIONE! Il file %1 esiste già e sarà sostituito.\n").arg(file);
        return FaMyAlert(testo + QStringLiteral("Confermi la scrittura del file?"), 1) == QLatin1String("S");
    };
    bool annullato = false;
    // A refusal by the user also makes the writer return false; annullato tells it apart, so that
    // no error is shown for it.
    if (!scriviFileTelematico(file, record, conferma, errore, &annullato) && !annullato)
        FaMyAlert(errore);
}

} // namespace

void registraImpostazioneElenco(ApriImpostazioneElenco apri) { impostazione() = std::move(apri); }

void elencoClientiFornitori(QWidget *parent, const QDate &data_da, const QDate &data_a)
{
    const int risposta = impostazione() ? impostazione()(parent) : rispostaSenzaImpostazione();
    if (risposta <= 0)
        return;
    // A code of 3 or more is the telematic file, made in a single run: 302 calls print_spesom2()
    // once with 10. A code of 2 calls it with 10 and, if that returns true, with 11.
    if (risposta >= 3) {
        print_spesom2(10, risposta, data_da, data_a);
        return;
    }
    if (print_spesom2(10, risposta, data_da, data_a))
        print_spesom2(11, risposta, data_da, data_a);
}

bool print_spesom2(int qualereg, int tipofile, const QDate &data_da, const QDate &data_a)
{
    if (!odatigen || !odbzelnor)
        return false;
    const auto richiesta = richiestaElencoAnnoCorrente(qualereg, tipofile, data_da, data_a);
    if (!richiesta) {
        FaMyAlert(erroreContiImpostazioni());
        return false;
    }
    const RichiestaElenco &r = *richiesta;
    ElencoClientiFornitori elenco;
    {
        // The inner block ends the wait window as soon as the search is over, before the messages
        // below appear.
        Attesa attesa(QStringLiteral("Fase di ricerca"));
        elenco = calcolaElencoClientiFornitori(*odbzelnor, r);
    }
    switch (elenco.esito) {
    case EsitoElenco::Rifiutato:
    case EsitoElenco::Errore:
        FaMyAlert(elenco.messaggio);
        return false;
    case EsitoElenco::Vuoto:
        FaMyAlert(elenco.messaggio);
        // An empty list is not a failure: returning true lets the second spreadsheet run go ahead.
        return true;
    case EsitoElenco::Pronto:
        break;
    }
    const bool clienti = r.forma == FormaElenco::Clienti;
    if (!elenco.avvisi.isEmpty()) {
        FaMyAlert((clienti ? QStringLiteral("CLIENTI: ") : QStringLiteral("FORNITORI: ")) +
                  QStringLiteral("Attenzione! Trovati possibili errori nei codici fiscali italiani: n. ") +
                  QString::number(elenco.avvisi.size()) + QStringLiteral(" Viene emessa  una lista a stampa."));
        stampaAvvisi(elenco.avvisi);
        // Declining this document also returns true, so after the first spreadsheet run the second
        // is still carried out.
        if (FaMyAlert(QStringLiteral("Vuoi Produrre ugualmente il documento?"), 1) != QLatin1String("S"))
            return true;
    }
    Attesa attesa(QStringLiteral("Fase di creazione dei Files."));
    if (r.forma == FormaElenco::Telematico) {
        scriviTelematico(*elenco.righe);
        return true;
    }
    const FogliElenco fogli = fogliElenco(*elenco.righe);
    // The export receives plain pointers to cursors that fogli owns, so fogli must stay alive
    // until the call returns.
    esporta(QList<FoglioEsportazione>{{fogli.documenti.get(), {}, QString()},
                                      {fogli.totali.get(), {}, QString::fromLatin1(FOGLIO_TOTALI)}},
            clienti ? QStringLiteral("Elenco Clienti") : QStringLiteral("Elenco Fornitori"));
    return true;
}

} // namespace tavrin
