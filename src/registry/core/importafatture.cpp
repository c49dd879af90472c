/*
 * Books the sales invoices and credit notes issued in the linked Pondra archive into the accounts
 * of the current year. A run checks the criteria and settings, selects the documents in number
 * order, then takes them one at a time: the checks first, then the entries prepared in memory,
 * then one transaction that stores the entries, the year's counters and the customer. The first
 * error ends the run, while the documents committed before it stay booked. The counters held in
 * memory move ahead of the year's row before a document is saved, and go back when it fails. The
 * functions at the end serve the caller without a run: the last number taken, the house number of
 * an address and the lines of a document's entry.
 */
#include "registry/core/importafatture.h"
#include "registry/core/registrazioneimport.h"
#include "frame/core/controlloconti.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/defschema.h"
#include "frame/core/errori.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_ids.h"
#include "frame/core/stringhe.h"
#include "frame/core/transazione.h"
#include "frame/core/utilita.h"
#include "ledger/core/esercizio.h"
#include "library/core/causali.h"
#include "library/core/conti.h"
#include "library/core/importi.h"
#include "library/core/partita.h"
#include "library/core/tipocontabilita.h"

#include <QRegularExpression>
#include <QSet>


namespace tavrin {

namespace {

// The two sides of an entry line, debit and credit, as stored in `dareavere`. A credit note uses
// the same accounts as an invoice with the two sides exchanged.
const QString D = QStringLiteral("D");
const QString A = QStringLiteral("A");
const QString kAttesa = QStringLiteral("Importazione in corso.");
const QString kInterrotta = QStringLiteral("Importazione interrotta.");

// Document numbers are kept as text aligned to the right in ten places: 12 becomes eight blanks
// and "12". Aligned this way, numbers of different length also compare correctly as text.
QString a10(qint64 n) { return QString::number(n).rightJustified(10, QLatin1Char(' ')); }

// A letter of the range: a capital A to Z, else none.
QString letteraValida(const QString &testo)
{
    // "b" gives "B"; "AB", "1" and an accented capital give an empty string, which the callers
    // read as no letter at all.
    const QString t = testo.trimmed().toUpper();
    return t.size() == 1 && t.at(0) >= QLatin1Char('A') && t.at(0) <= QLatin1Char('Z') ? t : QString();
}

// The character code of a letter; a blank (no letter) counts below every letter.
int codice(const QString &lettera) { return lettera.trimmed().isEmpty() ? 0 : lettera.trimmed().at(0).unicode(); }

// A value cut to the width of its field.
QString taglia(const QString &tabella, const QString &campo, const QString &valore)
{
    // The width comes from the schema's definition of the field. A field the schema does not know,
    // or one that is not of character type, returns the value whole.
    const DefCampo *d = RegistroSchema::istanza().campo(tabella, campo, QStringLiteral("czelnor"));
    return d && d->tipo == TipoCampo::Carattere && d->lunghezza > 0 ? valore.left(d->lunghezza) : valore;
}

// One import counter of the year: number, letter and date of the last document taken.
struct Contatore {
    // Zero or less means that no document of the series has been taken in the year.
    int numero = 0;
    QString lettera;
    QDate data;
    bool iniziale = false;  // an accounting continued within the year, no document taken yet
};

// The registry customer of a document as the booking prepares it.
struct ClientePreparato {
    // Becomes false when the registry already holds the code for the same address-book entry; it
    // decides between INSERT and UPDATE when the document is saved.
    bool nuovo = true;
    // Stays 0 for a new customer until the save takes an id from the counter.
    int anag_id = 0;
    int codclifo = 0;
    int id_pondra = 0;
    QVariantMap campi;  // the fields every booking writes
};

// The settings of a run: the accounts of the document's lines and those the fees account and
// the collection entry are chosen from.
// Everything one document stores.
struct DocumentoPreparato {
    ImportiDocumento importi;  // the document's amounts as the lines take them
    Partita documento;
    std::optional<Partita> pagamento;  // paid on another date
    ClientePreparato cliente;
};

// What the booking reads of one document beyond its amounts: the holder, the payment, the party.
struct DocumentoLetto {
    int id_anag = 0;
    int numdoc = 0;
    QString nome;               // the address book's name, else the document's holder
    int numeroRubrica = 0;      // the address-book number: the customer's code
    QString luogonasc;
    QDate datanasc;
    QString via, civico;        // the house number stored with the customer comes first
    QString cf, pi, tipoclifo;
    int pratica = 0;
    QString fascicolo;
    QDate datasaldo;
    QString ignorato;           // why the payment data are ignored ("" when they are not)
    bool pagatoDopo = false;    // paid after the document's date: a collection entry of its own
};

// The total of one side of the entry. The rounding comes after the sum, so that the residue of
// binary fractions does not show up as a difference between the two sides.
double somma(const QList<RigaPartita> &righe, const QString &lato, int valuta)
{
    double s = 0;
    for (const RigaPartita &r : righe)
        if (r.dareavere == lato)
            s += r.importo;
    return Arrotonda(s, valuta);
}

// One object is one run: the settings and counters read at the start serve every document of it.
// The in-memory counters stand for what the year's row will hold once the current document is
// committed, so whatever moves them must also be able to put them back.
class Importazione {
public:
    // The three arguments are kept by reference and not copied: they must outlive the object.
    Importazione(const CriteriFatture &c, const SceltaContoAppoggio &s, const std::function<bool(int)> &p)
        : criteri_(c), scelta_(s), prova_(p)
    {
    }
    EsitoImportFatture esegui();

private:
    // Fills the run's settings, counters and range; false means that the run must not start.
    bool controlli();
    // Null when the query fails; a result without rows is a valid answer and has its own message.
    std::unique_ptr<Risultato> seleziona();
    // 0 the document was booked or skipped; otherwise the error that ends the run.
    int documento(const Risultato &doc, int i);
    // Builds in memory everything the document will store and writes nothing, so that an error
    // found here needs no rollback.
    int prepara(const Risultato &doc, int i, DocumentoPreparato &p);
    int leggiIntestatario(const Risultato &doc, int i, DocumentoLetto &d);
    ImportiDocumento importi(const Risultato &doc, int i) const;
    void leggiSaldo(const Risultato &doc, int i, DocumentoLetto &d, ImportiDocumento &im) const;
    int leggiCliente(const Risultato &doc, int i, DocumentoLetto &d, ClientePreparato &c);
    int pareggia(const DocumentoLetto &d, const ImportiDocumento &im, QList<RigaPartita> &righe) const;
    // `fatturePrima`, `notePrima`: the counters as this run last wrote or read them.
    int salva(DocumentoPreparato &p, const Contatore &fatturePrima, const Contatore &notePrima);
    void pagamento(const DocumentoPreparato &p, const QDate &datasaldo, const QString &contoSaldo, Partita &pag) const;

