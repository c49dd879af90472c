/*
 * Checks one accounting entry against the bookkeeping rules, tidies its lines and returns the
 * findings. The short form of CtrlPartita reads the settings' accounts and passes them to the full
 * one, which goes through date, document data, lines, balance and numbering without stopping at
 * the first error. RegoleRighe holds the tests on single lines and gathers the sums that the
 * balance tests need once the loop has ended. The year's record supplies currency and last invoice
 * numbers, and an installed presenter is shown the text of an erroneous outcome.
 */
#include "library/core/controllopartita.h"
#include "frame/core/controlloconti.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "frame/core/numeri.h"
#include "frame/core/utilita.h"
#include "library/core/conti.h"
#include "library/core/importi.h"
#include "library/core/tipocontabilita.h"
#include "library/core/totaliconti.h"

namespace tavrin {

// Number and date are tested separately, so one document can yield two findings; a number made
// only of blanks counts as missing. Payment entries get the milder wording, other documents the
// error.
void rilievoEstremiDocumento(const TestataPartita &t, const std::function<void(const QString &testo)> &rileva)
{
    if (t.codocum.trimmed().isEmpty())
        rileva(t.tipo ? QStringLiteral("ATTENZIONE:Controllare che non sia stato omesso il N. documento.")
                      : QStringLiteral("ERRORE: manca il N. documento."));
    if (!t.datadocum.isValid())
        rileva(t.tipo ? QStringLiteral("ATTENZIONE:Controllare che non sia stata omessa la data del documento.")
                      : QStringLiteral("ERRORE: manca la data del documento."));
}

namespace {

PresentatoreRilievi &presentatore()
{
    // The one presenter slot shared by both forms of CtrlPartita. Being local to the function it
    // is built at first use, so it can be installed at any point of start-up.
    static PresentatoreRilievi p;
    return p;
}

// Without a year open the result is an invalid variant, which callers read as 0, empty text or no
// date instead of failing.
QVariant campoAnno(const char *campo)
{
    if (!odatigen || odatigen->datiesercizio.righe() == 0)
        return QVariant();
    return odatigen->datiesercizio.valore(0, QString::fromLatin1(campo));
}

// Accepts the field both as a real date and as text to be parsed.
QDate dataAnno(const char *campo)
{
    const QVariant v = campoAnno(campo);
    return v.metaType().id() == QMetaType::QDate ? v.toDate() : dataDaTesto(v.toString());
}

// The character code of a one-letter suffix, blank counting as a blank.
int codiceLettera(const QString &lettera) { return lettera.isEmpty() ? ' ' : lettera.at(0).unicode(); }

bool vuota(const QString &lettera) { return lettera.trimmed().isEmpty(); }

// Number and date refusals are kept apart because each produces its own message.
enum Verdetto { NUMERO_OK = 0, NUMERO_RIFIUTATO = 1, DATA_RIFIUTATA = 2 };

// The invoice-number verdict of a sales document that is not a payment entry.
int verdettoNumero(const TestataPartita &t, int modifica, bool standard)
{
    const qint64 numero = numeroDocumento(t.codocum);
    const QString lettera = t.num2.trimmed();
    if (standard) {
        // A missing counter reads as 0, so the first number accepted for a new invoice is 1.
        const qint64 ultimo = campoAnno("ctfattven").toLongLong();
        const QString letteraUltima = campoAnno("num2fatt").toString().trimmed();
        // A modified invoice may keep any number up to the last one issued, but not go past it.
        // With 12/B as the last, 12/A and 12 pass, while 12/C and 13 are refused.
        if (modifica > 0)
            return numero > ultimo || (numero == ultimo && codiceLettera(lettera) > codiceLettera(letteraUltima))
                       ? NUMERO_RIFIUTATO
                       : NUMERO_OK;
        if (numero < ultimo)
            return NUMERO_RIFIUTATO;
        if (numero == ultimo) {
            // The same number is accepted only with the next suffix. After a plain 12 comes 12/A,
            // which needs its own test because a blank counts as code 32 and "A" is 65; after 12/A
            // comes 12/B. Repeating the last number and suffix is refused.
            const bool accettato = (lettera == QLatin1String("A") && vuota(letteraUltima)) ||
                                   codiceLettera(lettera) == codiceLettera(letteraUltima) + 1;
            return accettato ? NUMERO_OK : NUMERO_RIFIUTATO;
        }
        // A new number starts without a suffix: after 12, or 12/B, 13 passes and 13/A does not.
        if (numero == ultimo + 1) {
            if (!vuota(lettera))
                return NUMERO_RIFIUTATO;
            // The same day as the last invoice is allowed, an earlier one is not. Without a stored
            // last date nothing is compared; with one, a missing document date sorts before it and
            // is refused.
            const QDate ultimaData = dataAnno("lastdfven");
            return ultimaData.isValid() && t.datadocum < ultimaData ? DATA_RIFIUTATA : NUMERO_OK;
        }
        return NUMERO_RIFIUTATO;
    }
    // The second series has its own counter and last date and no suffix sequence: a new document
    // must take exactly the last number plus one, a modified one must not exceed the last.
    const qint64 ultimo = campoAnno("ctfnonstd").toLongLong();
    if (modifica > 0)
        return numero > ultimo ? NUMERO_RIFIUTATO : NUMERO_OK;
    if (numero <= ultimo || numero > ultimo + 1)
        return NUMERO_RIFIUTATO;
    const QDate ultimaData = dataAnno("datafnstd");
    return ultimaData.isValid() && t.datadocum < ultimaData ? DATA_RIFIUTATA : NUMERO_OK;
}

} // namespace

// Findings keep the order in which they were raised, each closed by a carriage return; with none
// the text is empty.
QString EsitoControllo::testo() const
{
    QString t;
    for (const Rilievo &r : rilievi)
        t += r.testo + QLatin1Char('\r');
    return t;
}

// Compares the whole text, so a finding that ends with an account or an amount matches only with
// that same ending.
bool EsitoControllo::contiene(const QString &testo) const
{
    for (const Rilievo &r : rilievi)
        if (r.testo == testo)
            return true;
    return false;
}

RegoleRighe::RegoleRighe(const ContiImpostazioni &c) : conti(c) {}

bool RegoleRighe::transitoVietato(const TestataPartita &t, const QString &id) const
{
    // An account left blank in the settings must match nothing, hence the emptiness tests before
    // each comparison.
    const bool transito = !id.isEmpty() && ((!conti.fornsosp.isEmpty() && id == conti.fornsosp) ||
                                            (!conti.clisosp.isEmpty() && id == conti.clisosp));
    // The transit accounts are barred from documents that are not payment entries, and from
    // movements unless direttific is set.
    return transito && ((t.documento() && !t.tipo) || (t.movimento() && !t.direttific));
}

// Concerns only lines on the two VAT accounts of the settings; a code counts as invalid when blank
// or when the lookup in the VAT code table gives 0.
bool RegoleRighe::ivaSenzaCodice(const RigaPartita &r, const QString &id) const
{
    const bool iva = (!conti.ivaven.isEmpty() && id == conti.ivaven) || (!conti.ivaacq.isEmpty() && id == conti.ivaacq);
    return iva && (r.codiva.isEmpty() || CercaElementoArray(array_codiva, 1, r.codiva) == 0);
}

// Call once for each line kept, since the sums accumulate. Any sign other than "A" lands in dare,
// so a line with a wrong sign still weighs on the balance besides having its own finding.
void RegoleRighe::somma(const TestataPartita &t, const RigaPartita &r, const QString &id)
{
    if (t.documento())
        ControllaSbilancio(r.dareavere, r.importo, id, patrimoniale, economico);
    if (r.dareavere == QLatin1String("A"))
        avere += r.importo;
    else
        dare += r.importo;
}

// Returns the presenter that was installed before, so a caller can put it back afterwards; an
// empty one switches presentation off.
PresentatoreRilievi impostaPresentatoreRilievi(PresentatoreRilievi p)
{
    std::swap(presentatore(), p);
    return p;
}

EsitoControllo CtrlPartita(const TestataPartita &t, QList<RigaPartita> &righe, int modifica, int ctprotacq,
                           int speciale)
{
    // The full form presents its own findings, so its result is returned as it is. If the accounts
    // cannot be read, the lines stay untouched and the outcome holds that single error.
    if (const auto conti = contiImpostazioni())
        return CtrlPartita(*conti, t, righe, modifica, ctprotacq, speciale);
    EsitoControllo esito;
    esito.rilievi << Rilievo{QStringLiteral("ERRORE: ") + erroreContiImpostazioni(), -1};
    if (presentatore())
        presentatore()(esito.testo());
    return esito;
}

// Changes righe in place, even when the entry turns out erroneous: amounts are rounded, and lines
// without an account or amount disappear.
EsitoControllo CtrlPartita(const ContiImpostazioni &conti, const TestataPartita &t, QList<RigaPartita> &righe,
                           int modifica, int ctprotacq, int speciale)
{
    EsitoControllo esito;
    // Line -1 marks a finding about the entry as a whole.
    auto rileva = [&esito](const QString &testo, int riga = -1) { esito.rilievi << Rilievo{testo, riga}; };
    const int tipoConti = qualecont();
    const bool documento = t.codspesa > CODSPESA_MOVIMENTO;
    int valuta = campoAnno("valutaeser").toInt();
    if (valuta <= 0)
        valuta = VALUTA_EURO;
    // Except for the lira, which has none, the currency code itself serves as the number of
    // decimals.
    const int decimali = valuta == VALUTA_LIRA ? 0 : valuta;

    // The date against the year; payment entries may be dated in another year.
    if (!t.tipo && odatigen && (t.datareg < odatigen->esercinit || t.datareg > odatigen->esercend))
        rileva(QStringLiteral("ERRORE: la data registrazione non corrisponde all'esercizio."));

    // Document data.
    if (documento) {
        // Sales may lack a party code under these accounting types; everything else needs one, or
        // the code for sundry suppliers.
        const bool senzaParte = t.settore == SETTORE_VENDITE && (tipoConti <= 1 || tipoConti == 9);
        if (!senzaParte && t.codcliforn < 1 && t.codcliforn != CLIFORN_FORNITORI_VARI)
            rileva(QStringLiteral("ERRORE: necessario il codice anagrafico"));
        const bool senzaNumero = t.codocum.trimmed().isEmpty();
        const bool senzaData = !t.datadocum.isValid();
        bool rinviato = false;
        // The user is asked only when a payment lacks both number and date. Answering "S" skips
        // the findings on them; with just one missing there is no question and the finding is
        // raised.
        if (t.tipo && senzaNumero && senzaData)
            rinviato = FaMyAlert(QStringLiteral("Mancano gli estremi del documento. Verrà contabilizzato in data "
                                                "successiva?"),
                                 1) == QLatin1String("S");
        if (!rinviato) {
            rilievoEstremiDocumento(t, [&rileva](const QString &testo) { rileva(testo); });
            if (!senzaData && !t.tipo && t.datadocum > t.datareg)
                rileva(QStringLiteral("ERRORE: La data registrazione precede la data documento."));
        }
    }

    // The lines.
    RegoleRighe regole(conti);
    bool cassaBanca = false;
    bool fuoriMisura = false;  // an amount the books cannot hold: no balance can be told
    // The index advances only at the bottom of the loop, because removing a line moves the next
    // one into its place. Findings therefore carry positions that are valid in the list the caller
    // gets back.
    for (int i = 0; i < righe.size();) {
        RigaPartita &r = righe[i];
        // Rounding comes before the zero test, so with two decimals a line of 0.004 becomes 0 and
        // is dropped without a finding.
        r.importo = Arrotonda(r.importo, valuta);
        if (r.senzaConto() || zeroEsatto(r.importo)) {
            righe.removeAt(i);
            continue;
        }
        if (!importoRegistrabile(r.importo)) {
            rileva(QStringLiteral("ERRORE: Movimento con importo non registrabile perché troppo grande."), i);
            fuoriMisura = true;
        }
        if (r.dareavere != QLatin1String("D") && r.dareavere != QLatin1String("A"))
            rileva(QStringLiteral("ERRORE: Movimento con segno errato."), i);
        const QString id = CreaIDConto(r.gruppo, r.conto, r.sotto);
        if (regole.transitoVietato(t, id))
            rileva(QStringLiteral("ERRORE: Il TIPO di scrittura non ammette il conto ") + id, i);
        // Lines with findings are summed too, so the balance covers everything that stays in the
        // entry.
        regole.somma(t, r, id);
        if (documento) {
            if (regole.ivaSenzaCodice(r, id))
                rileva(QStringLiteral("ERRORE: Movimento di conto IVA privo di codifica valida."), i);
            if (GetContoCassaBanca(id))
                cassaBanca = true;
        }
        // A disabled account exists: old entries stay re-savable.
        switch (presenzaSottoconto(id)) {
        case PresenzaConto::Presente:
            break;
        case PresenzaConto::Assente:
            rileva(QStringLiteral("ERRORE: Movimento con conto inesistente."), i);
            break;
        // A failed read is reported as such, so that an existing account is not declared missing.
        case PresenzaConto::Illeggibile:
            rileva(QStringLiteral("ERRORE: Impossibile leggere il conto ") + id + QStringLiteral(" dal piano dei conti."), i);
            break;
        }
        ++i;
    }

    // Settlement at registration of an invoice or credit note.
    if (documento && !t.tipo && speciale != 1 && t.pagcontest != cassaBanca)
        rileva(QStringLiteral("ERRORE: Incoerenza tra saldo contestuale e movimento di cassa o banca."));

    // Amounts, compared at the currency's decimals.
    const double dare = arrotondaDecimali(regole.dare, decimali);
    const double avere = arrotondaDecimali(regole.avere, decimali);
    if (zeroEsatto(dare) && zeroEsatto(avere))
        rileva(QStringLiteral("ERRORE: Importi non significativi."));
    // Rounded again, since subtracting two rounded values can leave a binary residue: 100.30 less
    // 100.20 comes out slightly off 0.10.
    double differenza = arrotondaDecimali(dare - avere, decimali);
    if (!zeroEsatto(differenza) && !fuoriMisura)
        rileva(QStringLiteral("ERRORE: La scrittura non risulta in pareggio. Differenza = ") +
               VTOC(differenza, valuta, valuta, false, true));

    // Numbering, in a normal year only.
    if (campoAnno("natura").toInt() == 1) {
        const QString num2fsntd =
            odatigen ? odatigen->impostazione(QStringLiteral("num2fsntd")).toString().trimmed() : QString();
        const QString lettera = t.num2.trimmed();
        // A blank suffix belongs to the standard series whatever the setting says. With "N" set,
        // blank and "B" are standard and "N" is not.
        const bool standard = lettera.isEmpty() || lettera != num2fsntd;
        const bool venditaDocumento = t.settore == SETTORE_VENDITE && documento && !t.tipo;
        int verdetto = NUMERO_OK;
        // For purchases only a modification is tested, against the highest protocol given by the
        // caller.
        if (modifica > 0 && t.settore == SETTORE_ACQUISTI && !t.tipo) {
            if (t.protocollo > ctprotacq)
                rileva(QStringLiteral("ERRORE: Protocollo inaccettabile"));
        } else if (venditaDocumento) {
            verdetto = verdettoNumero(t, modifica, standard);
        }
        // Under this accounting type these suffixes lift a refusal of the number and of the date
        // alike.
        if (tipoConti == 9 && (lettera == QLatin1String("A") || lettera == num2fsntd))
            verdetto = NUMERO_OK;
        if (verdetto == NUMERO_RIFIUTATO)
            rileva(QStringLiteral("ERRORE: Numero Fattura inaccettabile."));
        else if (verdetto == DATA_RIFIUTATA)
            rileva(QStringLiteral("ERRORE: Data Fattura inaccettabile"));
    }

    // Balance sheet against income statement, for documents.
    if (documento && !fuoriMisura) {
        // The two sums must cancel out: 122.00 and -122.00 leave 0. Two decimals are used here
        // whatever the currency.
        const double sbilancio = arrotondaDecimali(regole.patrimoniale + regole.economico, 2);
        if (!zeroEsatto(sbilancio))
            rileva(QStringLiteral("ERRORE: Stato patrimoniale e Conto economico non bilanciano per:") +
                   QString::number(sbilancio, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')).trimmed());
    }

    // The answer.
    if (esito.erronea() && presentatore())
        presentatore()(esito.testo());
    return esito;
}

} // namespace tavrin
