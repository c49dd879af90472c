/*
 * Checks and saves two edited cursors, the VAT codes and the header row of a telematic filing, and
 * brings the VAT codes into line with a list the caller supplies. The checks read without changing
 * anything and return the first refusal they find. A save runs them before it touches a row, then
 * makes its automatic changes, gives ids to new codes and commits both cursors in one transaction.
 * The alignment skips those checks but shares the id step. Both keep a record of the values they
 * set by themselves, to take them back when a later step fails.
 */
#include "fiscal/core/impostazionielenco.h"
#include "frame/core/assegnazioni.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/numeri.h"
#include "frame/core/sc_ids.h"
#include "frame/core/sc_tabelle.h"
#include "frame/core/transazione.h"
#include "registry/core/verificacodici.h"

#include <QDate>
#include <QHash>
#include <QList>


namespace tavrin {

// Field name, caption in UTF-8 and greatest width in characters. The header check, the refusal
// messages and the test for an unstarted header all walk this table. contadatitestata has the
// range 4 to 25 written into its own loop, so a field added here must be added there too.
const std::array<CampoTestataElenco, 22> campiTestataElenco = {{
    {"t4", "4-Tipologia di invio (obbligatorio)", 1},
    {"t5", "5-Prot. telematico", 17},
    {"t6", "6-Prot.documento", 6},
    {"t7", "7-CF", 16},
    {"t8", "8-P.IVA", 11},
    {"t9", "9-Denominazione", 60},
    {"t10", "10-Domicilio fiscale:Comune o Stato estero)", 40},
    {"t11", "11-Prov", 2},
    {"t12", "12-Cognome", 24},
    {"t13", "13-Nome", 20},
    {"t14", "14-Sesso (M - F)", 1},
    {"t15", "15-Data nasc.", 8},
    {"t16", "16-Luogo nasc.", 40},
    {"t17", "17-Prov.nasc,", 2},
    {"t18", "18-Anno di riferimento", 4},
    {"t19", "19-Dati società incorporata", 1},
    {"t20", "20-Progressivo invio", 4},
    {"t21", "21-Totale invii", 4},
    {"t22", "22-CF", 16},
    {"t23", "23-N° Iscrizione C,A.F.", 5},
    {"t24", "24-Impegno alla ttrasmissione", 1},
    {"t25", "25-Data dell'impegno", 8},
}};

namespace {

// The decimals of a VAT code's rate and non-deductible percentage, as the code list stores them.
constexpr int DECIMALI_ALIQUOTE = 2;

// A field missing from the table comes back as its own name, so a refusal still names something.
QString didascalia(const QString &campo)
{
    for (const CampoTestataElenco &c : campiTestataElenco)
        if (campo == QLatin1String(c.campo))
            return QString::fromUtf8(c.didascalia);
    return campo;
}

// The row is -1 because the refusal concerns the header, not a line of the code list. For t7 and
// "è obbligatorio." the text becomes: Il campo "7-CF" è obbligatorio.
RifiutoImpostazioni rifiuto(const QString &campo, const QString &cosa)
{
    return {campo, -1, QStringLiteral("Il campo \"%1\" %2").arg(didascalia(campo), cosa)};
}

// An empty text passes, so optional fields can go through here; where a value is required the
// caller tests that apart. Digits of other scripts are refused.
bool soloCifre(const QString &v)
{
    for (QChar c : v)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Being eight digits is not enough, the day must exist: 29022024 passes and 29022023 does not. An
// empty text is not valid, so callers test an optional date for emptiness first.
bool dataValida(const QString &v) { return v.size() == 8 && soloCifre(v) && QDate::fromString(v, QStringLiteral("ddMMyyyy")).isValid(); }

// Admits the printable characters of Latin-1: "à" (0xE0) passes, while "€" (0x20AC), tabs, line
// ends and the controls from 0x7F to 0x9F are refused.
bool caratteriAmmessi(const QString &v)
{
    for (QChar c : v)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0) || c.unicode() > 0xff)
            return false;
    return true;
}

// Without the global id cursor the result is 0, which assegnaid treats as a failure.
int nuovoid(const QString &chiave, int quanti) { return ocursorid ? ocursorid->nuovoid(chiave, quanti) : 0; }

// Gives every live row of the codes without an id one of a block of consecutive ids.
bool assegnaid(CursoreVista &codici, Assegnazioni &assegnate)
{
    // The rows are collected first because the block is requested in one call and its size must be
    // known. With three new rows and a first id of 41 they receive 41, 42 and 43 in row order.
    // Deleted rows use up no id.
    QList<int> nuove;
    for (int i = 0; i < codici.righe(); ++i)
        if (!codici.cancellata(i) && codici.valore(i, QStringLiteral("id_codiva")).toLongLong() <= 0)
            nuove.append(i);
    if (nuove.isEmpty())
        return true;
    const int primo = nuovoid(QStringLiteral("fcodiva"), int(nuove.size()));
    if (primo <= 0)
        return false;
    for (int k = 0; k < nuove.size(); ++k)
        assegnate.imposta(codici, nuove.at(k), QStringLiteral("id_codiva"), primo + k);
    return true;
}

} // namespace

