/*
 * Copies parties from the linked address book (`odbpondra`) into the accounting registry `anagcf`
 * (`odbzelnor`): importaclienti adds records, aggiornaskclienti rewrites those already linked to
 * their entry. Both read the entries through vocitrovate, take one address with indirizzo and the
 * shared fields with datiVoce, and store each party through salvanellasuatransazione. As each
 * party has its own transaction, a failed one leaves the others stored and just adds to the count
 * in the result.
 */
#include "registry/core/importaanagrafe.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/defschema.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/sc_ids.h"
#include "frame/core/sc_tabelle.h"
#include "frame/core/stringhe.h"
#include "frame/core/transazione.h"
#include "registry/core/anagrafe.h"
#include "registry/core/sceltasoggetto.h"
#include "schema/core/vistaconcursore.h"

#include <limits>

namespace tavrin {

namespace {

const QString kAttesa = QStringLiteral("Importazione dell'archivio clienti in corso.");
const QString kVuoto = QStringLiteral("Archivio Pondra privo di dati");

// A value cut to the width of its registry field.
QVariant taglia(const QString &campo, const QVariant &valore)
{
    // Cuts text alone, and just where the schema gives the field a width: with a width of 5,
    // TORINO becomes TORIN. Dates, numbers and fields the schema doesn't know pass unchanged.
    const DefCampo *d = RegistroSchema::istanza().campo(QStringLiteral("anagcf"), campo, QStringLiteral("czelnor"));
    if (d && d->tipo == TipoCampo::Carattere && d->lunghezza > 0 && valore.metaType().id() == QMetaType::QString)
        return valore.toString().left(d->lunghezza);
    return valore;
}

void imposta(CursoreVista &c, const QString &campo, const QVariant &valore) { c.imposta(campo, taglia(campo, valore)); }

// The entries asked for; null when the read failed.
std::unique_ptr<Risultato> leggiSoggetti(int numero, int natura, int qualecont)
{
    // `categoria` holds bits: 17 & 1 is not zero, so a customer who is also a supplier is found,
    // while 16 & 1 is 0. Without a number the bit is 1, so a run over the whole book takes
    // customers.
    QString condizione = QStringLiteral("(categoria & %1) <> 0").arg(numero > 0 ? bitcategoria(natura, qualecont) : 1);
    QVariantList parametri;
    if (numero > 0) {
        condizione += QStringLiteral(" AND numero = ?");
        parametri << numero;
    }
    return odbpondra->eseguiquery(
        {QStringLiteral("anag")},
        {QStringLiteral("id_anag"), QStringLiteral("numero"), QStringLiteral("denom"), QStringLiteral("nome"),
         QStringLiteral("id_tipo"), QStringLiteral("codfisc"), QStringLiteral("partiva"), QStringLiteral("irpef"),
         QStringLiteral("data_nasc"), QStringLiteral("comun_nasc"), QStringLiteral("indir_fatt"),
         QStringLiteral("indir_lett"), QStringLiteral("banca"), QStringLiteral("agenzia"), QStringLiteral("cc"),
         QStringLiteral("abi"), QStringLiteral("cab"), QStringLiteral("cin"), QStringLiteral("categoria")},
        condizione, QStringList{QStringLiteral("numero"), QStringLiteral("id_anag")}, parametri);
}

// The entries of an import or a refresh, while the wait message stands; null when there are none
// (told, the wait message closed, `esito` set) or they could not be read.
std::unique_ptr<Risultato> vocitrovate(int numero, int natura, int qualecont, RisultatoImportazione &esito)
{
    auto voci = leggiSoggetti(numero, natura, qualecont);
    if (voci && voci->righe() > 0)
        return voci;
    // Closed here, before the alert; the callers return at once on null and don't close it again.
    WaitEnd();
    if (voci) {
        FaMyAlert(kVuoto);
        esito.esito = EsitoImportazione::NessunDato;
    } else {
        IOErr();
        esito.esito = EsitoImportazione::Errore;
    }
    return nullptr;
}

// The chosen address of an entry as (registry field, value) pairs; empty without address.
// nullopt when the addresses could not be read.
std::optional<QList<QPair<QString, QVariant>>> indirizzo(const Risultato &voci, int i)
{
    // The order by `id_indir` decides which address indirizzoscelto falls back on: the one with
    // the lowest id.
    auto r = odbpondra->eseguiquery({QStringLiteral("indir")},
                                    {QStringLiteral("num"), QStringLiteral("via"), QStringLiteral("citta"),
                                     QStringLiteral("cap"), QStringLiteral("prov"), QStringLiteral("nazione"),
                                     QStringLiteral("tel"), QStringLiteral("fax"), QStringLiteral("email")},
                                    QStringLiteral("id_anag = ?"), QStringList{QStringLiteral("id_indir")},
                                    {voci.valore(i, QStringLiteral("id_anag"))});
    if (!r)
        return std::nullopt;
    QList<QPair<QString, QVariant>> campi;
    const int k = indirizzoscelto(*r, voci.valore(i, QStringLiteral("indir_fatt")).toInt(),
                                  voci.valore(i, QStringLiteral("indir_lett")).toInt());
    // An empty list isn't a failure: the callers then write no address fields, so a refresh keeps
    // the address the party had.
    if (k < 0)
        return campi;
    const QPair<const char *, const char *> mappa[] = {{"indir", "via"}, {"citta", "citta"}, {"cap", "cap"},
                                                       {"prov", "prov"}, {"naz", "nazione"}, {"tel", "tel"},
                                                       {"fax", "fax"},   {"email", "email"}};
    for (const auto &m : mappa)
        campi.append({QString::fromLatin1(m.first), r->valore(k, QString::fromLatin1(m.second)).toString().trimmed()});
    return campi;
}

// The fields that the import and the refresh both copy from the entry.
QList<QPair<QString, QVariant>> datiVoce(const Risultato &voci, int i)
{
    // Kind, withholding flag, code and the carried balance's currency are left out: the import
    // sets them and a refresh doesn't touch them. Data missing from the entry come through as
    // empty values, and a refresh writes those over what the party had.
    auto v = [&](const char *campo) { return voci.valore(i, QString::fromLatin1(campo)); };
    QList<QPair<QString, QVariant>> campi{
        {QStringLiteral("denom"), nomesoggetto(v("denom").toString(), v("nome").toString())},
        {QStringLiteral("codfisc"), v("codfisc").toString().trimmed()},
        {QStringLiteral("partiva"), v("partiva").toString().trimmed()},
        {QStringLiteral("datanasc"), v("data_nasc").toDate()},
        {QStringLiteral("luogonasc"), v("comun_nasc").toString().trimmed()},
    };
    for (const char *c : {"banca", "agenzia", "cc", "abi", "cab", "cin"})
        campi.append({QString::fromLatin1(c), v(c).toString().trimmed()});
    return campi;
}

// Stores the record cursor's current row in a transaction of its own, giving a new row its
// `anag_id` inside it; a failure drops the row's changes.
bool salvanellasuatransazione(sc_anagcf &sc, bool nuovo)
{
    Transazione t(*odbzelnor);
    bool ok = t.aperta();
    if (!ok)
        IOErr();
    if (ok && nuovo) {
        const int id = ocursorid ? ocursorid->nuovoid(QStringLiteral("anagcf")) : 0;
        ok = id > 0 && sc.cursore()->imposta(QStringLiteral("anag_id"), id);
    }
    ok = ok && sc.salvarecord();
    if (ok && !t.commit()) {
        IOErr();
        ok = false;
    }
    if (!ok) {
        // Reached also when the transaction didn't open or the commit failed. Restoring the record
        // drops the pending values before the loop goes on to the next entry.
        t.rollback();
        sc.restorerecord();
    }
    return ok;
}

// The entry's number as a party code: from 1 to the largest the code holds; nothing for a number
// that no party can carry.
std::optional<int> codiceDellaVoce(const Risultato &voci, int i)
{
    // Read as 64 bits so that a number too large is seen instead of wrapping: 2147483648 is one
    // over the limit and gives nothing.
    const qlonglong numero = voci.valore(i, QStringLiteral("numero")).toLongLong();
    if (numero < 1 || numero > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(numero);
}

QString testoNumeroFuoriCodice(const Risultato &voci, int i)
{
    return QStringLiteral("Voce n. %1 (%2) non importata: il codice di un soggetto va da 1 a %3.")
        .arg(voci.valore(i, QStringLiteral("numero")).toString(),
             nomesoggetto(voci.valore(i, QStringLiteral("denom")).toString(), voci.valore(i, QStringLiteral("nome")).toString())
                 .trimmed())
        .arg(std::numeric_limits<int>::max());
}

bool collegamentoAperto()
{
    if (odbpondra && odbpondra->aperto() && odbzelnor)
        return true;
    FaMyAlert(msg(QStringLiteral("msg_pondranoncollegato")));
    return false;
}

} // namespace

// importaclienti passes the letter to tiposoggetto, which tests for A, E, P, M and F; the others,
// and the blank of an unknown kind, fall to its general cases.
QString letteratipo(int id_tipo)
{
    switch (id_tipo) {
    case 1:
    case 2: return QStringLiteral("F");
    case 3:
    case 4: return QStringLiteral("S");
    case 5:
    case 6: return QStringLiteral("E");
    case 7: return QStringLiteral("A");
    case 8: return QStringLiteral("D");
    case 9: return QStringLiteral("C");
    case 10: return QStringLiteral("P");
    default: return QStringLiteral(" ");
    }
}

// The codes decide first, the letter after. A firm of kind 3 with a VAT number alone gets G, with
// two different codes D; a professional of kind 10 with two different codes gets P; an
// association, letter A, with a tax code alone gets A. Without either code the result is F
// whatever the letter.
QString tiposoggetto(const QString &codfisc, const QString &partiva, const QString &lettera)
{
    const QString cf = codfisc.trimmed();
    const QString pi = partiva.trimmed();
    if (cf.isEmpty() && pi.isEmpty())
        return QStringLiteral("F");
    if (pi.isEmpty())
        return lettera == QLatin1String("A") || lettera == QLatin1String("E") ? QStringLiteral("A") : QStringLiteral("F");
    // The same number in both fields counts as having just the VAT number.
    if (cf.isEmpty() || cf == pi)
        return QStringLiteral("G");
    return lettera == QLatin1String("P") || lettera == QLatin1String("M") || lettera == QLatin1String("F")
               ? QStringLiteral("P")
               : QStringLiteral("D");
}

QString nomesoggetto(const QString &denom, const QString &nome)
{
    return denom.trimmed() + QLatin1Char(' ') + nome.trimmed();
}

int indirizzoscelto(const Risultato &indirizzi, int indir_fatt, int indir_lett)
{
    if (indirizzi.righe() == 0)
        return -1;
    // The outer loop runs over the wanted numbers, so the billing address wins wherever its row
    // stands. With rows numbered 1 and 3, `indir_fatt` 2 and `indir_lett` 3, the result is index
    // 1; if neither matches, the first row is taken.
    for (int numero : {indir_fatt, indir_lett})
        for (int i = 0; i < indirizzi.righe(); ++i)
            if (indirizzi.valore(i, QStringLiteral("num")).toInt() == numero)
                return i;
    return 0;
}

std::optional<bool> soggettopresente(int natura, int codice)
{
    if (!odbzelnor)
        return std::nullopt;
    // A failed read gives nullopt, so that a caller can tell it from an absent party.
    auto r = odbzelnor->eseguiquery({QStringLiteral("anagcf")}, {QStringLiteral("anag_id")},
                                    QStringLiteral("natclifo = ? AND codclifo = ?"), std::nullopt, {natura, codice});
    if (!r)
        return std::nullopt;
    return r->righe() > 0;
}

RisultatoImportazione importaclienti(sc_anagcf &anagcf, int numero, int natura, int qualecont)
{
    RisultatoImportazione esito;
    esito.esito = EsitoImportazione::NonCollegata;
    // An unlinked kind of accounting returns silently; collegamentoAperto tells the user when the
    // link itself is missing.
    if (qualecont > 1 || !collegamentoAperto())
        return esito;
    numero = std::max(numero, 0);
    // Suppliers are imported by number: without one, `natura` 2 becomes 1, in step with the
    // customer bit used by leggiSoggetti.
    natura = numero > 0 && natura == 2 ? 2 : 1;
    WaitStart(kAttesa);
    anagcf.restorerecord();
    const auto voci = vocitrovate(numero, natura, qualecont, esito);
    if (!voci)
        return esito;
    QStringList fuoriCodice;
    for (int i = 0; i < voci->righe(); ++i) {
        const std::optional<int> codice = codiceDellaVoce(*voci, i);
        // Counted and put aside: the texts are shown together after the loop, when the wait
        // message is closed.
        if (!codice) {
            fuoriCodice << testoNumeroFuoriCodice(*voci, i);
            ++esito.falliti;
            continue;
        }
        // Read before the new record is opened, so a failed read skips the entry without leaving a
        // half-filled row.
        const auto campiIndirizzo = indirizzo(*voci, i);
        if (!campiIndirizzo) {
            IOErr();
            ++esito.falliti;
            continue;
        }
        anagcf.restorerecord();
        if (!anagcf.nuovorecord({natura})) {
            ++esito.falliti;
            continue;
        }
        CursoreVista &c = *anagcf.cursore();
        const QString cf = voci->valore(i, QStringLiteral("codfisc")).toString();
        const QString pi = voci->valore(i, QStringLiteral("partiva")).toString();
        imposta(c, QStringLiteral("natclifo"), natura);
        imposta(c, QStringLiteral("id_pondra"), voci->valore(i, QStringLiteral("id_anag")).toInt());
        imposta(c, QStringLiteral("codclifo"), *codice);
        imposta(c, QStringLiteral("tipoclifo"),
                tiposoggetto(cf, pi, letteratipo(voci->valore(i, QStringLiteral("id_tipo")).toInt())));
        imposta(c, QStringLiteral("sostirpef"), voci->valore(i, QStringLiteral("irpef")).toBool());
        // calcolaestratto refuses a carried balance whose currency isn't set, so a new party
        // starts with the year's.
        imposta(c, QStringLiteral("valsitprec"), valutaesercizio());
        for (const auto &campo : datiVoce(*voci, i))
            imposta(c, campo.first, campo.second);
        for (const auto &campo : *campiIndirizzo)
            imposta(c, campo.first, campo.second);
        if (salvanellasuatransazione(anagcf, true))
            ++esito.salvati;
        else
            ++esito.falliti;
    }
    WaitEnd();
    if (!fuoriCodice.isEmpty())
        FaMyAlert(fuoriCodice.join(QLatin1Char('\n')));
    // Says that the run reached its end, not that each party was stored; failures show in
    // `falliti`.
    esito.esito = EsitoImportazione::Eseguita;
    return esito;
}

RisultatoImportazione aggiornaskclienti(sc_anagcf *anagcf, int numero, int qualecont)
{
    RisultatoImportazione esito;
    esito.esito = EsitoImportazione::NonCollegata;
    if (qualecont > 1 || !collegamentoAperto())
        return esito;
    // A cursor of its own, so the caller's isn't moved through the registry; the caller's record
    // still loses its unsaved changes below.
    VistaConCursore proprio(QStringLiteral("W_ANAGCF"), QStringLiteral("sc_anagcf"));
    auto *sc = proprio.come<sc_anagcf>();
    if (!proprio.valido() || !sc) {
        esito.esito = EsitoImportazione::Errore;
        return esito;
    }
    WaitStart(kAttesa);
    if (anagcf)
        anagcf->restorerecord();
    // `natura` is fixed at 1, so a refresh reads customers even when a number is given.
    const auto voci = vocitrovate(std::max(numero, 0), 1, qualecont, esito);
    if (!voci)
        return esito;
    for (int i = 0; i < voci->righe(); ++i) {
        const std::optional<int> codice = codiceDellaVoce(*voci, i);
        if (!codice)
            continue;  // no party carries it
        WaitStart(kAttesa + QLatin1Char(' ') + QString::number(*codice));
        const auto campiIndirizzo = indirizzo(*voci, i);
        if (!campiIndirizzo || !sc->leggirecord(0, *codice, 1)) {
            IOErr();
            ++esito.falliti;
            continue;
        }
        CursoreVista &c = *sc->cursore();
        // Either no party has the code, or the one that has it is linked to another entry or to
        // none, and copying would overwrite its data with someone else's. Neither case is counted.
        if (c.eof() || c.valore(QStringLiteral("id_pondra")).toInt() != voci->valore(i, QStringLiteral("id_anag")).toInt())
            continue;
        for (const auto &campo : datiVoce(*voci, i))
            imposta(c, campo.first, campo.second);
        // The country is left as it stands in the registry, so a value changed there survives the
        // refresh.
        for (const auto &campo : *campiIndirizzo)
            if (campo.first != QLatin1String("naz"))
                imposta(c, campo.first, campo.second);
        if (salvanellasuatransazione(*sc, false))
            ++esito.salvati;
        else
            ++esito.falliti;
    }
    WaitEnd();
    esito.esito = EsitoImportazione::Eseguita;
    return esito;
}

} // namespace tavrin