    const CriteriFatture &criteri_;
    const SceltaContoAppoggio &scelta_;
    const std::function<bool(int)> &prova_;
    EsitoImportFatture esito_;
    Esercizio anno_;
    QSet<int> anni_;  // the company's fiscal years
    // An empty refund or social-security account here means "not usable", either missing in the
    // settings or unknown to the chart of accounts. The later steps test for emptiness only.
    ContiDocumentoImportato imp_;
    // Empty when the settings have no additional numbering. The letters from this one on belong to
    // documents issued outside Pondra.
    QString letteraAggiuntiva;
    int da_ = 0, a_ = 0;
    QString letteraDa_, letteraA_;
    bool perData_ = false;
    // In an ordinary year these move with each document; in the other years they keep the values
    // read at the start.
    Contatore fatture_, note_;
    // The letters as read at the start, next to the numbers still held in `anno_`: the pair used
    // for the comparison in a year that is not ordinary.
    QString num2fattIniziale_, num2noteIniziale_;
    // Number and letter of the document before the current one, which the sequence check continues
    // from.
    int precNumero_ = 0;
    QString precLettera_;
    int numeroDocumento_ = 0;  // the number named by the error messages
    QString testoErrore_;      // the message of an error of code 5
};

// Goes from the cheap checks to the costly ones: the criteria as typed, then the year and the
// settings, then the range against the counters. The range comes last because it needs the
// counters and the additional letter read before it.
bool Importazione::controlli()
{
    if (CercaElementoArray(array_codiva, 1, criteri_.codnimp.trimmed()) <= 0) {
        FaMyAlert(QStringLiteral("Codice spese N.I. non presente in tabella."));
        return false;
    }
    // Text that is not a number counts as 0, that is, as a criterion not given; the same holds for
    // the "from" number further down.
    bool ok = false;
    a_ = criteri_.a.trimmed().toInt(&ok);
    if (!ok)
        a_ = 0;
    const bool perNumero = a_ > 0;
    // An invalid date, or one not after this limit, counts as no date criterion.
    perData_ = criteri_.finoal.isValid() && criteri_.finoal > QDate(1989, 1, 1);
    if (perNumero && perData_) {
        FaMyAlert(QStringLiteral("E' ammesso solo un criterio d'importazione."));
        return false;
    }
    if (!perNumero && !perData_) {
        FaMyAlert(QStringLiteral("Manca il criterio d'importazione."));
        return false;
    }
    // Read again at the start of each run, because the year, its dates and the settings used below
    // all come from here.
    odatigen->caricadatigen();
    // A failed reading and a missing row for the year both stop the run: without the row there are
    // no counters to continue.
    const LetturaEsercizio letto = leggiRigaEsercizio(*odbzelnor, odatigen->esercur);
    if (!letto.ok || !letto.esercizio) {
        IOErr();
        return false;
    }
    anno_ = *letto.esercizio;
    const std::unique_ptr<Risultato> anni = anniDellAzienda(*odbzelnor);
    if (!anni) {
        IOErr();
        return false;
    }
    // The years are kept as a set so that each later payment can be checked against them without
    // another query.
    for (int i = 0; i < anni->righe(); ++i)
        anni_.insert(int(anni->intero(i, 0)));
    if (!odatigen->impostazione(QStringLiteral("oktabelle")).toBool()) {
        FaMyAlert(msg(QStringLiteral("msg_tabelleincomplete")));
        return false;
    }
    const auto conti = contiImpostazioniOAvviso();
    if (!conti)
        return false;
    imp_.impostazioni = *conti;
    imp_.codnimp = criteri_.codnimp.trimmed();
    // A refund account that is missing, unknown or the same as the taxable expenses account is
    // emptied, and the amounts then add the refund to the taxable expenses. With equal accounts
    // this gives one line in place of two on the same account.
    if (imp_.impostazioni.rimbforf.isEmpty() || !ControllaConto(imp_.impostazioni.rimbforf) ||
        imp_.impostazioni.rimbforf == imp_.impostazioni.spimp)
        imp_.impostazioni.rimbforf.clear();
    // An emptied account is no obstacle by itself: the run stops only on reaching a document that
    // has this withholding.
    if (imp_.impostazioni.ritprevi.isEmpty() || !ControllaConto(imp_.impostazioni.ritprevi))
        imp_.impostazioni.ritprevi.clear();
    const QString n2 = odatigen->impostazione(QStringLiteral("num2fsntd")).toString().trimmed().toUpper();
    // Only the first character of the setting counts.
    if (odatigen->impostazione(QStringLiteral("ckfattnstd")).toInt() == 1 && !n2.isEmpty())
        letteraAggiuntiva = n2.left(1);

    // The counters, with the carried-over start of an accounting continued within the year.
    fatture_ = {anno_.ctfattven, anno_.num2fatt.trimmed().toUpper(), anno_.lastdfven, false};
    note_ = {anno_.ctnoteven, anno_.num2note.trimmed().toUpper(), anno_.lastdnota, false};
    num2fattIniziale_ = fatture_.lettera;
    num2noteIniziale_ = note_.lettera;
    const QDate nuovaCont = odatigen->impostazione(QStringLiteral("datanewcon")).toDate();
    // The carried-over start applies only in the year of the new accounting, and for each series
    // only until its counter has a number. Until then the carried date is the earliest one
    // accepted.
    if (nuovaCont.isValid() && nuovaCont.year() == odatigen->esercur) {
        if (fatture_.numero <= 0) {
            fatture_.data = odatigen->impostazione(QStringLiteral("ripdatafat")).toDate();
            fatture_.iniziale = true;
        }
        if (note_.numero <= 0) {
            note_.data = odatigen->impostazione(QStringLiteral("ripdatanot")).toDate();
            note_.iniziale = true;
        }
    }
    // Credit notes have a counter of their own unless the settings number them together with the
    // invoices. Only a run limited to notes with their own numbering continues from the notes'
    // counter.
    const bool noteProprie = criteri_.opzione == DOCUMENTI_NOTE && !odatigen->stessanum;
    const int numeroInUso = noteProprie ? anno_.ctnoteven : anno_.ctfattven;
    const QString letteraInUso = noteProprie ? num2noteIniziale_ : num2fattIniziale_;

    if (perNumero) {
        da_ = criteri_.da.trimmed().toInt(&ok);
        if (!ok)
            da_ = 0;
        letteraDa_ = letteraValida(criteri_.letteraDa);
        letteraA_ = letteraValida(criteri_.letteraA);
        // With additional letter "M" a range may reach "L" but not "M". An additional letter "A",
        // or none, leaves the range unchecked here.
        if (letteraAggiuntiva > QLatin1String("A")
            && ((!letteraDa_.isEmpty() && letteraDa_ >= letteraAggiuntiva)
                || (!letteraA_.isEmpty() && letteraA_ >= letteraAggiuntiva))) {
            FaMyAlert(QStringLiteral("La sottonumerazione non può essere uguale o superiore a quella della fatturazione "
                                     "aggiuntiva. Elaborazione interrotta."));
            return false;
        }
        // In an ordinary year the range must start right after the last document taken. With the
        // counter at 12 without a letter, 13 or 12 "A" is accepted; at 12 "A", 13 or 12 "B"; a
        // start at 14 is refused, as it would leave a hole in the numbering.
        if (anno_.normale()) {
            const bool continua =
                da_ == numeroInUso + 1
                || (da_ == numeroInUso
                    && ((letteraInUso.isEmpty() && letteraDa_ == QLatin1String("A"))
                        || (!letteraDa_.isEmpty() && codice(letteraDa_) == codice(letteraInUso) + 1
                            && !letteraInUso.isEmpty())));
            if (!continua) {
                FaMyAlert(QStringLiteral("Criteri di ricerca incoerenti con le fatture già importate."));
                return false;
            }
            // The range is moved back to the last number taken, whatever valid start was typed. If
            // the user typed 13 but a 12 "A" exists, the query still finds it; number 12 itself
            // comes back too and is skipped as imported.
            da_ = numeroInUso;
            letteraDa_ = letteraInUso;
        }
    } else {
        da_ = anno_.ctfattven;
        letteraDa_ = num2fattIniziale_;
    }
    // The first document is compared with the counter of the year. In the other years the sequence
    // is not checked and these stay unset.
    if (anno_.normale()) {
        precNumero_ = perData_ ? anno_.ctfattven : numeroInUso;
        precLettera_ = perData_ ? num2fattIniziale_ : letteraInUso;
    }
    return true;
}

// Each condition with a placeholder adds its values in the same step: the two lists must keep the
// same order, since the values are bound by position.
std::unique_ptr<Risultato> Importazione::seleziona()
{
    QStringList condizioni{QStringLiteral("doc.inte_indir = indir.id_indir"), QStringLiteral("doc.id_tavrin = ?")};
    QVariantList valori{odatigen->id_tavrin};
    if (!perData_) {
        condizioni << QStringLiteral("doc.data >= ?") << QStringLiteral("doc.data <= ?");
        valori << odatigen->esercinit << odatigen->esercend;
        // The "from" letter bounds only the first number of the range, the "to" letter only the
        // last one; the numbers between are taken with every letter.
        if (letteraDa_.isEmpty()) {
            condizioni << QStringLiteral("doc.numero >= ?");
            valori << da_;
        } else {
            condizioni << QStringLiteral("(doc.numero > ? OR (doc.numero = ? AND (TRIM(doc.num2) = '' OR UPPER(doc.num2) >= ?)))");
            valori << da_ << da_ << letteraDa_;
        }
        // A range up to 20 "B" takes 20 "A" and 20 "B" but leaves out 20 "C"; without a letter
        // every document numbered 20 is taken.
        if (letteraA_.isEmpty()) {
            condizioni << QStringLiteral("doc.numero <= ?");
            valori << a_;
        } else {
            condizioni << QStringLiteral("(doc.numero < ? OR (doc.numero = ? AND UPPER(doc.num2) <= ?))");
            valori << a_ << a_ << letteraA_;
        }
    } else {
        // The last imported number is taken again, so that a letter issued after it follows
        // the counter; the document itself and its earlier letters are skipped as imported.
        condizioni << QStringLiteral("doc.data >= ?") << QStringLiteral("doc.data <= ?") << QStringLiteral("doc.data <= ?")
                   << QStringLiteral("doc.numero >= ?");
        valori << anno_.lastdfven << odatigen->esercend << criteri_.finoal << anno_.ctfattven;
    }
    if (criteri_.opzione == DOCUMENTI_FATTURE)
        condizioni << QStringLiteral("doc.tipodoc = 11");
    else if (criteri_.opzione == DOCUMENTI_NOTE)
        condizioni << QStringLiteral("doc.tipodoc = 12");
    else
        condizioni << QStringLiteral("doc.tipodoc IN (11, 12)");
    // The order by number and then letter is what the sequence check relies on: 12, 12 "A", 12
    // "B", 13. The address columns come from the join with `indir` and are read later from the
    // same row as the document's own.
    return odbpondra->eseguiquery({QStringLiteral("doc"), QStringLiteral("indir")},
                                  {QStringLiteral("doc.*"), QStringLiteral("indir.via"), QStringLiteral("indir.citta"),
                                   QStringLiteral("indir.cap"), QStringLiteral("indir.prov"), QStringLiteral("indir.nazione")},
                                  condizioni.join(QStringLiteral(" AND ")),
                                  QStringList{QStringLiteral("doc.numero"), QStringLiteral("doc.num2"), QStringLiteral("doc.id_doc")},
                                  valori);
}

// Runs the checks, the query and the loop, then shows the outcome. The wait notice is closed on
// each path before the final messages.
EsitoImportFatture Importazione::esegui()
{
    if (!controlli())
        return esito_;
    WaitStart(kAttesa);
    auto doc = seleziona();
    if (!doc) {
        WaitEnd();
        IOErr();
        return esito_;
    }
    // Set once the documents have been read, even if there are none or a later one fails; the
    // error and the count tell the rest.
    esito_.eseguita = true;
    if (doc->righe() == 0) {
        WaitEnd();
        FaMyAlert(QStringLiteral("Non risultano documenti importabili"));
        return esito_;
    }
    // The loop ends at the first error, because the next documents would no longer follow the
    // counter.
    for (int i = 0; i < doc->righe() && esito_.errore == IMPORT_ERRORE_NESSUNO; ++i)
        esito_.errore = documento(*doc, i);
    WaitEnd();
    const QString numero = QString::number(numeroDocumento_);
    switch (esito_.errore) {
    case IMPORT_ERRORE_NESSUNO:
        if (esito_.importati > 0)
            FaMyAlert(QStringLiteral("Sono stati importati n. %1 documenti").arg(esito_.importati));
        break;
    // The reason was already shown where the run was stopped, so nothing is added here.
    case IMPORT_ERRORE_FERMATA:
        break;
    default:
        FaMyAlert(QStringLiteral("ERRORE! Importazione interrotta."));
        switch (esito_.errore) {
        case IMPORT_ERRORE_SEQUENZA:
            FaMyAlert(QStringLiteral("ERRORE di sequenza nell'archivio fatturazione"));
            break;
        case IMPORT_ERRORE_RITPREVI:
            FaMyAlert(QStringLiteral("Non risulta assegnato il conto per le ritenute previdenziali"));
            break;
        case IMPORT_ERRORE_PAREGGIO:
            FaMyAlert(QStringLiteral("Non pareggiano gli importi del documento n. ") + numero);
            break;
        case IMPORT_ERRORE_INTESTATARIO:
            FaMyAlert(QStringLiteral("Non risulta nella Rubrica di Pondra Gestione l'intestatario del documento n. ") + numero
                      + QStringLiteral(". Creare la scheda ed agganciarla all'intestatario della fattura."));
            break;
        case IMPORT_ERRORE_CODICE_CLIENTE:
            FaMyAlert(testoErrore_);
            break;
        // A reading or writing error ends here: its details were shown by `IOErr` at the point of
        // failure, and only the general message is added.
        default:
            break;
        }
    }
    return esito_;
}

// Checks one document, advances the counters and books it. The order matters: a document already
// imported must be left out before the sequence check, which would refuse it, and the counters
// must move before the save, which writes them to the year's row.
int Importazione::documento(const Risultato &doc, int i)
{
    const int numero = int(campoIntero(doc, i, QStringLiteral("numero")));
    const QString lettera = campoTesto(doc, i, QStringLiteral("num2")).trimmed().toUpper();
    const QDate data = campoData(doc, i, QStringLiteral("data"));
    // The selection returns types 11 and 12 only, so whatever is not 11 is a credit note.
    const bool nota = campoIntero(doc, i, QStringLiteral("tipodoc")) != 11;
    numeroDocumento_ = numero;
    // The additional numbering.
    if (letteraAggiuntiva > QLatin1String("A") && !lettera.isEmpty() && lettera >= letteraAggiuntiva) {
        FaMyAlert(QStringLiteral("Il Documento ") + QString::number(numero)
                  + QStringLiteral(" utilizza una sottonumerazione incompatibile con la fatturazione aggiuntiva extra Pondra\n")
                  + kInterrotta);
        return IMPORT_ERRORE_FERMATA;
    }
    // Already imported.
    {
        const bool perNote = criteri_.opzione == DOCUMENTI_NOTE;
        const Contatore &c = perNote ? note_ : fatture_;
        // The letter compared is the one of the same counter state as the number, so that a
        // lettered document right after a number this run has taken is not skipped.
        const int corrente = anno_.normale() ? c.numero : (perNote ? anno_.ctnoteven : anno_.ctfattven);
        const QString letteraCorrente = anno_.normale() ? c.lettera : (perNote ? num2noteIniziale_ : num2fattIniziale_);
        // With the counter at 12 "A", documents 12 and 12 "A" are skipped and 12 "B" goes on. The
        // skip returns no error, so that the loop continues, and does not raise the count of
        // imported documents.
        if (numero == corrente && codice(lettera) <= codice(letteraCorrente))
            return IMPORT_ERRORE_NESSUNO;
    }
    // Currency.
    if (campoIntero(doc, i, QStringLiteral("id_valuta")) != anno_.valutaeser) {
        FaMyAlert(QStringLiteral("Il Documento ") + QString::number(numero)
                  + QStringLiteral(" utilizza una valuta diversa da quella dell'esercizio trattato.\n") + kInterrotta);
        return IMPORT_ERRORE_FERMATA;
    }
    // Social-security withholding without its account.
    if (campoNumero(doc, i, QStringLiteral("ritprevi")) > 0 && imp_.impostazioni.ritprevi.isEmpty())
        return IMPORT_ERRORE_RITPREVI;
    // Sequence, in an ordinary year.
    Contatore fattureIniziali = fatture_, noteIniziali = note_;
    const int precNumero = precNumero_;
    const QString precLettera = precLettera_;
    if (anno_.normale()) {
        // A reference, so that the assignments below change the run's own counter. Credit notes
        // numbered together with the invoices advance the invoices' counter.
        Contatore &c = nota && !odatigen->stessanum ? note_ : fatture_;
        const bool delleNote = &c == &note_;
        // At the carried-over start there is no previous number to compare with: the first
        // document is accepted with whatever number it has, provided that its date is not before
        // the carried one, and the sequence begins there.
        if (c.iniziale) {
            if (c.data.isValid() && data < c.data) {
                FaMyAlert(delleNote ? QStringLiteral("Ordine date note di credito inaccettabile.")
                                    : QStringLiteral("Ordine delle date inaccettabile."));
                return IMPORT_ERRORE_SEQUENZA;
            }
        } else {
            const bool senzaLettera = lettera.isEmpty() || codice(lettera) < u'A';
            // After 12 come 13 or 12 "A"; after 12 "A" come 13 or 12 "B". Refused are 14, 13 "A"
            // directly after 12, and 12 "C" after 12 "A". The date may be equal to the previous
            // one but not earlier.
            const bool segue = (numero == precNumero_ + 1 && senzaLettera)
                               || (numero == precNumero_ && precLettera_.isEmpty() && lettera == QLatin1String("A"))
                               || (numero == precNumero_ && !precLettera_.isEmpty()
                                   && codice(lettera) == codice(precLettera_) + 1);
            if ((c.data.isValid() && data < c.data) || !segue) {
                FaMyAlert(delleNote ? QStringLiteral("Numerazione note di credito inaccettabile.")
                                    : msg(QStringLiteral("msg_numfattimporterr")));
                return IMPORT_ERRORE_SEQUENZA;
            }
        }
        c.numero = numero;
        c.lettera = lettera;
        c.data = data;
        // From here on the sequence applies to this series in full.
        c.iniziale = false;
        precNumero_ = numero;
        precLettera_ = lettera;
    }
    // Booking, then one transaction for everything the document stores.
    DocumentoPreparato p;
    int errore = prepara(doc, i, p);
    if (errore == IMPORT_ERRORE_NESSUNO)
        errore = salva(p, fattureIniziali, noteIniziali);
    // The counters go back to the last document booked, so that memory and the year's row agree
    // again.
    if (errore != IMPORT_ERRORE_NESSUNO) {
        fatture_ = fattureIniziali;
        note_ = noteIniziali;
        precNumero_ = precNumero;
        precLettera_ = precLettera;
    }
    return errore;
}

// The holder of the document and its address-book entry: its name, number and birth data.
int Importazione::leggiIntestatario(const Risultato &doc, int i, DocumentoLetto &d)
{
    d.id_anag = int(campoIntero(doc, i, QStringLiteral("id_anag")));
    d.numdoc = int(campoIntero(doc, i, QStringLiteral("numero")));
    // Without an entry id there is no customer to tie the document to, and the run ends with the
    // message that asks for the entry to be created.
    if (d.id_anag <= 0)
        return IMPORT_ERRORE_INTESTATARIO;
    auto voce = odbpondra->eseguiquery({QStringLiteral("anag")},
                                       {QStringLiteral("numero"), QStringLiteral("denom"), QStringLiteral("nome"),
                                        QStringLiteral("comun_nasc"), QStringLiteral("data_nasc")},
                                       QStringLiteral("id_anag = ?"), std::nullopt, {d.id_anag});
    if (!voce) {
        IOErr();
        return IMPORT_ERRORE_SCRITTURA;
    }
    const bool inRubrica = voce->righe() > 0;
    // The outer trim removes the joining blank when either part is empty.
    d.nome = inRubrica ? (voce->testo(0, 1).trimmed() + QLatin1Char(' ') + voce->testo(0, 2).trimmed()).trimmed()
                       : campoTesto(doc, i, QStringLiteral("inte_denom")).trimmed();
    d.numeroRubrica = inRubrica ? int(voce->intero(0, 0)) : 0;
    d.luogonasc = inRubrica ? voce->testo(0, 3).trimmed() : QString();
    d.datanasc = inRubrica ? voce->data(0, 4) : QDate();
    return IMPORT_ERRORE_NESSUNO;
}

// The document's amounts and the fees account: the refund taken with the taxable expenses
// when the settings have no refund account.
ImportiDocumento Importazione::importi(const Risultato &doc, int i) const
{
    auto numero = [&](const char *c) { return campoNumero(doc, i, QString::fromLatin1(c)); };
    ImportiDocumento im;
    im.nota = campoIntero(doc, i, QStringLiteral("tipodoc")) != 11;
    im.data = campoData(doc, i, QStringLiteral("data"));
    // A document is imported in the year's currency only (see the check of its currency).
    im.valuta = valutaOEuro(anno_.valutaeser);
    // The fees are net of the discount: 1000 with a discount of 50 gives 950.
    im.onorari = Arrotonda(GetCompetenzeDoc(doc, i) - numero("sconto"), im.valuta);
    im.spese = GetSpeseImponibiliDoc(doc, i);
    im.speseNi = GetSpeseNonImponibiliDoc(doc, i);
    im.rimborso = GetRimbForfDoc(doc, i);
    // Expenses of 100 and a refund of 15 become expenses of 115 and no refund. The refund must go
    // to 0, or it would be booked twice.
    if (imp_.impostazioni.rimbforf.isEmpty()) {
        im.spese = Arrotonda(im.spese + im.rimborso, im.valuta);
        im.rimborso = 0;
    }
    im.irpef = numero("irpef_imp");
    im.ritprevi = numero("ritprevi");
    im.cnap = numero("cnap");
    im.iva = numero("iva_imp");
    // Both withholdings are kept by the customer and both have their line on the customer's
    // side: the amount due leaves out the social-security one too, or the entry would not balance.
    im.dovuto = Arrotonda(numero("importo") - im.irpef - im.ritprevi, im.valuta);
    im.codiva = campoTesto(doc, i, QStringLiteral("iva_codice")).trimmed();
    im.cnapImponibile = campoLogico(doc, i, QStringLiteral("cnap_impon"));
    const int pratica = int(campoIntero(doc, i, QStringLiteral("id_pratica")));
    // The social-security withholding comes first, together with type 4 documents that have no
    // case file; then the income-tax withholding decides between the two ordinary fees accounts. A
    // document with both withholdings therefore goes to `cessioni`.
    im.contoOnorari = (pratica <= 0 && campoIntero(doc, i, QStringLiteral("tipofatt")) == 4) || im.ritprevi > 0
                          ? imp_.impostazioni.cessioni
                          : (im.irpef > 0 ? imp_.impostazioni.rconrit : imp_.impostazioni.rsenzarit);
    return im;
}

// The payment: on the document's date, later (in a year that exists), or ignored with its reason
// (no collection is stored in a year the company lacks, nor before its document).
void Importazione::leggiSaldo(const Risultato &doc, int i, DocumentoLetto &d, ImportiDocumento &im) const
{
    d.datasaldo = campoData(doc, i, QStringLiteral("datasaldo"));
    // Without a date the document is unpaid: neither flag is set and the whole amount stays open
    // on the customer's account.
    if (!d.datasaldo.isValid())
        return;
    auto intero = [&](const char *c) { return int(campoIntero(doc, i, QString::fromLatin1(c))); };
    // The account is composed even when the payment is then ignored; it is used only if one of the
    // two payment flags is set.
    im.contoSaldo = CreaIDConto(intero("n_gruppo"), intero("n_conto"), intero("n_sub"));
    if (!ControllaConto(im.contoSaldo))
        d.ignorato = QStringLiteral("Non esiste il Conto di Saldo ");
    else if (d.datasaldo != im.data && (d.datasaldo.year() > odatigen->lasteserc || !anni_.contains(d.datasaldo.year())))
        d.ignorato = QStringLiteral("Controllare: non é istituito l'esercizio per il saldo ");
    else if (d.datasaldo < im.data)
        d.ignorato = QStringLiteral("Controllare: il saldo del %1 precede la data").arg(formatoData(d.datasaldo));
    else if (d.datasaldo == im.data)
        im.pagatoAllaData = true;
    else
        d.pagatoDopo = true;
}

// The registry customer: a code held by another holder stops the document, so that the registry
// never holds two customers with one code. The fields every booking writes.
int Importazione::leggiCliente(const Risultato &doc, int i, DocumentoLetto &d, ClientePreparato &c)
{
    auto testo = [&](const char *k) { return campoTesto(doc, i, QString::fromLatin1(k)).trimmed(); };
    // The customer is looked up by code among the customers only (`natclifo` 1). The order makes
    // the choice stable if several rows have the code: the one with the lowest id is taken.
    auto trovati = odbzelnor->eseguiquery({QStringLiteral("anagcf")},
                                          {QStringLiteral("anag_id"), QStringLiteral("id_pondra"), QStringLiteral("ncivico")},
                                          QStringLiteral("natclifo = 1 AND codclifo = ?"),
                                          QStringList{QStringLiteral("anag_id")}, {d.numeroRubrica});
    if (!trovati) {
        IOErr();
        return IMPORT_ERRORE_SCRITTURA;
    }
    c.codclifo = d.numeroRubrica;
    c.id_pondra = d.id_anag;
    if (trovati->righe() > 0) {
        // The same code with another `id_pondra` is a different party: updating the row would
        // overwrite that party's data.
        if (trovati->intero(0, 1) != d.id_anag) {
            testoErrore_ = QStringLiteral("Il codice cliente %1 appartiene in anagrafica ad un altro intestatario: "
                                          "il documento n. %2 non è stato importato.")
                               .arg(d.numeroRubrica)
                               .arg(d.numdoc);
            return IMPORT_ERRORE_CODICE_CLIENTE;
        }
        c.nuovo = false;
        c.anag_id = int(trovati->intero(0, 0));
        // A house number already in the registry prevails over the one taken from the address. It
        // is put back into `d`, so the document's header, built afterwards, carries it as well.
        const QString stored = trovati->testo(0, 2).trimmed();
        if (!stored.isEmpty())
            d.civico = stored;
    }
    const QString tab = QStringLiteral("anagcf");
    // Each text is cut to its column's width here, before the statement is built, so that a long
    // name or address does not make the write fail.
    auto t = [&](const char *campo, const QString &v) {
        c.campi.insert(QString::fromLatin1(campo), taglia(tab, QString::fromLatin1(campo), v));
    };
    t("tipoclifo", d.tipoclifo);
    t("denom", d.nome);
    t("indir", d.via);
    t("citta", testo("citta"));
    t("cap", testo("cap"));
    t("prov", testo("prov"));
    t("naz", testo("nazione"));
    t("codfisc", d.cf);
    t("partiva", d.pi);
    // A date has no width to cut and goes in directly.
    c.campi.insert(QStringLiteral("datanasc"), d.datanasc);
    t("luogonasc", d.luogonasc);
    t("ncivico", d.civico);
    return IMPORT_ERRORE_NESSUNO;
}

// The document entry's header, from the row and what was read.
void testataDocumento(const Risultato &doc, int i, const DocumentoLetto &d, const ImportiDocumento &im,
                      TestataPartita &h)
{
    auto testo = [&](const char *c) { return campoTesto(doc, i, QString::fromLatin1(c)).trimmed(); };
    auto numero = [&](const char *c) { return campoNumero(doc, i, QString::fromLatin1(c)); };
    h.datareg = im.data;
    h.settore = SETTORE_VENDITE;
    h.codspesa = im.nota ? CODSPESA_NOTA : CODSPESA_FATTURA;
    h.tipo = false;
    // The total before the withholdings, whereas `riscosso` below is the amount actually due from
    // the customer.
    h.importot = numero("importo");
    h.codocum = a10(d.numdoc);
    h.num2 = testo("num2").toUpper();
    h.pondra_id = d.id_anag;
    h.pratica_id = d.pratica;
    // Registration and document date are the same for an imported document.
    h.datadocum = im.data;
    h.codcliforn = d.numeroRubrica;
    h.fascicolo = d.fascicolo;
    h.denom = d.nome;
    h.indirizzo = d.via;
    h.citta = testo("citta");
    h.cap = testo("cap");
    h.prov = testo("prov");
    h.nazione = testo("nazione");
    h.codfisc = d.cf;
    h.partiva = d.pi;
    h.tipoclifo = d.tipoclifo;
    h.datanasc = d.datanasc;
    h.luogonasc = d.luogonasc;
    h.n_civico = d.civico;
    h.attvers = campoLogico(doc, i, QStringLiteral("attvers"));
    h.codpartita = campoLogico(doc, i, QStringLiteral("riba")) ? QStringLiteral("   R") : QString();
    h.totiva = im.iva;
    h.tipofatven = 0;
    h.valuta = h.valutaorig = int(campoIntero(doc, i, QStringLiteral("id_valuta")));
    h.causale = testo("descr");
    h.ritprevi = im.ritprevi;
    h.percprevi = numero("percprevi");
    h.capimpon = im.cnapImponibile;
    h.perccnap = numero("cnap_perc");
    // The withholding's percentage and flag are set only with an amount, so that a percentage
    // without a withholding does not reach the entry.
    if (im.irpef > 0) {
        h.ritirpef = im.irpef;
        h.conritirpe = true;
        h.percirpef = numero("irpef_perc");
    }
    // Paid on its own date, the document contains its collection and `pagcontest` marks it. Paid
    // later it is marked as settled too, but the collection has an entry of its own, which reads
    // the amount from `riscosso`.
    if (im.pagatoAllaData) {
        h.datasaldo = im.data;
        h.saldato = true;
        h.riscosso = im.dovuto;
        h.pagcontest = true;
    } else if (d.pagatoDopo) {
        h.datasaldo = d.datasaldo;
        h.saldato = true;
        h.riscosso = im.dovuto;
    }
}

// The ignored payment's message, then the balance: a difference is booked on a sub-account the
// user names, or the document is not imported.
int Importazione::pareggia(const DocumentoLetto &d, const ImportiDocumento &im, QList<RigaPartita> &r) const
{
    if (!d.ignorato.isEmpty())
        FaMyAlert(d.ignorato + (im.nota ? QStringLiteral(" della Nota n. ") : QStringLiteral(" della Fattura n. ")) +
                  a10(d.numdoc) + QStringLiteral(" - Dati saldo ignorati."));
    const double dare = somma(r, D, im.valuta), avere = somma(r, A, im.valuta);
    // The comparison is made in the currency's precision, not on the raw floating-point values.
    if (stessoImporto(dare, avere, im.valuta))
        return IMPORT_ERRORE_NESSUNO;
    const double differenza = Arrotonda(qMax(dare, avere) - qMin(dare, avere), im.valuta);
    // The missing side is the lower one: with 1268.80 in debit and 1268.79 in credit the
    // difference of 0.01 goes to credit.
    const QString manca = avere > dare ? D : A;
    const QString domanda = QStringLiteral("La scrittura non pareggia in ")
                            + (manca == D ? QStringLiteral("dare per E. ") : QStringLiteral("avere per E."))
                            + QString::number(differenza, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','))
                            + QStringLiteral(" - Se giustificabile, vuoi comunicare un sottoconto d'appoggio?");
    // A refusal, or a caller that supplied no way to choose the account, leaves the document out
    // and ends the run.
    if (FaMyAlert(domanda, 1) != QLatin1String("S") || !scelta_)
        return IMPORT_ERRORE_PAREGGIO;
    const QString conto = scelta_().trimmed();
    int g = 0, cc = 0, s = 0;
    TraduciIDConto(conto, g, cc, s);
    // The account must exist and go down to the sub-account: a group or a main account alone is
    // refused.
    if (conto.isEmpty() || cc <= 0 || s <= 0 || !ControllaConto(conto))
        return IMPORT_ERRORE_PAREGGIO;
    // This line closes the difference exactly, so the two sides are not summed again.
    r << rigaImport(conto, manca, differenza, im.data);
    return IMPORT_ERRORE_NESSUNO;
}

int Importazione::prepara(const Risultato &doc, int i, DocumentoPreparato &p)
{
    // The checks and the readings before anything is built: the holder, the amounts, the
    // address, the case file, the payment, the party's kind and the registry customer.
    DocumentoLetto d;
    if (const int errore = leggiIntestatario(doc, i, d); errore != IMPORT_ERRORE_NESSUNO)
        return errore;
    p.importi = importi(doc, i);
    // A reference into the prepared document: the payment data that `leggiSaldo` adds must reach
    // both the lines and the collection entry.
    ImportiDocumento &im = p.importi;
    d.via = campoTesto(doc, i, QStringLiteral("via")).trimmed();
    // Taken from the address before the registry is read, as that reading may replace it with the
    // stored number.
    d.civico = numerocivico(d.via);
    d.pratica = int(campoIntero(doc, i, QStringLiteral("id_pratica")));
    d.fascicolo = d.pratica > 0 ? GetFascicoloFromID(d.pratica) : QString();
    leggiSaldo(doc, i, d, im);
    d.cf = campoTesto(doc, i, QStringLiteral("inte_cf")).trimmed();
    d.pi = campoTesto(doc, i, QStringLiteral("inte_pi")).trimmed();
    // No VAT number gives "F"; a VAT number alone, or equal to the fiscal code, gives "G"; two
    // different codes give "P" for holder type 10 and "D" otherwise.
    if (d.pi.isEmpty())
        d.tipoclifo = QStringLiteral("F");
    else if (d.cf.isEmpty() || d.pi == d.cf)
        d.tipoclifo = QStringLiteral("G");
    else
        d.tipoclifo = campoIntero(doc, i, QStringLiteral("inte_tipo")) == 10 ? QStringLiteral("P") : QStringLiteral("D");
    // Comes before the header and any question about the balance, so that the user is not asked
    // about a document that cannot be booked.
    if (const int errore = leggiCliente(doc, i, d, p.cliente); errore != IMPORT_ERRORE_NESSUNO)
        return errore;

    // The document entry: its header and its lines, then the balance.
    testataDocumento(doc, i, d, im, p.documento.testata);
    // The lines depend on whether the payment falls on the document's date, so they are built
    // after the payment has been read.
    p.documento.righe = righeDocumentoImportato(im, imp_);
    if (const int errore = pareggia(d, im, p.documento.righe); errore != IMPORT_ERRORE_NESSUNO)
        return errore;

    // Paid on another date: the collection entry.
    if (d.pagatoDopo) {
        Partita pag;
        pagamento(p, d.datasaldo, im.contoSaldo, pag);
        p.pagamento = pag;
    }
    return IMPORT_ERRORE_NESSUNO;
}

// Builds the collection entry from the finished document: the header supplies the party and the
// amount due, the amounts supply the revenue to move. For an invoice the customer's account is
// credited and the settlement account debited; for a credit note the sides are exchanged.
void Importazione::pagamento(const DocumentoPreparato &p, const QDate &datasaldo, const QString &contoSaldo,
                             Partita &pag) const
{
    const TestataPartita &d = p.documento.testata;
    const bool nota = d.codspesa == CODSPESA_NOTA;
    const QString ricavo = nota ? D : A;
    const QString cliente = nota ? A : D;
    const double dovuto = d.riscosso;
    TestataPartita &h = pag.testata;
    h.datareg = datasaldo;
    h.settore = SETTORE_VENDITE;
    h.codspesa = d.codspesa;
    // Distinguishes the collection from the document's own entry, where this is false.
    h.tipo = true;
    h.pagcontest = true;
    h.datasaldo = datasaldo;
    h.saldato = true;
    h.riscosso = h.importot = dovuto;
    h.codocum = d.codocum;
    h.pratica_id = d.pratica_id;
    h.datadocum = d.datadocum;
    h.codcliforn = d.codcliforn;
    h.fascicolo = d.fascicolo;
    h.denom = d.denom;
    h.codfisc = d.codfisc;
    h.partiva = d.partiva;
    h.pondra_id = d.pondra_id;
    h.ritirpef = d.ritirpef;
    h.conritirpe = d.conritirpe;
    h.percirpef = d.percirpef;
    h.attvers = d.attvers;
    h.tipofatven = 0;
    h.valuta = d.valuta;
    h.valutaorig = d.valutaorig;
    h.ritprevi = d.ritprevi;
    h.percprevi = d.percprevi;
    h.capimpon = d.capimpon;
    h.perccnap = d.perccnap;
    // The reason shows the customer's name, with a general text when there is none.
    h.causale = d.denom.isEmpty() ? QStringLiteral("Registrazione del saldo") : d.denom;
    QList<RigaPartita> &r = pag.righe;
    if (saldiCassa(qualecont())) {
        // The revenue moved onto the cash basis; amounts above 0 only.
        double sospeso = 0;
        // Adds a line and keeps the running balance: the revenue side counts as plus, the
        // withholdings on the customer's side as minus. Amounts of 0 are left out, which also
        // keeps an emptied refund account from being used, since its amount was moved to the
        // expenses.
        auto sposta = [&](const QString &conto, double importo, const QString &lato, const QString &codiva, int segno) {
            if (importo <= 0)
                return;
            r << rigaImport(conto, lato, importo, datasaldo, codiva);
            sospeso += segno * importo;
        };
        sposta(p.importi.contoOnorari, p.importi.onorari, ricavo, CODIVA_DA_DOCUMENTO, 1);
        sposta(imp_.impostazioni.rimbforf, p.importi.rimborso, ricavo, CODIVA_DA_DOCUMENTO, 1);
        sposta(imp_.impostazioni.spimp, p.importi.spese, ricavo, CODIVA_DA_DOCUMENTO, 1);
        bool cnapCassa = false;
        // The fund contribution is moved only if its account is set and classed on the cash basis;
        // otherwise it stays out of both the lines and the balance.
        if (!imp_.impostazioni.cnap.isEmpty())
            GetCodClasseCompe(imp_.impostazioni.cnap, imp_.impostazioni, cnapCassa);
        if (cnapCassa)
            sposta(imp_.impostazioni.cnap, p.importi.cnap, ricavo, d.capimpon ? CODIVA_DA_DOCUMENTO : QString(), 1);
        sposta(imp_.impostazioni.antnimp, p.importi.speseNi, ricavo, QString(), 1);
        sposta(imp_.impostazioni.ritsubita, p.importi.irpef, cliente, QString(), -1);
        sposta(imp_.impostazioni.ritprevi, p.importi.ritprevi, cliente, QString(), -1);
        // Fees of 1000, a contribution of 40 and a withholding of 200 leave 840. On an invoice the
        // credits are 1040 and the debits 200 plus this 840, so the moved lines balance by
        // themselves.
        sospeso = Arrotonda(sospeso, p.importi.valuta);
        if (sospeso > 0)
            r << rigaImport(imp_.impostazioni.clisosp, cliente, sospeso, datasaldo, CODIVA_DA_DOCUMENTO);
    }
    // The collection proper, written in either kind of accounting: the same amount on the
    // customer's account and on the settlement account.
    r << rigaImport(imp_.impostazioni.contocli, ricavo, dovuto, datasaldo)
      << rigaImport(contoSaldo, cliente, dovuto, datasaldo);
}

// Stores the document, its collection, the counters and the customer together or not at all. Each
// step runs only if the ones before succeeded, and the commit comes last.
int Importazione::salva(DocumentoPreparato &p, const Contatore &fatturePrima, const Contatore &notePrima)
{
    Transazione tx(*odbzelnor);
    if (!tx.aperta()) {
        IOErr();
        return IMPORT_ERRORE_SCRITTURA;
    }
    bool ok = scriviImport(tx, imp_.impostazioni, p.documento);
    if (ok && p.pagamento) {
        // Ties the collection to its document. The number is read after the document has been
        // written, so the two writes cannot be exchanged.
        p.pagamento->testata.madrerata = p.documento.testata.numreg;
        ok = scriviImport(tx, imp_.impostazioni, *p.pagamento);
    }
    // The year's counters, under the transaction's lock: another workstation that booked
    // documents since this run read them has moved them, and this document may be one of its.
    bool altraPostazione = false;
    if (ok) {
        const LetturaEsercizio letto = leggiEsercizioPerAggiornare(tx, anno_.id_anno);
        ok = letto.ok && letto.esercizio;
        if (ok) {
            const Esercizio &m = *letto.esercizio;
            // The row is compared with the counters from before this document, not with the
            // current ones, which have already moved. When booking 13 the row must still say 12;
            // if it says 13, another workstation got there first.
            altraPostazione = m.ctfattven != fatturePrima.numero ||
                              m.num2fatt.trimmed().toUpper() != fatturePrima.lettera ||
                              m.ctnoteven != notePrima.numero || m.num2note.trimmed().toUpper() != notePrima.lettera;
            ok = !altraPostazione;
        }
        if (ok) {
            // Starts from the row just read under the lock, so that the year's other fields are
            // written back as they are now and not as they were at the start of the run.
            Esercizio e = *letto.esercizio;
            e.ctfattven = fatture_.numero;
            e.num2fatt = fatture_.lettera;
            e.lastdfven = fatture_.data;
            e.ctnoteven = note_.numero;
            e.num2note = note_.lettera;
            e.lastdnota = note_.data;
            ok = scriviEsercizio(tx, e);
        }
    }
    // The registry customer.
    if (ok) {
        ClientePreparato &c = p.cliente;
        const QString schema = odbzelnor->schema();
        // The values are taken key by key in the order of this list, and the columns and values
        // added below must keep the same order, because the placeholders are bound by position.
        QStringList campi = c.campi.keys();
        QVariantList valori;
        for (const QString &k : campi)
            valori << c.campi.value(k);
        if (c.nuovo) {
            // The id is taken only once the entries and counters are written; an id not above 0
            // counts as a failure and the INSERT is not attempted.
            c.anag_id = ocursorid->nuovoid(QStringLiteral("anagcf"));
            ok = c.anag_id > 0;
            campi << QStringLiteral("anag_id") << QStringLiteral("natclifo") << QStringLiteral("codclifo")
                  << QStringLiteral("id_pondra") << QStringLiteral("valsitprec");
            valori << c.anag_id << 1 << c.codclifo << c.id_pondra << anno_.valutaeser;
            QStringList segnaposto;
            for (int k = 0; k < campi.size(); ++k)
                segnaposto << QStringLiteral("?");
            ok = ok && odbzelnor->eseguicomando(QStringLiteral("INSERT INTO %1.anagcf (%2) VALUES (%3)")
                                                    .arg(schema, campi.join(QStringLiteral(", ")),
                                                         segnaposto.join(QStringLiteral(", "))),
                                                valori);
        } else {
            // Only the fields every booking writes are refreshed; the customer's nature, code and
            // link to the address book stay as stored.
            QStringList assegnazioni;
            for (const QString &k : campi)
                assegnazioni << k + QStringLiteral(" = ?");
            // The id goes last, as the WHERE clause holds the last placeholder.
            valori << c.anag_id;
            ok = odbzelnor->eseguicomando(QStringLiteral("UPDATE %1.anagcf SET %2 WHERE anag_id = ?")
                                              .arg(schema, assegnazioni.join(QStringLiteral(", "))),
                                          valori);
        }
    }
    // The caller's last word before the commit, called with the count this document would bring
    // the run to. A false answer is treated like a failed write and undoes the document; an empty
    // function is not called.
    if (ok && prova_ && !prova_(esito_.importati + 1))
        ok = false;
    ok = ok && tx.commit();
    // The rollback comes before the message, so that the lock on the year's row is not held while
    // the dialog waits for the user.
    if (altraPostazione) {
        tx.rollback();
        FaMyAlert(QStringLiteral("Il Documento ") + QString::number(numeroDocumento_)
                  + QStringLiteral(" non è stato registrato: un'altra postazione ha importato documenti nel frattempo.\n")
                  + kInterrotta);
        return IMPORT_ERRORE_FERMATA;
    }
    if (!ok) {
        tx.rollback();
        IOErr();
        return IMPORT_ERRORE_SCRITTURA;
    }
    // Counted only after the commit, so the total shown is the number of documents really stored.
    ++esito_.importati;
    return IMPORT_ERRORE_NESSUNO;
}

} // namespace