// Runs in two stages: characters and width for the whole table, then the rules of single fields
// and those between fields. The second stage works on the trimmed values gathered by the first,
// and later tests lean on earlier ones, so the order matters.
RifiutoImpostazioni controllatestata(const CursoreVista &testata, int riga)
{
    if (riga < 0 || riga >= testata.righe())
        return {QStringLiteral("t7"), -1, QStringLiteral("Mancano i dati del record di testa.")};
    QHash<QString, QString> v;
    for (const CampoTestataElenco &c : campiTestataElenco) {
        const QString campo = QString::fromLatin1(c.campo);
        const QString valore = testata.valore(riga, campo).toString().trimmed();
        if (!caratteriAmmessi(valore))
            return rifiuto(campo, QStringLiteral("contiene caratteri non ammessi."));
        if (valore.size() > c.larghezza)
            return rifiuto(campo, QStringLiteral("ammette al più %1 caratteri.").arg(c.larghezza));
        v.insert(campo, valore);
    }
    const auto vuoto = [&](const char *c) { return v.value(QString::fromLatin1(c)).isEmpty(); };
    const auto val = [&](const char *c) { return v.value(QString::fromLatin1(c)); };
    const auto campo = [](const char *c) { return QString::fromLatin1(c); };

    // An empty value is not in the list either, so this also makes the field compulsory.
    if (!QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}.contains(val("t4")))
        return rifiuto(campo("t4"), QStringLiteral("va scelto tra Ordinario, Sostitutivo e Annullamento."));
    for (const char *c : {"t5", "t6", "t18", "t20", "t21", "t23"})
        if (!soloCifre(val(c)))
            return rifiuto(campo(c), QStringLiteral("ammette soltanto cifre."));
    // Any type other than 0 refers to an earlier filing, so both of its protocol numbers are
    // needed.
    if (val("t4") != QLatin1String("0"))
        for (const char *c : {"t5", "t6"})
            if (vuoto(c))
                return rifiuto(campo(c), QStringLiteral("è obbligatorio per un invio sostitutivo o di annullamento."));
    if (vuoto("t7"))
        return rifiuto(campo("t7"), QStringLiteral("è obbligatorio."));
    if (!codicefiscalevalido(val("t7")))
        return rifiuto(campo("t7"), QStringLiteral("non contiene un codice fiscale valido."));
    if (!vuoto("t8") && !partitaivavalida(val("t8")))
        return rifiuto(campo("t8"), QStringLiteral("non contiene una partita IVA valida."));
    // Either the denomination or both surname and first name must be present; a surname alone is
    // not enough.
    if (vuoto("t9") && (vuoto("t12") || vuoto("t13")))
        return rifiuto(campo("t9"), QStringLiteral("è obbligatorio quando mancano cognome e nome della persona fisica."));
    // Lower case is accepted here because registraimpostazionielenco turns the field to upper case
    // before saving.
    if (!vuoto("t14") && val("t14").toUpper() != QLatin1String("M") && val("t14").toUpper() != QLatin1String("F"))
        return rifiuto(campo("t14"), QStringLiteral("ammette soltanto M o F."));
    if (!vuoto("t15") && !dataValida(val("t15")))
        return rifiuto(campo("t15"), QStringLiteral("va scritto come data ggmmaaaa."));
    // The digits were checked above, so the length is all that remains; an empty year fails here
    // with size 0.
    if (val("t18").size() != 4)
        return rifiuto(campo("t18"), QStringLiteral("va scritto con le quattro cifre dell'anno."));
    if (!vuoto("t19") && val("t19") != QLatin1String("0") && val("t19") != QLatin1String("1"))
        return rifiuto(campo("t19"), QStringLiteral("va scelto dall'elenco."));
    // An empty text converts to 0, so a missing number and a zero get the same refusal. The width
    // of 4 checked above keeps the conversion within an int.
    for (const char *c : {"t20", "t21"})
        if (val(c).toInt() <= 0)
            return rifiuto(campo(c), QStringLiteral("è obbligatorio e va valorizzato con un numero maggiore di zero."));
    if (val("t20").toInt() > val("t21").toInt())
        return rifiuto(campo("t20"), QStringLiteral("non può superare il totale degli invii."));
    if (!vuoto("t22") && !codicefiscalevalido(val("t22")))
        return rifiuto(campo("t22"), QStringLiteral("non contiene un codice fiscale valido."));
    // One filled field among t22 to t25 makes t22, t24 and t25 compulsory; t23 stays optional.
    if (!vuoto("t22") || !vuoto("t23") || !vuoto("t24") || !vuoto("t25")) {
        if (vuoto("t22"))
            return rifiuto(campo("t22"), QStringLiteral("è obbligatorio quando sono indicati i dati dell'incaricato."));
        if (val("t24") != QLatin1String("1") && val("t24") != QLatin1String("2"))
            return rifiuto(campo("t24"), QStringLiteral("è obbligatorio se presente il C.F. dell'intermediario."));
        if (!dataValida(val("t25")))
            return rifiuto(campo("t25"),
                           QStringLiteral("è obbligatorio se presente il C.F. dell'intermediario e va scritto come data ggmmaaaa."));
    }
    return {};
}

