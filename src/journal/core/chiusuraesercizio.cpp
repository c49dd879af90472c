/*
 * Closes a fiscal year by writing, for each basis, four entries dated 31 December that bring its
 * accounts to zero, optionally after the depreciation entries. `chiusuraEsercizio` and
 * `chiudieser2` check the settings, question the user and fill a `PianoChiusura`; `eseguiChiusura`
 * then carries it out in one transaction, so a failed step undoes the whole run. In it the order
 * matters: depreciation first, then each basis, with the year marked closed after the first, and
 * the totals rebuilt last. The run shares the link, the id allocator and the company data
 * `odatigen`, which is reloaded at the end. The entry and transaction helpers can also be used on
 * their own.
 */
#include "journal/core/chiusuraesercizio.h"
#include "schema/core/regoleimpostazioni.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/globali.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_ids.h"
#include "frame/core/stringhe.h"
#include "frame/core/transazione.h"
#include "library/core/archiviopartite.h"
#include "ledger/core/datibilan.h"
#include "ledger/core/esercizio.h"
#include "ledger/core/ricostruzionetotali.h"
#include "library/core/conti.h"
#include "library/core/importi.h"

#include <cmath>

#include <map>

namespace tavrin {

namespace {

// The header of a year-end movement dated `data`.
TestataPartita testata(const QDate &data, int valuta, const QString &causale, const QString &marca, double importot,
                       bool rettifica)
{
    // The movement is born settled: registration and settlement share one date and `saldato` is
    // set, so it never stands as an open document.
    TestataPartita t;
    t.datareg = data;
    t.datasaldo = data;
    // The header holds the size of the amount only; the debit or credit side is told by the lines.
    t.importot = Arrotonda(std::abs(importot), valuta);
    t.settore = SETTORE_ACQUISTI;
    t.codspesa = CODSPESA_MOVIMENTO;
    t.direttific = rettifica;
    t.saldato = true;
    t.valuta = valuta;
    t.causale = causale.left(70);
    t.codpartita = marca;
    return t;
}

// Needed whatever the basis; callers put "parabbacq" in front for a company on the cash basis. The
// order decides which missing account is reported first.
const QStringList CONTI_CHIUSURA{QStringLiteral("profiperd"), QStringLiteral("utile"), QStringLiteral("perdita"),
                                 QStringLiteral("bilchius")};

// The closing of one basis inside the caller's transaction: the figures read from totals rebuilt
// in that transaction, the four entries written. False after its message.
bool chiudiBase(Transazione &t, bool cassa, const ContiImpostazioni &conti, int anno, int valuta)
{
    // Read again for each basis, so the second one starts from books that already hold the first
    // one's entries.
    const std::optional<FigureBilancio> figure = datibilan(cassa ? 2 : 1, 0);
    if (!figure || !figure->cursore)
        return false;  // the rebuild has shown why
    QString errore;
    QList<Partita> scritture = scrittureChiusura(*figure->cursore, figure->sospesi, cassa, anno, valuta, conti, errore);
    // The error text, not an empty list, is what signals a refusal; nothing has been written for
    // this basis yet.
    if (!errore.isEmpty()) {
        FaMyAlert(errore);
        return false;
    }
    for (Partita &p : scritture)
        if (!scriviScritturaNuova(t, p)) {
            IOErr();
            return false;
        }
    return true;
}

// The depreciation entries inside the caller's transaction. False after its message.
bool registraQuoteAmmortamento(Transazione &t, int anno, int valuta)
{
    if (!servizi().quotechiusura)
        return true;  // no assets subsystem: nothing to post
    WaitStart(QStringLiteral("Contabilizzazione dei cespiti ammortizzabili."));
    QList<QuotaCespite> quote;
    // The quotas are only computed here; the entries are written further down, in the caller's
    // transaction.
    const EsitoQuoteChiusura esito = servizi().quotechiusura(anno, valuta, quote);
    WaitEnd();
    if (esito == EsitoQuoteChiusura::ArchivioNonValido) {
        FaMyAlert(QStringLiteral("Lo stato dell'archivio cespiti non consente la chiusura automatica dell'esercizio."));
        return false;
    }
    // Any outcome other than success stops the closing, so a year is not closed with part of its
    // depreciation.
    if (esito != EsitoQuoteChiusura::Fatto) {
        IOErr();
        return false;
    }
    for (const QuotaCespite &q : quote) {
        Partita p = scritturaAmmortamento(q, anno, valuta);
        if (!scriviScritturaNuova(t, p)) {
            IOErr();
            return false;
        }
    }
    return true;
}

// Marks the year closed in the caller's transaction and reloads it into the company data, so
// that the figures read next take the closed year's path.
bool segnaChiuso(Transazione &t, int anno)
{
    // The row is read again through the transaction, so that writing it back changes `chiuso` and
    // leaves the other fields at their stored values.
    const LetturaEsercizio l = leggiEsercizioPerAggiornare(t, anno);
    if (!l.ok || !l.esercizio)
        return false;
    Esercizio e = *l.esercizio;
    e.chiuso = true;
    if (!scriviEsercizio(t, e))
        return false;
    odatigen->puntaesercizio(anno);
    return true;
}

// What a closing run does.
struct PianoChiusura {
    ContiImpostazioni conti;  // the settings' accounts, read when the run was asked for
    bool quote = false;       // post the depreciation quotas
    bool soloQuote = false;   // only them
    QList<bool> basi;         // the bases closed, in order (false accrual, true cash)
};

// One closing run in one transaction; the year reloaded afterwards whatever the outcome.
bool eseguiChiusura(const PianoChiusura &piano)
{
    if (!odbzelnor || !odatigen || !ocursorid)
        return false;
    const int anno = odatigen->esercur;
    const ContiImpostazioni &conti = piano.conti;
    const auto esercizio = esercizioCorrente();
    // Without a current year row the currency falls back to 2.
    const int valuta = esercizio ? esercizio->valutaeser : 2;
    const bool fatto = inUnaTransazione(QStringLiteral("Fase di chiusura dell'esercizio corrente."), [&](Transazione &t) {
        // Depreciation must come before the figures are read: its costs then enter the result and
        // are closed with the rest. Posted later, they would leave balances on accounts already
        // closed.
        if (piano.quote && !registraQuoteAmmortamento(t, anno, valuta))
            return false;
        // A quotas-only run commits here, with no closing entries, no closed mark and no totals
        // rebuilt.
        if (piano.soloQuote)
            return true;
        WaitStart(QStringLiteral("Scritture di chiusura esercizio."));
        bool ok = true;
        for (int i = 0; ok && i < piano.basi.size(); ++i) {
            ok = chiudiBase(t, piano.basi.at(i), conti, anno, valuta);
            // The mark is set once, after the first basis, so a cash basis closed second already
            // reads its figures from a closed year.
            if (ok && i == 0)
                ok = segnaChiuso(t, anno);
        }
        // Last of all, so that the stored totals include the closing entries and stand on the
        // company's own basis, whichever basis was closed last.
        ok = ok && ricostruisciTotaliPropri(t);
        WaitEnd();
        return ok;
    });
    // `segnaChiuso` may have loaded the closed year into memory before a later step failed;
    // reading it again brings the company data back in line with what was stored.
    odatigen->puntaesercizio(anno);
    // True means that the year was closed: a quotas-only run gives false even when its entries
    // were stored.
    return fatto && !piano.soloQuote;
}

// Only the answer "S" counts as yes.
bool chiedi(const QString &domanda) { return FaMyAlert(domanda, 1) == QLatin1String("S"); }

} // namespace

QString contoNonIndicato(const ContiImpostazioni &c, const QStringList &campi)
{
    const struct {
        const char *campo;
        const QString *valore;
        const char *nome;
    } conti[] = {
        {"profiperd", &c.profiperd, "Profitti e Perdite"},  {"utile", &c.utile, "Utile d'esercizio"},
        {"perdita", &c.perdita, "Perdita d'esercizio"},     {"bilchius", &c.bilchius, "Bilancio di chiusura"},
        {"bilapert", &c.bilapert, "Bilancio di apertura"},  {"parabbacq", &c.parabbacq, "Chiusura sospesi"},
    };
    // Only the fields asked for are tested for blanks, in the caller's order, and the first blank
    // one is reported. The names must be those of the table above: another one, such as "clisosp",
    // matches nothing and passes.
    for (const QString &campo : campi)
        for (const auto &k : conti)
            if (campo == QLatin1String(k.campo) && k.valore->isEmpty())
                return QStringLiteral("Conto %1 non indicato nelle impostazioni generali.").arg(QString::fromUtf8(k.nome));
    // This second check ignores `campi` and offers all eight roles, because one account serving
    // two roles would mix amounts that the entries must keep apart.
    const std::map<QString, const QString *> valori{
        {QStringLiteral("parabbacq"), &c.parabbacq}, {QStringLiteral("bilchius"), &c.bilchius},
        {QStringLiteral("bilapert"), &c.bilapert},   {QStringLiteral("profiperd"), &c.profiperd},
        {QStringLiteral("utile"), &c.utile},         {QStringLiteral("perdita"), &c.perdita},
        {QStringLiteral("clisosp"), &c.clisosp},     {QStringLiteral("fornsosp"), &c.fornsosp}};
    if (const QString uguali = ruoliFineAnnoUguali([&valori](const QString &campo) {
            const auto it = valori.find(campo);
            return it == valori.end() ? QString() : *it->second;
        });
        !uguali.isEmpty())
        return uguali + QStringLiteral(": la chiusura dell'esercizio non è possibile.");
    return QString();
}

Partita scritturaAmmortamento(const QuotaCespite &q, int anno, int valuta)
{
    const QDate data(anno, 12, 31);
    const double quota = Arrotonda(q.quota, valuta);
    // A quota of 1000 with `percambile` 20 gives 200 here and 800 for the deductible part.
    const double indeducibile = q.percambile > 0 ? Arrotonda(quota * q.percambile / 100, valuta) : 0.0;
    // Taken as the remainder instead of from its own percentage, so that the two debits add up to
    // the credited quota after rounding.
    const double deducibile = Arrotonda(quota - indeducibile, valuta);
    Partita p;
    p.testata = testata(data, valuta, QStringLiteral("Quota amm.to cespite: ") + q.descrizione.trimmed(), QString(),
                        quota, false);
    p.testata.importot = quota;
    // One credit for the full quota, on the account that `tipoamto` selects; the debits follow.
    p.righe << rigaFineAnno(q.tipoamto == 1 ? q.contofondo : q.contopatri, false, quota, data, valuta);
    // A part equal to zero gets no line, so a fully deductible quota makes a two-line entry.
    if (!zeroEsatto(deducibile))
        p.righe << rigaFineAnno(q.contocosto, true, deducibile, data, valuta);
    if (!zeroEsatto(indeducibile))
        p.righe << rigaFineAnno(q.contoinde, true, indeducibile, data, valuta);
    return p;
}

QList<Partita> scrittureChiusura(const Risultato &figure, double sospesi, bool cassa, int anno, int valuta,
                                 const ContiImpostazioni &conti, QString &errore)
{
    errore.clear();
    const QDate data(anno, 12, 31);
    const int cId = figure.indiceColonna(QStringLiteral("id"));
    const int cClasse = figure.indiceColonna(QStringLiteral("classe"));
    const int cSotto = figure.indiceColonna(QStringLiteral("sotto"));
    const int cSaldo = figure.indiceColonna(QStringLiteral("saldo"));
    QList<RigaPartita> economici, patrimoniali;
    double e = 0, p = 0;
    for (int i = 0; i < figure.righe(); ++i) {
        // Only rows with a positive `sotto` are posted and summed; the others are passed over.
        if (figure.intero(i, cSotto) <= 0)
            continue;
        // Each balance is rounded before it is summed, so the totals match the amounts on the
        // lines.
        const double saldo = Arrotonda(figure.numero(i, cSaldo), valuta);
        if (zeroEsatto(saldo))
            continue;
        const QString id = figure.testo(i, cId).trimmed();
        const QString classe = figure.testo(i, cClasse).trimmed();
        // A debit balance is closed by a credit, a credit balance by a debit.
        const RigaPartita r = rigaFineAnno(id, saldo < 0, saldo, data, valuta);
        // Classes C and R make up the result `e`, classes A, P and T the balance sheet `p`. Debit
        // balances are positive: costs of 800 and revenues of 1000 give `e` = -200, a profit.
        if (classe == QLatin1String("C") || classe == QLatin1String("R")) {
            economici << r;
            e += saldo;
        } else if (classe == QLatin1String("A") || classe == QLatin1String("P") || classe == QLatin1String("T")) {
            patrimoniali << r;
            p += saldo;
        } else {
            // An account of any other class would stay open and leave the entries unbalanced, so
            // everything is refused. One with a zero balance has been skipped above and does not
            // block the closing.
            errore = QStringLiteral("Il conto %1 non ha una classe valida: la chiusura dell'esercizio non è possibile.")
                         .arg(id);
            return {};
        }
    }
    const double so = Arrotonda(sospesi, valuta);
    // Rounded once more, since adding many doubles can leave a tiny residue that would upset the
    // sign tests below.
    e = Arrotonda(e, valuta);
    // The suspended amount joins the balance sheet total here and gets its own line in the third
    // entry, which keeps that entry balanced.
    p = Arrotonda(p + so, valuta);
    const QString base = cassa ? QStringLiteral("Cassa: ") : QStringLiteral("Competenza: ");

    QList<Partita> scritture(4);
    scritture[0].testata = testata(data, valuta, base + QStringLiteral("Chiusura Conti economici a PP."),
                                   marcaChiusura(cassa, 1), e, true);
    scritture[0].righe = economici;
    // Takes the balancing side. With costs of 800 and revenues of 1000 the lines are 800 credit
    // and 1000 debit, and this one adds 200 credit.
    scritture[0].righe << rigaFineAnno(conti.profiperd, e >= 0, e, data, valuta);

    scritture[1].testata = testata(data, valuta,
                                   cassa ? QStringLiteral("Cassa: Rilevazione risultato di esercizio.")
                                         : QStringLiteral("Competenza: Rilev.ne risultato di esercizio."),
                                   marcaChiusura(cassa, 2), e, true);
    // Reverses the line just posted to the profit and loss account, bringing it back to zero.
    scritture[1].righe << rigaFineAnno(conti.profiperd, e < 0, e, data, valuta);
    // With `e` = -200 the profit account is credited 200. A result of zero or above is debited to
    // the loss account.
    scritture[1].righe << (e < 0 ? rigaFineAnno(conti.utile, false, e, data, valuta) : rigaFineAnno(conti.perdita, true, e, data, valuta));

    scritture[2].testata = testata(data, valuta, base + QStringLiteral("Chiusura Stato patrimoniale."),
                                   marcaChiusura(cassa, 3), p, true);
    scritture[2].righe = patrimoniali;
    // With assets of 1200 and liabilities of 1000 `p` is 200: the lines are 1200 credit and 1000
    // debit, and the closing balance account is debited 200.
    scritture[2].righe << rigaFineAnno(conti.bilchius, p >= 0, p, data, valuta);
    // Posted on the side opposite to its sign, like any balance: 50 becomes a credit of 50,
    // already counted in `p`.
    if (!zeroEsatto(so))
        scritture[2].righe << rigaFineAnno(conti.parabbacq, so < 0, so, data, valuta);

    scritture[3].testata = testata(data, valuta,
                                   QStringLiteral("Chiusura Risultato economico.") +
                                       (cassa ? QStringLiteral(" Di cassa") : QStringLiteral(" Di competenza")),
                                   marcaChiusura(cassa, 4), p, true);
    // Empties the closing balance account: the 200 debited by the third entry is credited here.
    scritture[3].righe << rigaFineAnno(conti.bilchius, p < 0, p, data, valuta);
    // The test is on `p`, whose sign is opposite to that of `e` in balanced books: a `p` of 200 is
    // a profit and debits the account that the second entry credited.
    scritture[3].righe << (p >= 0 ? rigaFineAnno(conti.utile, true, p, data, valuta) : rigaFineAnno(conti.perdita, false, p, data, valuta));
    return scritture;
}

bool ricostruisciTotaliPropri(Transazione &t, bool eserprima)
{
    const EsitoRicostruzione esito =
        ricostruisciTotali(t, richiestaRicostruzione(MembroRicostruzione::TuttiConti, basePropria(), {.eserprima = eserprima}));
    if (esito == EsitoRicostruzione::ContiInesistenti)
        FaMyAlert(QStringLiteral("Risultano contabili con conti inesistenti."));
    else if (esito == EsitoRicostruzione::Errore)
        IOErr();
    // Missing accounts count as a failure too, so a caller that returns this result from its steps
    // has the whole transaction given up.
    return esito == EsitoRicostruzione::Fatto;
}

RigaPartita rigaFineAnno(const QString &conto, bool dare, double importo, const QDate &data, int valuta)
{
    // The side comes from `dare` alone and the sign of `importo` is dropped: -350 with `dare` true
    // is a debit of 350. Callers must therefore work out the side from the sign themselves.
    return rigaSuConto(conto, dare ? QStringLiteral("D") : QStringLiteral("A"), Arrotonda(std::abs(importo), valuta),
                       data);
}

bool inUnaTransazione(const QString &attesa, const std::function<bool(Transazione &)> &passi)
{
    if (!odbzelnor)
        return false;
    bool fatto = false;
    WaitStart(attesa);
    {
        Transazione t(*odbzelnor);
        // The steps run only on an open transaction. When they return false nothing is shown here,
        // so each step has to report its own failure.
        fatto = t.aperta() && passi(t);
        // A failed commit turns success into failure and is the one error reported here. The block
        // around it ends the transaction object before the wait message is taken down.
        if (fatto && !t.commit()) {
            fatto = false;
            IOErr();
        }
    }
    WaitEnd();
    return fatto;
}

bool scriviScritturaNuova(Transazione &t, Partita &p)
{
    if (!ocursorid || !t.aperta())
        return false;
    // The number is reserved before anything is written, because every line must carry it. It
    // stays in `p` even if the write then fails.
    const int numreg = ocursorid->nuovoid(QStringLiteral("partcapo"));
    if (numreg <= 0)
        return false;
    p.testata.numreg = numreg;
    if (!p.righe.isEmpty()) {
        // One call reserves consecutive ids for all the lines: with a first id of 501, three lines
        // get 501, 502 and 503. An entry without lines reserves none.
        const int primo = ocursorid->nuovoid(QStringLiteral("partmovi"), int(p.righe.size()));
        if (primo <= 0)
            return false;
        for (int i = 0; i < p.righe.size(); ++i) {
            p.righe[i].id_movi = primo + i;
            p.righe[i].numreg_id = numreg;
        }
    }
    return scriviTestataERighe(t, p, ScritturaPartita::Nuova);
}

bool chiudieser2(int lnsolocespiti, int cassaecompe)
{
    if (!odatigen)
        return false;
    const bool cassa = cassaecompe == 2;
    const auto conti = contiImpostazioniOAvviso();
    if (!conti)
        return false;
    PianoChiusura piano;
    piano.conti = *conti;
    // Any positive value asks for the depreciation alone; the closing accounts are then not
    // required and no basis is planned.
    piano.soloQuote = lnsolocespiti > 0;
    if (!piano.soloQuote) {
        QStringList richiesti = CONTI_CHIUSURA;
        if (basePropria() == 2)
            richiesti.prepend(QStringLiteral("parabbacq"));
        if (const QString rifiuto = contoNonIndicato(*conti, richiesti); !rifiuto.isEmpty()) {
            FaMyAlert(rifiuto);
            return false;
        }
        piano.basi << cassa;
    }
    // Depreciation is offered on the accrual call only, so closing the cash basis separately does
    // not post the same quotas twice.
    if (!cassa)
        piano.quote = chiedi(
            QStringLiteral("Vuoi effettuare la contabilizzazione automatica delle quote dei cespiti ammort.li ?"));
    // Nothing is left to do when the user declines, or when a quotas-only call names the cash
    // basis.
    if (piano.soloQuote && !piano.quote)
        return false;
    return eseguiChiusura(piano);
}

bool chiusuraEsercizio(const QDate &oggi, bool *avviata)
{
    // Stays false through the refusals and unanswered confirmations below, so the caller can tell
    // them from a run that was started.
    if (avviata)
        *avviata = false;
    if (!odbzelnor || !odatigen)
        return false;
    const int anno = odatigen->esercur;
    // Both rows are read from the table instead of the company data in memory, so the checks see
    // the stored state.
    const LetturaEsercizio questo = leggiRigaEsercizio(*odbzelnor, anno);
    const LetturaEsercizio successivo = leggiRigaEsercizio(*odbzelnor, anno + 1);
    // A missing row for the current year is an error, while a missing following year is an
    // ordinary refusal with its own message.
    if (!questo.ok || !successivo.ok || !questo.esercizio) {
        IOErr();
        return false;
    }
    if (!successivo.esercizio) {
        FaMyAlert(QStringLiteral("Non risulta istituito l'esercizio successivo."));
        return false;
    }
    if (questo.esercizio->chiuso) {
        FaMyAlert(QStringLiteral("Esercizio gia chiuso. Non sono possibili elaborazioni automatiche."));
        return false;
    }
    if (!questo.esercizio->normale()) {
        FaMyAlert(msg(QStringLiteral("msg_natesercerrata")));
        return false;
    }
    const auto conti = contiImpostazioniOAvviso();
    if (!conti)
        return false;
    QStringList richiesti = CONTI_CHIUSURA;
    const bool cassa = basePropria() == 2;
    if (cassa)
        richiesti.prepend(QStringLiteral("parabbacq"));
    if (const QString rifiuto = contoNonIndicato(*conti, richiesti); !rifiuto.isEmpty()) {
        // Missing or coinciding accounts also count as started, unlike the refusals before them.
        if (avviata)
            *avviata = true;
        FaMyAlert(rifiuto);
        return false;
    }
    if (!chiedi(QStringLiteral("Confermi la chiusura contabile dell'esercizio %1?").arg(anno)))
        return false;
    const QDate data = oggi.isValid() ? oggi : QDate::currentDate();
    // The last day still belongs to the year: closing on 31 December asks twice, on the following
    // 1 January once.
    if (data <= QDate(anno, 12, 31) && !chiedi(QStringLiteral("La data odierna risulta ancora nell'esercizio! Sei proprio sicuro?")))
        return false;
    PianoChiusura piano;
    piano.conti = *conti;
    piano.quote = chiedi(
        QStringLiteral("Vuoi effettuare la contabilizzazione automatica delle quote dei cespiti ammort.li ?"));
    // Accrual is closed in every case and comes first; a company on the cash basis has both closed
    // in the same run.
    piano.basi << false;
    if (cassa)
        piano.basi << true;
    // Set before the run, so it says that the closing was attempted; the return value says whether
    // it succeeded.
    if (avviata)
        *avviata = true;
    return eseguiChiusura(piano);
}

} // namespace tavrin