// An accounting kind without the link returns silently with the default outcome; a linked kind
// whose archive is not open gets a message. The run keeps references to the arguments, which is
// sound because it ends within this call.
EsitoImportFatture importafatture(const CriteriFatture &criteri, const SceltaContoAppoggio &scelta,
                                  const std::function<bool(int)> &prova)
{
    if (!odatigen || !odbzelnor || !tipoCollegato(qualecont()))
        return {};
    if (!odbpondra || !odbpondra->aperto()) {
        FaMyAlert(msg(QStringLiteral("msg_pondranoncollegato")));
        return {};
    }
    Importazione run(criteri, scelta, prova);
    return run.esegui();
}

// Prepares the label with the last number taken and, where it is unambiguous, the number to
// propose as the start of the next import. If the year cannot be read, the label is built from an
// empty one.
UltimoImportato ultimoimportato(int opzione)
{
    UltimoImportato u;
    if (!odatigen || !odbzelnor)
        return u;
    const LetturaEsercizio letto = leggiRigaEsercizio(*odbzelnor, odatigen->esercur);
    const Esercizio e = letto.esercizio.value_or(Esercizio{});
    const QDate nuovaCont = odatigen->impostazione(QStringLiteral("datanewcon")).toDate();
    int riferimentoFatt = e.ctfattven, riferimentoNote = e.ctnoteven;
    QString letteraFatt = e.num2fatt.trimmed(), letteraNote = e.num2note.trimmed();
    // In the first year of a continued accounting the numbers carried over count as already taken.
    if (nuovaCont.isValid() && nuovaCont.year() == odatigen->esercur) {
        riferimentoFatt = odatigen->impostazione(QStringLiteral("riportofat")).toInt();
        riferimentoNote = odatigen->impostazione(QStringLiteral("riportnote")).toInt();
        letteraFatt.clear();
        letteraNote.clear();
    }
    const bool note = opzione == DOCUMENTI_NOTE;
    // The larger of the two wins: with 40 carried over and no document taken the result is 40;
    // once the counter reaches 45 it is 45.
    const int ultimo = note ? qMax(riferimentoNote, e.ctnoteven) : qMax(riferimentoFatt, e.ctfattven);
    const QString lettera = note ? letteraNote : letteraFatt;
    const QDate data = note ? e.lastdnota : e.lastdfven;
    u.etichetta = QStringLiteral("Ultimo numero importato: ") + a10(ultimo) + QStringLiteral(" / ") + lettera
                  + QStringLiteral("   del  ") + (data.isValid() ? data.toString(QStringLiteral("dd-MM-yyyy")) : QString());
    // After a lettered document the next one may be the following letter or the following number,
    // so nothing is proposed.
    if (lettera.isEmpty())
        u.proposta = a10(ultimo + 1);
    return u;
}