// Deleted rows are skipped, so a code may be deleted and entered again on another row. Codes are
// compared trimmed but with case respected. The refusal carries the row from 0, its message the
// same row from 1.
RifiutoImpostazioni controllacodiciiva(const CursoreVista &codici)
{
    QHash<QString, int> visti;
    for (int i = 0; i < codici.righe(); ++i) {
        if (codici.cancellata(i))
            continue;
        const QString codice = codici.valore(i, QStringLiteral("codice")).toString().trimmed();
        const QString riga = QStringLiteral("Codice IVA alla riga %1: ").arg(i + 1);
        if (codice.isEmpty())
            return {QStringLiteral("codice"), i, riga + QStringLiteral("manca il codice.")};
        if (visti.contains(codice))
            return {QStringLiteral("codice"), i, riga + QStringLiteral("il codice %1 è ripetuto.").arg(codice)};
        visti.insert(codice, i);
        const double perc = codici.valore(i, QStringLiteral("perc")).toDouble();
        if (perc < 0 || perc > 100)
            return {QStringLiteral("perc"), i, riga + QStringLiteral("la % IVA deve stare tra 0 e 100.")};
        const double indetr = codici.valore(i, QStringLiteral("indetr")).toDouble();
        if (indetr < 0 || indetr > 100)
            return {QStringLiteral("indetr"), i, riga + QStringLiteral("la % ind. deve stare tra 0 e 100.")};
    }
    return {};
}

