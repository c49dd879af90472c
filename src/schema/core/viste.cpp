/*
 * Declares the local views, each a named selection on one table with its condition, parameters and
 * key fields. The helper fills the parts common to them all; a view that needs more is kept in a
 * variable, completed and then registered.
 */
#include "schema/core/viste.h"
#include "frame/core/defvista.h"

namespace tavrin {

namespace {

// The parameter names follow the order of the question marks in the condition, one for each; an
// empty condition goes with an empty list.
DefVista vista(const char *nome, const char *tabella, const char *condizione, QStringList parametri,
               QStringList chiavi)
{
    DefVista v;
    v.nome = QString::fromLatin1(nome);
    v.tabella = QString::fromLatin1(tabella);
    v.condizione = QString::fromLatin1(condizione);
    v.parametri = std::move(parametri);
    v.chiavi = std::move(chiavi);
    return v;
}

} // namespace

void registraViste()
{
    registraVista(vista("W_UTENTI", "utenti", "id_utente = ?", {"ute_id_utente"}, {"id_utente"}));

    // The extra fields are set before registraVista, so the definition is complete when it is
    // handed over.
    DefVista ids = vista("W_IDS", "ids", "", {}, {"tabella"});
    ids.confronto = QStringList{"nextid"};
    ids.nonAggiornabili = QStringList{"tabella"};
    registraVista(ids);

    registraVista(vista("W_DATIGEN", "datigen", "", {}, {"id"}));
    registraVista(vista("W_PCONTI", "pconti", "id = ?", {"pconti_id"}, {"id"}));
    registraVista(vista("W_ESERC", "eserc", "id_anno = ?", {"id_anno"}, {"id_anno"}));
    // Here conteser_anno fills the first placeholder, id_anno, and conteser_conto the second,
    // vocepianoc. Swapping the names would filter the year by the account.
    registraVista(vista("W_CONTESER", "conteser", "id_anno = ? AND vocepianoc = ?",
                        {"conteser_anno", "conteser_conto"}, {"id_rec"}));
    // Same table and key as W_CONTESER, but filtered by year alone, so it covers all the accounts
    // of that year.
    registraVista(vista("W_CESER2", "conteser", "id_anno = ?", {"conteser_anno"}, {"id_rec"}));
    registraVista(vista("W_PCAPO", "partcapo", "numreg = ?", {"id_partcapo"}, {"numreg"}));

    DefVista pmovi = vista("W_PMOVI", "partmovi", "numreg_id = ?", {"id_partmovi"}, {"id_movi"});
    pmovi.campoContoDescr = QStringLiteral("contoalfa");
    registraVista(pmovi);

    registraVista(vista("W_CAUCAPO", "causcapo", "", {}, {"id_causc"}));

    DefVista causmovi = vista("W_CAUSMOVI", "causmovi", "numcau = ?", {"id_caumovi"}, {"id_causm"});
    causmovi.campoContoDescr = QStringLiteral("subconto");
    causmovi.ordine = QStringLiteral("id_causm");
    registraVista(causmovi);

    registraVista(vista("W_ANAGCF", "anagcf", "codclifo = ? AND natclifo = ?", {"id_codclifo", "id_natclifo"},
                        {"anag_id"}));
    registraVista(vista("W_CESPITI", "cespiti", "bene_id = ?", {"cespite_id"}, {"bene_id"}));
    registraVista(vista("W_CESPMOVI", "benimov", "id_bene = ?", {"id_benimov"}, {"id_mov"}));
    registraVista(vista("W_CATCESP", "catbeni", "", {}, {"codcat"}));
    registraVista(vista("W_SCADENZ", "scadenze", "scad_id = ?", {"scad_id"}, {"scad_id"}));
    // Selects the same rows as W_PMOVI with the same parameter name, but leaves campoContoDescr
    // unset.
    registraVista(vista("W_CNTLPMOV", "partmovi", "numreg_id = ?", {"id_partmovi"}, {"id_movi"}));
    registraVista(vista("W_CODIVA", "fcodiva", "", {}, {"id_codiva"}));
    registraVista(vista("W_VALUTE", "fvalute", "", {}, {"id_valuta"}));
    registraVista(vista("W_DATIPIVA", "pivadati", "", {}, {"id_piva"}));
    registraVista(vista("W_SPECLIFO", "speclifo", "", {}, {}));  // every field is a key
    registraVista(vista("W_CONTIEXP", "contiexp", "", {}, {"contons"}));
    registraVista(vista("W_ECONRICL", "econricl", "idricl = ?", {"econricl_id"}, {"idricl"}));
    // The filter uses id_part alone while the key adds indmadre, so rows sharing an id_part are
    // still told apart.
    registraVista(vista("W_PARTRICL", "partricl", "id_part = ?", {"partricl_id"}, {"id_part", "indmadre"}));
    registraVista(vista("W_CONDIZPAG", "condpag", "", {}, {}));  // every field is a key
}

} // namespace tavrin