// The house number is the last word after a blank or a comma, if it starts with a digit: "Via
// Roma, 12/A" gives "12/A". "Via Roma" gives nothing, and neither does "Via Roma 12 A", whose last
// word is "A".
QString numerocivico(const QString &via)
{
    const QString t = via.trimmed();
    const int k = qMax(t.lastIndexOf(QLatin1Char(' ')), t.lastIndexOf(QLatin1Char(',')));
    const QString token = t.mid(k + 1).trimmed();
    // Without any separator the text is a single word, and even a number such as "12" is not taken
    // as a house number.
    if (k < 0 || token.isEmpty() || !token.at(0).isDigit())
        return QString();
    // At most seven characters are kept.
    return token.left(7);
}

// The lines of the document's entry: fees, refund, expenses, contribution and VAT on the revenue
// side, withholdings and amount due on the customer's side. With fees 1000, contribution 40, VAT
// 228.80 and withholding 200 the revenue side is 1268.80, and the customer's side is 200 plus the
// 1068.80 due.
QList<RigaPartita> righeDocumentoImportato(const ImportiDocumento &d, const ContiDocumentoImportato &conti)
{
    const QString ricavo = d.nota ? D : A;
    const QString cliente = d.nota ? A : D;
    QList<RigaPartita> r;
    // An amount that is zero in the document's currency gives no line.
    const auto presente = [&d](double importo) { return !stessoImporto(importo, 0, d.valuta); };
    if (presente(d.onorari))
        r << rigaImport(d.contoOnorari, ricavo, d.onorari, d.data, d.codiva);
    if (presente(d.rimborso))
        r << rigaImport(conti.impostazioni.rimbforf, ricavo, d.rimborso, d.data, d.codiva);
    if (presente(d.spese))
        r << rigaImport(conti.impostazioni.spimp, ricavo, d.spese, d.data, d.codiva);
    // The contribution carries the VAT code only when it is itself subject to VAT.
    if (presente(d.cnap))
        r << rigaImport(conti.impostazioni.cnap, ricavo, d.cnap, d.data, d.cnapImponibile ? d.codiva : QString());
    if (presente(d.iva))
        r << rigaImport(conti.impostazioni.ivaven, ricavo, d.iva, d.data, d.codiva);
    // The non-taxable expenses take the code chosen for the run, checked against the table before
    // the start, and not the document's own.
    if (presente(d.speseNi))
        r << rigaImport(conti.impostazioni.antnimp, ricavo, d.speseNi, d.data, conti.codnimp);
    if (presente(d.irpef))
        r << rigaImport(conti.impostazioni.ritsubita, cliente, d.irpef, d.data);
    if (presente(d.ritprevi))
        r << rigaImport(conti.impostazioni.ritprevi, cliente, d.ritprevi, d.data);
    if (d.pagatoAllaData) {
        // Paid on its date, the amount due goes in and out of the customer's account, which shows
        // the movement but stays at zero, and the settlement account takes the customer's side.
        // With 1068.80 due, both sides of the customer's account get 1068.80 and the entry still
        // balances.
        r << rigaImport(conti.impostazioni.contocli, D, d.dovuto, d.data)
          << rigaImport(conti.impostazioni.contocli, A, d.dovuto, d.data);
        r << rigaImport(d.contoSaldo, cliente, d.dovuto, d.data);
    } else {
        // Unpaid, or paid later: the amount stays open on the customer's account until a
        // collection entry closes it.
        r << rigaImport(conti.impostazioni.contocli, cliente, d.dovuto, d.data);
    }
    for (RigaPartita &x : r)
        Arrotonda(x.importo, d.valuta);
    return r;
}

} // namespace tavrin