// Counts the filled fields of both series, t4 to t25 and c4 to c25; a row out of range gives 0.
int contadatitestata(const CursoreVista &testata, int riga)
{
    if (riga < 0 || riga >= testata.righe())
        return 0;
    int n = 0;
    for (const char *serie : {"t", "c"})
        for (int i = 4; i <= 25; ++i)
            if (!testata.valore(riga, QString::fromLatin1(serie) + QString::number(i)).toString().trimmed().isEmpty())
                ++n;
    return n;
}

// Adds a header row only when the cursor has none, so existing data is left alone. `dataagg` is
// not in campiTestataElenco, so setting it does not make testatanonavviata see a started header.
void preparatestata(sc_speclifo &testata)
{
    CursoreVista *c = testata.cursore();
    if (!c || c->righe() > 0)
        return;
    c->aggiungi();
    c->imposta(QStringLiteral("dataagg"), QStringLiteral("1"));
}

// A new row whose only filled table field is the year, t18, still counts as not started. A row
// that is not new counts as started even if its fields are blank.
bool testatanonavviata(const CursoreVista &testata)
{
    if (testata.righe() == 0)
        return true;
    if (testata.stato(0) != StatoRiga::NuovaVuota && testata.stato(0) != StatoRiga::NuovaModificata)
        return false;
    for (const CampoTestataElenco &c : campiTestataElenco)
        if (qstrcmp(c.campo, "t18") != 0 && !testata.valore(0, QString::fromLatin1(c.campo)).toString().trimmed().isEmpty())
            return false;
    return true;
}

bool registraimpostazionielenco(sc_codiva &codici, sc_speclifo &testata, bool perfile, RifiutoImpostazioni &esito)
{
    // When the result is false, a filled `esito` gives the reason to show; an empty one means a
    // missing cursor or link, or a failed transaction, save or commit.
    esito = {};
    CursoreVista *righe = codici.cursore();
    CursoreVista *testa = testata.cursore();
    if (!codici.parentdblink || !righe || !testa)
        return false;
    if ((esito = controllacodiciiva(*righe)))
        return false;
    // The codes can be saved alone while the header is not started, but not when `perfile` asks
    // for a complete header. Once this check passes, row 0 is known to exist for the code below.
    const bool contesta = perfile || !testatanonavviata(*testa);
    if (contesta && (esito = controllatestata(*testa, 0)))
        return false;

    codici.multirecord = true;
    Transazione t(*codici.parentdblink);
    if (!t.aperta())
        return false;
    Assegnazioni assegnate;
    const auto fallito = [&] {
        assegnate.annulla();
        return false;
    };
    // Clears marks that do not begin with an asterisk. Empty values are passed over, so their rows
    // are not set needlessly.
    for (int i = 0; i < righe->righe(); ++i) {
        if (righe->cancellata(i))
            continue;
        const QString segno = righe->valore(i, QStringLiteral("noelenco")).toString();
        if (!segno.isEmpty() && !segno.startsWith(QLatin1Char('*')))
            assegnate.imposta(*righe, i, QStringLiteral("noelenco"), QString());
    }
    if (contesta)
        for (const char *c : {"t7", "t11", "t14", "t17", "t22"}) {
            const QString campo = QString::fromLatin1(c);
            const QString v = testa->valore(0, campo).toString();
            if (v != v.toUpper())
                assegnate.imposta(*testa, 0, campo, v.toUpper());
        }
    // Ids are given before the save, since the new rows must carry them when written.
    if (!assegnaid(*righe, assegnate)) {
        esito = {QStringLiteral("id_codiva"), -1,
                 QStringLiteral("Impossibile assegnare un identificativo ai nuovi codici IVA: nulla è stato registrato.")};
        return fallito();
    }
    // The order counts: a failed save of the codes stops the header's, and either failure stops
    // the commit.
    if (!codici.salvarecord() || (contesta && !testata.salvarecord()) || !t.commit())
        return fallito();
    return true;
}

