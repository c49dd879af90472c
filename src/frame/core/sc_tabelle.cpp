/*
 * Sets up the table cursors built on supercursor. Their constructors choose how rows are saved and
 * what a new row starts with; their leggirecord methods put the requested key, where there is one,
 * in `globals` and then call rileggi(), which takes no argument. That key is shared state: it
 * stays after the call until something else writes the same field. The cursors that make their own
 * keys do so in preparaChiave(), and creasupercursor() builds a cursor from its class name and
 * binds it with Init().
 */
#include "frame/core/sc_tabelle.h"
#include "frame/core/cursorevista.h"
#include "frame/core/errori.h"
#include "frame/core/globali.h"
#include "frame/core/messaggi.h"
#include "frame/core/sc_conteser.h"
#include "frame/core/sc_ids.h"
#include "frame/core/utenti.h"

#include <QHash>

namespace tavrin {

namespace {

// The six-character account id: group in one digit, account in two, sub-account in three.
QString idConto(qint64 gruppo, qint64 conto, qint64 sotto)
{
    // The numbers are padded with zeros: 1, 2 and 3 give "102003". The widths are minimums, so
    // nothing is cut: the id has six characters only while the group stays within 9, the account
    // within 99 and the sub-account within 999.
    return QStringLiteral("%1%2%3")
        .arg(gruppo, 1, 10, QLatin1Char('0'))
        .arg(conto, 2, 10, QLatin1Char('0'))
        .arg(sotto, 3, 10, QLatin1Char('0'));
}

} // namespace

// The unnamed int has no effect, here or in the other leggirecord methods below.
bool sc_datigen::leggirecord(int) { return rileggi(); }

sc_eser::sc_eser()
{
    campiNuovo_ = {{QStringLiteral("id_anno"), 0},
                   {QStringLiteral("natura"), 1},
                   {QStringLiteral("faiprotacq"), 0},
                   {QStringLiteral("ctprotacq"), 0},
                   {QStringLiteral("valutaeser"), 0}};
}
bool sc_eser::leggirecord(int, int anno)
{
    globals.id_anno = anno;
    return rileggi();
}

sc_catbeni::sc_catbeni() { salvataggio_ = Salvataggio::Forzato; }
bool sc_catbeni::leggirecord(int) { return rileggi(); }

sc_caucapo::sc_caucapo() { salvataggio_ = Salvataggio::Forzato; }
bool sc_caucapo::leggirecord(int) { return rileggi(); }

sc_caumovi::sc_caumovi()
{
    salvataggio_ = Salvataggio::Forzato;
    multirecord = true;
}
bool sc_caumovi::leggirecord(int, int numcau)
{
    globals.id_caumovi = numcau;
    return rileggi();
}

sc_cesp::sc_cesp()
{
    salvataggio_ = Salvataggio::Forzato;
    // The rows a forced save covers depend on `multirecord`, which this constructor leaves as
    // inherited; sc_caumovi sets it to true itself.
    righeForzate_ = RigheForzate::PerMultirecord;
}
bool sc_cesp::leggirecord(int, int bene)
{
    globals.cespite_id = bene;
    return rileggi();
}

sc_movcesp::sc_movcesp()
{
    salvataggio_ = Salvataggio::Forzato;
    righeForzate_ = RigheForzate::PerMultirecord;
}
bool sc_movcesp::leggirecord(int, int bene)
{
    // A different field from the `cespite_id` of sc_cesp, though both take a `bene`: reading here
    // leaves the other cursor's key as it was.
    globals.id_benimov = bene;
    return rileggi();
}

sc_partcapo::sc_partcapo()
{
    salvataggio_ = Salvataggio::Forzato;
    righeForzate_ = RigheForzate::PerMultirecord;
}
bool sc_partcapo::leggirecord(int, int numreg)
{
    globals.id_partcapo = numreg;
    return rileggi();
}

sc_partmovi::sc_partmovi()
{
    salvataggio_ = Salvataggio::Forzato;
    multirecord = true;
}
bool sc_partmovi::leggirecord(int, int numreg)
{
    globals.id_partmovi = numreg;
    return rileggi();
}

sc_pconti::sc_pconti()
{
    salvataggio_ = Salvataggio::Forzato;
    campiNuovo_ = {{QStringLiteral("gruppo"), 0}, {QStringLiteral("conto"), 0}, {QStringLiteral("sotto"), 0}};
}
bool sc_pconti::leggirecord(int, const QString &id)
{
    globals.pconti_id = id;
    return rileggi();
}
bool sc_pconti::preparaChiave()
{
    CursoreVista *c = cursore();
    // An id already present is kept, even if the three numbers it came from have changed since.
    // With no current row there is nothing to fill in, and that counts as success.
    if (c->eof() || !c->valore(QStringLiteral("id")).toString().trimmed().isEmpty())
        return true;
    // The id is derived from the row itself, not from a counter, so the three numbers must be set
    // before this runs; if all are still 0 it becomes "000000".
    impostaChiave(QStringLiteral("id"), idConto(c->valore(QStringLiteral("gruppo")).toLongLong(),
                                                c->valore(QStringLiteral("conto")).toLongLong(),
                                                c->valore(QStringLiteral("sotto")).toLongLong()));
    return true;
}

sc_scadenze::sc_scadenze() { salvataggio_ = Salvataggio::Forzato; }
bool sc_scadenze::leggirecord(int, int scad)
{
    globals.scad_id = scad;
    return rileggi();
}

sc_utente::sc_utente() { salvataggio_ = Salvataggio::Utente; }
bool sc_utente::leggirecord(int, int utente)
{
    globals.ute_id_utente = utente;
    return rileggi();
}
bool sc_utente::nuovorecord(const QVariantList &valori)
{
    // The base class adds the row first, because the id below is written into the current row; if
    // it fails, nothing is set.
    if (!supercursor::nuovorecord())
        return false;
    // Only the first value is used, as the user id. An empty list or a 0 leaves the id to
    // preparaChiave(), which names the counter `utenti`.
    if (!valori.isEmpty() && valori.first().toLongLong() != 0)
        cursore()->imposta(QStringLiteral("id_utente"), valori.first());
    return true;
}
// Puts a check of the user's row in front of the base save: any refusal returns before
// supercursor::salvarecord() is reached, so that save does not run.
bool sc_utente::salvarecord(bool forza, bool tutti)
{
    CursoreVista *c = cursore();
    if (!c || !parentdblink)
        return false;
    // The check reads the current row's id, login and password; without a current row it is
    // skipped and the base class decides alone.
    if (!c->eof()) {
        const RifiutoUtente r = rifiutoSchedaUtente(*parentdblink, c->valore(QStringLiteral("id_utente")).toInt(),
                                                    c->valore(QStringLiteral("login")).toString(),
                                                    c->valore(QStringLiteral("pw")).toString());
        // Tested before the reason, since a failed read is an archive error to show through
        // IOErr(), not a verdict on the user's data.
        if (r.letturaFallita) {
            IOErr();
            return false;
        }
        if (!r.motivo.isEmpty()) {
            FaMyAlert(r.motivo);
            return false;
        }
    }
    return supercursor::salvarecord(forza, tutti);
}
bool sc_utente::preparaChiave() { return chiaveDaContatore(QStringLiteral("utenti"), {QStringLiteral("id_utente")}); }

sc_valute::sc_valute()
{
    salvataggio_ = Salvataggio::Forzato;
    multirecord = true;
}
bool sc_valute::leggirecord(int) { return rileggi(); }

sc_codiva::sc_codiva()
{
    salvataggio_ = Salvataggio::Forzato;
    multirecord = true;
}
bool sc_codiva::leggirecord(int) { return rileggi(); }

sc_datipiva::sc_datipiva() { salvataggio_ = Salvataggio::Forzato; }
bool sc_datipiva::leggirecord(int) { return rileggi(); }

sc_anagcf::sc_anagcf()
{
    salvataggio_ = Salvataggio::Forzato;
    righeForzate_ = RigheForzate::PerMultirecord;
    campiNuovo_ = {{QStringLiteral("natclifo"), 2}};
}
bool sc_anagcf::leggirecord(int, int codclifo, int natclifo)
{
    globals.id_codclifo = codclifo;
    globals.id_natclifo = natclifo;
    return rileggi();
}
bool sc_anagcf::preparaChiave()
{
    // One counter, `anagcf`, is named for two columns, where sc_utente names a single one.
    return chiaveDaContatore(QStringLiteral("anagcf"), {QStringLiteral("anag_id"), QStringLiteral("codclifo")}, true);
}

bool sc_econricl::leggirecord(int, const QString &idricl)
{
    globals.econricl_id = idricl;
    return rileggi();
}

bool sc_partricl::leggirecord(int, int idpart)
{
    globals.partricl_id = idpart;
    return rileggi();
}

sc_condpag::sc_condpag() { salvataggio_ = Salvataggio::Forzato; }
bool sc_condpag::leggirecord(int) { return rileggi(); }

bool sc_speclifo::leggirecord(int) { return rileggi(); }

// The caller owns the cursor returned. An unknown class name gives nullptr, with no message, so
// the result must be tested before use.
std::unique_ptr<supercursor> creasupercursor(database_link *link, const QString &classe, CursoreVista *cursore)
{
    using Crea = std::unique_ptr<supercursor> (*)();
    // Built once, at the first call. The keys must be lower case because the name is lowered
    // before the lookup: "SC_Eser" finds "sc_eser", while a key with a capital would never match.
    // A new cursor class needs an entry here to be created by name. The `sc_ids` entry makes a
    // separate object and does not set `ocursorid`.
    static const QHash<QString, Crea> classi = {
        {QStringLiteral("sc_ids"), [] { return std::unique_ptr<supercursor>(new sc_ids); }},
        {QStringLiteral("sc_datigen"), [] { return std::unique_ptr<supercursor>(new sc_datigen); }},
        {QStringLiteral("sc_eser"), [] { return std::unique_ptr<supercursor>(new sc_eser); }},
        {QStringLiteral("sc_catbeni"), [] { return std::unique_ptr<supercursor>(new sc_catbeni); }},
        {QStringLiteral("sc_caucapo"), [] { return std::unique_ptr<supercursor>(new sc_caucapo); }},
        {QStringLiteral("sc_caumovi"), [] { return std::unique_ptr<supercursor>(new sc_caumovi); }},
        {QStringLiteral("sc_cesp"), [] { return std::unique_ptr<supercursor>(new sc_cesp); }},
        {QStringLiteral("sc_conteser"), [] { return std::unique_ptr<supercursor>(new sc_conteser); }},
        {QStringLiteral("sc_movcesp"), [] { return std::unique_ptr<supercursor>(new sc_movcesp); }},
        {QStringLiteral("sc_partcapo"), [] { return std::unique_ptr<supercursor>(new sc_partcapo); }},
        {QStringLiteral("sc_partmovi"), [] { return std::unique_ptr<supercursor>(new sc_partmovi); }},
        {QStringLiteral("sc_pconti"), [] { return std::unique_ptr<supercursor>(new sc_pconti); }},
        {QStringLiteral("sc_scadenze"), [] { return std::unique_ptr<supercursor>(new sc_scadenze); }},
        {QStringLiteral("sc_utente"), [] { return std::unique_ptr<supercursor>(new sc_utente); }},
        {QStringLiteral("sc_valute"), [] { return std::unique_ptr<supercursor>(new sc_valute); }},
        {QStringLiteral("sc_codiva"), [] { return std::unique_ptr<supercursor>(new sc_codiva); }},
        {QStringLiteral("sc_datipiva"), [] { return std::unique_ptr<supercursor>(new sc_datipiva); }},
        {QStringLiteral("sc_anagcf"), [] { return std::unique_ptr<supercursor>(new sc_anagcf); }},
        {QStringLiteral("sc_econricl"), [] { return std::unique_ptr<supercursor>(new sc_econricl); }},
        {QStringLiteral("sc_partricl"), [] { return std::unique_ptr<supercursor>(new sc_partricl); }},
        {QStringLiteral("sc_condpag"), [] { return std::unique_ptr<supercursor>(new sc_condpag); }},
        {QStringLiteral("sc_speclifo"), [] { return std::unique_ptr<supercursor>(new sc_speclifo); }},
    };
    const auto it = classi.constFind(classe.toLower());
    if (it == classi.cend())
        return nullptr;
    std::unique_ptr<supercursor> o = (*it)();
    // Init() supplies the link and the view cursor that the constructors do not receive, so it has
    // to come before any read or save.
    o->Init(link, cursore);
    return o;
}

} // namespace tavrin