// Each row of `famiglia` holds code, description, rate and non-deductible percentage, in that
// order. Codes it lacks are deleted from the cursor, so an empty list deletes them all.
EsitoAllineamento allineacodiciiva(sc_codiva &codici, const Matrice &famiglia)
{
    CursoreVista *righe = codici.cursore();
    if (!codici.parentdblink || !righe)
        return EsitoAllineamento::Fallito;
    codici.multirecord = true;
    // Later rows with a code already seen are not indexed, so they stay unmarked in `tenute` and
    // are deleted at the end.
    QHash<QString, int> perCodice;  // the first row of each code
    for (int i = 0; i < righe->righe(); ++i) {
        const QString codice = righe->valore(i, QStringLiteral("codice")).toString().trimmed();
        if (!perCodice.contains(codice))
            perCodice.insert(codice, i);
    }
    // Runs parallel to the cursor's rows: an added row must append its own entry, or the deletion
    // loop would judge the wrong rows.
    QList<bool> tenute(righe->righe(), false);
    bool cambiato = false;
    for (const QVariantList &f : famiglia) {
        const QString codice = f.value(0).toString().trimmed();
        const QString descr = f.value(1).toString().trimmed();
        // Rounded before the comparison, so that decimals beyond the stored two do not count as a
        // change: 22.001 is compared as 22.00.
        const double perc = arrotondaDecimali(f.value(2).toDouble(), DECIMALI_ALIQUOTE);
        const double indetr = arrotondaDecimali(f.value(3).toDouble(), DECIMALI_ALIQUOTE);
        int riga = perCodice.value(codice, -1);
        if (riga >= 0 && tenute.at(riga))
            continue;  // a code the family holds twice: its first row stands for both
        if (riga < 0) {
            riga = righe->aggiungi();
            righe->imposta(riga, QStringLiteral("codice"), codice);
            righe->imposta(riga, QStringLiteral("noelenco"), QString());
            perCodice.insert(codice, riga);
            tenute.append(true);
            cambiato = true;
        } else {
            tenute[riga] = true;
        }
        if (righe->valore(riga, QStringLiteral("descr")).toString().trimmed() != descr) {
            righe->imposta(riga, QStringLiteral("descr"), descr);
            cambiato = true;
        }
        if (!importiUguali(righe->valore(riga, QStringLiteral("perc")).toDouble(), perc, DECIMALI_ALIQUOTE)) {
            righe->imposta(riga, QStringLiteral("perc"), perc);
            cambiato = true;
        }
        if (!importiUguali(righe->valore(riga, QStringLiteral("indetr")).toDouble(), indetr, DECIMALI_ALIQUOTE)) {
            righe->imposta(riga, QStringLiteral("indetr"), indetr);
            cambiato = true;
        }
    }
    for (int i = 0; i < tenute.size(); ++i)
        if (!tenute.at(i)) {
            righe->cancella(i);
            cambiato = true;
        }
    // With nothing changed, no transaction is opened and no ids are requested.
    if (!cambiato)
        return EsitoAllineamento::Invariati;

    // The conditions run left to right, so ids are requested only inside an open transaction and
    // the commit follows a successful save. On failure the whole cursor is restored, as the
    // alignment itself made these changes; registraimpostazionielenco takes back just its
    // automatic values and leaves the user's edits in place.
    Transazione t(*codici.parentdblink);
    Assegnazioni assegnate;
    if (!t.aperta() || !assegnaid(*righe, assegnate) || !codici.salvarecord() || !t.commit()) {
        assegnate.annulla();
        righe->ripristinaTutto();
        return EsitoAllineamento::Fallito;
    }
    return EsitoAllineamento::Aggiornati;
}

} // namespace tavrin
