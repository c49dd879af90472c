/*
 * Describes in code the tables, fields and indexes of the company, family and local schemas; no
 * database is opened here. Short helpers build single fields and indexes, tabella() joins them
 * into a table, and one function per subject returns its group of tables. The groups are joined
 * into two lists, each built once on first use and then shared as constant data. registraSchema()
 * hands both lists and the misc table to the RegistroSchema singleton, and larghezzaColonna()
 * calls it first, so its lookup finds the schema in place. The starting values of the counters
 * stand apart from the registry as a plain list.
 */
#include "schema/core/schema.h"

#include <mutex>

namespace tavrin {

namespace {

// These one-line makers keep the tables below compact. The name is read as Latin-1, so field names
// must stay plain ASCII or Latin-1. The number is the field's length, which larghezzaColonna()
// later gives back.
DefCampo C(const char *n, int l) { return DefCampo::carattere(QString::fromLatin1(n), l); }
DefCampo I(const char *n) { return DefCampo::intero(QString::fromLatin1(n)); }
DefCampo D(const char *n, int d) { return DefCampo::doppio(QString::fromLatin1(n), d); }
DefCampo DT(const char *n) { return DefCampo::data(QString::fromLatin1(n)); }
DefCampo L(const char *n) { return DefCampo::logico(QString::fromLatin1(n)); }
DefCampo M(const char *n) { return DefCampo::memo(QString::fromLatin1(n)); }

// Plain tags, each named like its field.
QList<DefIndice> tag(std::initializer_list<const char *> campi)
{
    // One definition comes out for each name, on that field alone: tag({"id_anno", "vocepianoc"})
    // gives two separate indexes, not one on the pair. An index on a pair needs composto() or
    // univoco().
    QList<DefIndice> elenco;
    for (const char *c : campi)
        elenco << DefIndice{QString::fromLatin1(c), {QString::fromLatin1(c)}, false};
    return elenco;
}

DefIndice indiceSu(const char *nome, std::initializer_list<const char *> campi, bool unico)
{
    // The braces fill DefIndice by position: name, fields, unique flag. tag() relies on the same
    // positions, so a change to the order of the struct's members must be carried to both places.
    DefIndice i{QString::fromLatin1(nome), {}, unico};
    // The fields are added in the order given, and that order matters to a database: an index on
    // settore, then protocollo, serves a range of protocollo within one settore, but not a range
    // of protocollo alone.
    for (const char *c : campi)
        i.campi << QString::fromLatin1(c);
    return i;
}

// The index name is given apart from its fields. By the habit of this schema it is the field names
// joined by "_", as in natclifo_codclifo.
DefIndice univoco(const char *nome, std::initializer_list<const char *> campi) { return indiceSu(nome, campi, true); }

// An index on several fields, not unique.
DefIndice composto(const char *nome, std::initializer_list<const char *> campi) { return indiceSu(nome, campi, false); }

// The primary key is given by name and must repeat the name of one of `campi`. It need not be the
// first: fcodiva has its key, id_codiva, in fifth place. A table with unique indexes but no plain
// ones still has to pass {} for `tags`, as utenti does, or its unique indexes would land in the
// wrong list.
DefTabella tabella(const char *nome, const char *chiave, QList<DefCampo> campi, QList<DefIndice> tags = {},
                   QList<DefIndice> univoci = {})
{
    DefTabella t;
    t.nome = QString::fromLatin1(nome);
    t.chiavePrimaria = QString::fromLatin1(chiave);
    // The lists were taken by value, so moving them out of the parameters leaves the callers' own
    // lists untouched; tabelleComunicazioni(), for one, passes a named list.
    t.campi = std::move(campi);
    t.tag = std::move(tags);
    t.univoci = std::move(univoci);
    return t;
}

// Municipalities and nations: the same table in the company's and in the family's database.
DefTabella comuni()
{
    // Both tabelleClientiFornitori() and costruisciFamiglia() call this, so a field added or
    // widened here changes the company's and the family's schema together.
    return tabella("comuni", "id",
                   {I("id"), C("nome", 60), C("cap", 5), C("prov", 2), C("prefisso", 6), I("tipo"), C("cf", 4)});
}

// Users and identifiers. `pw` holds the salted Argon2id hash of the password as text.
QList<DefTabella> tabelleUtenti()
{
    QList<DefTabella> t;
    // `errate` counts the wrong passwords given in a row, `attesa` is the time (UTC, ISO 8601)
    // before which no further attempt is checked: the login's delay, kept across restarts.
    t << tabella("utenti", "id_utente",
                 {I("id_utente"), C("nome", 30), M("pw"), C("login", 10), I("errate"), C("attesa", 20)}, {},
                 {univoco("login", {"login"})});
    // The key is the text name itself, at most 10 characters, so each name has a single row and a
    // single `nextid`.
    t << tabella("ids", "tabella", {C("tabella", 10), I("nextid")});
    return t;
}

// Company settings.
QList<DefTabella> tabelleImpostazioni()
{
    QList<DefTabella> t;
    // The field numbers in the inner comments count from 1: `id` is field 1, `parabbacq` is 78 and
    // `ckfattnstd` is 79. Later fields stand at the end, so the earlier ones keep their positions.
    t << tabella("datigen", "id",
                 {I("id"),           M("pathmac"),      M("pathwin"),      I("id_tavrin"),    L("oktabelle"),
                  I("qualecont"),    I("esercur"),      C("bilapert", 6),  C("bilchius", 6),  C("profiperd", 6),
                  DT("bildatamdf"),  I("bilutemdf"),    C("rconrit", 6),   C("rsenzarit", 6), C("spimp", 6),
                  C("antnimp", 6),   C("cnap", 6),      C("ivaven", 6),    C("ritsubita", 6), C("ritprevi", 6),
                  C("cessioni", 6),  C("rimbforf", 6),  C("clisosp", 6),   C("abbuoatti", 6), C("contocli", 6),
                  DT("vendatamdf"),  I("venutemdf"),    C("ivaacq", 6),    C("riteffett", 6), C("altrerit", 6),
                  C("ivaerario", 6), C("fornsosp", 6),  C("abbuopassi", 6), C("contoforn", 6), C("fornvari", 6),
                  DT("acqdatamdf"),  I("acqutemdf"),    C("specod_a", 6),  C("sperisc_a", 6), C("specod_b", 6),
                  C("sperisc_b", 6), C("specod_n", 6),  C("sperisc_n", 6), C("specod_i", 6),  C("sperisc_i", 6),
                  C("specod_c", 6),  C("sperisc_c", 6), DT("spedatamdf"),  I("speutemdf"),    I("riportofat"),
                  DT("ripdatafat"),  I("riportnote"),   DT("ripdatanot"),  I("riportoacq"),   I("riportocro"),
                  DT("datanewcon"),  DT("ripdatamdf"),  I("riputemdf"),    C("utile", 6),     C("perdita", 6),
                  C("plusvale", 6),  C("minusvale", 6), I("scadsino"),     I("scadricerc"),   I("scadgprima"),
                  I("scadgdopo"),    D("prcirpef", 2),  D("prccna", 2),    D("prcrival", 2),  D("prcrprev", 2),
                  C("civastd", 2),   D("prcrimbfor", 2), L("optgen1"),     L("optgen2"),      I("optgen3"),
                  C("contorival", 6), C("parabbven", 6), C("parabbacq", 6),
                  // further fields, after field 78
                  I("ckfattnstd"),   C("num2fsntd", 1), C("optconto1", 6), C("optconto2", 6), C("optconto3", 6),
                  C("optconto4", 6), I("optnum1"),      I("optnum3"),      I("optnum4"),      I("optnum5"),
                  I("optnum6"),      C("optswstr", 12), I("ultfilegot"),
                  // the family's archive as seen from Linux (the link wizard's field on this platform)
                  M("pathlinux")});
    t << tabella("pivadati", "id_piva",
                 {I("id_piva"), C("denom", 101), C("indir", 50), C("citta", 40), C("cap", 10), C("prov", 6),
                  C("naz", 6), C("codfisc", 16), C("partiva", 11), C("tel", 45), C("e_mail", 70), C("fax", 30),
                  DT("datanasc"), C("luogonasc", 40), C("codatt", 11)});
    // Here the key is a number and `codice` is an ordinary field with no unique index. The
    // family's codiva table is keyed by `codice` itself and has neither `id_codiva` nor
    // `noelenco`, so rows can't be copied between the two field by field.
    t << tabella("fcodiva", "id_codiva",
                 {C("codice", 2), C("descr", 30), D("perc", 2), D("indetr", 2), I("id_codiva"), C("noelenco", 2)});
    t << tabella("fvalute", "id_valuta", {I("id_valuta"), C("nome", 10), C("simbolo", 2), D("cambio", 15)});
    t << tabella("econricl", "idricl", {C("idricl", 6), C("descr", 50), C("riferto", 5)});
    return t;
}

// Chart of accounts and fiscal years.
QList<DefTabella> tabellePianoConti()
{
    QList<DefTabella> t;
    // The key is a text code of 6 characters, while `gruppo`, `conto` and `sotto` are integers
    // with an index each. Fields elsewhere that hold an account code, such as partmovi's
    // `contoalfa`, are 6 wide too; a longer code would have to be widened in all of them.
    t << tabella("pconti", "id",
                 {C("id", 6), C("classe", 1), I("gruppo"), I("conto"), I("sotto"), C("descr", 50), L("gestcassa"),
                  L("cassabanca"), L("saldineg"), D("deducirpef", 2), C("codbilcee", 5), L("percsurica")},
                 tag({"gruppo", "conto", "sotto"}));
    t << tabella("eserc", "id_anno",
                 {I("id_anno"),     I("natura"),     I("ctfattven"),  DT("lastdfven"),  I("ctnoteven"),
                  DT("lastdnota"),  I("ctprotacq"),  I("lastdfacq"),  I("faiprotacq"), DT("bolloven"),
                  DT("bolloacq"),   DT("bollocron"), DT("bollomastr"), DT("liquipebol"), DT("liquianbol"),
                  I("valutaeser"),  L("chiuso"),     L("liquitrim"),  D("tassotrim", 2), D("riportoiva", 2),
                  D("minimoiva", 2), I("ctfnonstd"), C("n2fnonstd", 1), DT("datafnstd"),
                  // further fields, after field 24
                  C("num2fatt", 1), C("num2note", 1)},
                 tag({"natura"}));
    // The unique index allows one row for each pair of year and account entry. Code that adds to
    // the totals must therefore update the row when the pair is already there, since a second
    // insert would be refused.
    t << tabella("conteser", "id_rec",
                 {I("id_rec"), I("id_anno"), C("vocepianoc", 6), D("totcassa", 2), D("totcompe", 2),
                  D("darecassa", 2), D("darecompe", 2), D("averecassa", 2), D("averecompe", 2), D("budganno", 2)},
                 tag({"id_anno", "vocepianoc"}), {univoco("id_anno_vocepianoc", {"id_anno", "vocepianoc"})});
    return t;
}

// Journal.
QList<DefTabella> tabellePrimaNota()
{
    QList<DefTabella> t;
    // The `<<` calls add the two composite indexes to the temporary list that tag() returns, so
    // the table gets eleven plain indexes: nine on one field and two on a pair. The existing
    // comment on the duplicate check belongs to codcliforn_datadocum, not to the nine tags.
    t << tabella("partcapo", "numreg",
                 {I("numreg"),       DT("datareg"),     I("settore"),      L("tipo"),         I("codspesa"),
                  I("protocollo"),   C("codocum", 14),  C("num2", 1),      DT("datadocum"),   I("tipofatven"),
                  D("importot", 2),  DT("datasaldo"),   D("riscosso", 2),  L("pagcontest"),   I("madrerata"),
                  L("saldato"),      C("causale", 70),  C("fascicolo", 14), I("codcliforn"),  C("tipoclifo", 1),
                  C("denom", 101),   C("indirizzo", 50), C("citta", 40),   C("cap", 10),      C("prov", 6),
                  C("nazione", 20),  C("codfisc", 16),  C("partiva", 11),  L("conritirpe"),   L("attvers"),
                  DT("datanasc"),    C("luogonasc", 40), L("direttific"),  I("diapertura"),   C("codpartita", 8),
                  DT("datascadf1"),  DT("datascadf2"),  I("valuta"),       D("cambio", 10),   I("valutaorig"),
                  D("ritirpef", 2),  D("totiva", 2),    D("percirpef", 2), D("perccnap", 2),  L("capimpon"),
                  D("ritprevi", 2),  D("percprevi", 2), I("pondra_id"),    C("notauffici", 40), D("impscad1", 2),
                  D("impscad2", 2),  C("n_civico", 7),  C("codclifexp", 6), I("pratica_id"),  C("forzaelcf", 2),
                  // further field, after field 55
                  DT("datattvers")},
                 // The supplier's documents of a day: the duplicate purchase check.
                 tag({"datareg", "codspesa", "datasaldo", "saldato", "denom", "partiva", "attvers", "tipo",
                      "diapertura"})
                     << composto("codcliforn_datadocum", {"codcliforn", "datadocum"})
                     // The purchases VAT register read by ranges of its stored protocol.
                     << composto("settore_protocollo", {"settore", "protocollo"}));
    // Each line carries its own `datareg`, which lets contoalfa_datareg find an account's lines by
    // date within this table, without going through partcapo.
    t << tabella("partmovi", "id_movi",
                 {I("id_movi"), I("numreg_id"), DT("datareg"), C("dareavere", 1), D("importo", 2), C("codiva", 2),
                  C("codnatura", 4), I("gruppo"), I("conto"), I("sotto"), C("contoalfa", 6)},
                 // An account's lines by date: the account card and the entry checks.
                 tag({"datareg", "numreg_id"}) << composto("contoalfa_datareg", {"contoalfa", "datareg"}));
    t << tabella("scadenze", "scad_id",
                 {I("scad_id"), DT("datascad"), I("numpartita"), C("descrscad", 40), I("codelab"), I("giorno"),
                  I("mese"), D("importo", 2)},
                 tag({"datascad", "numpartita"}));
    // The counter for this table is not listed under its name: contatoriIniziali() has "id_part",
    // the name of the key field, where the other tables in that list appear by table name.
    t << tabella("partricl", "id_part",
                 {I("id_part"), I("indmadre"), C("contoricl", 6), DT("datareg"), C("dareavere", 1), D("importo", 2),
                  D("perc", 2), C("contoorig", 6), C("note", 50)});
    t << tabella("causcapo", "id_causc",
                 {I("id_causc"), I("numcau"), C("causale", 70), L("generica"), I("codclifo"), C("settore", 2),
                  L("tipomov")},
                 tag({"numcau"}));
    t << tabella("causmovi", "id_causm",
                 {I("id_causm"), I("numcau"), C("subconto", 6), C("dareavere", 1), C("codice", 2), C("formula", 41),
                  C("cnatura", 4), C("mostracont", 1)},
                 tag({"numcau"}));
    t << tabella("condpag", "codice",
                 {I("codice"), C("descr", 50), I("giorni1"), I("giorni2"), I("giorni3"), C("finemese", 2),
                  C("conriba", 1)});
    return t;
}

// Customers and suppliers.
QList<DefTabella> tabelleClientiFornitori()
{
    QList<DefTabella> t;
    // `codclifo` is unique only within one `natclifo`: the pairs (1, 7) and (2, 7) can stand
    // together, while a second (1, 7) is refused. `cap` and `prov` are 5 and 2 wide here but 10
    // and 6 in partcapo, so a value that fits there may be too long here.
    t << tabella("anagcf", "anag_id",
                 {I("anag_id"),     I("natclifo"),    I("codclifo"),    I("id_pondra"),   C("tipoclifo", 1),
                  C("denom", 101),  C("indir", 50),   C("citta", 40),   C("cap", 5),      C("prov", 2),
                  C("naz", 6),      C("codfisc", 16), C("partiva", 11), C("tel", 45),     C("fax", 15),
                  C("email", 70),   DT("datanasc"),   C("luogonasc", 40), I("gruppostd"), I("contostd"),
                  I("sottostd"),    I("numcaustd"),   D("sitdebprec", 2), I("grupposald"), I("contosaldo"),
                  I("sottosaldo"),  C("causalestd", 70), C("banca", 40), C("agenzia", 40), C("cc", 20),
                  C("abi", 5),      C("cab", 5),      C("cin", 1),      L("sostirpef"),   I("valsitprec"),
                  C("codpagto", 2), C("provanag", 2), C("cognome", 50), C("nome", 30),    I("ck770"),
                  C("filler", 10),  C("ncivico", 7),  DT("datainit"),   DT("periododa"),  DT("periodoa"),
                  D("importo", 2),  C("codservice", 2), C("codcliexp", 6), C("sesso", 1), C("iban1", 2),
                  C("iban2", 2)},
                 tag({"id_pondra"}), {univoco("natclifo_codclifo", {"natclifo", "codclifo"})});
    t << comuni();
    t << tabella("contiexp", "contons", {C("contons", 6), C("contosuo", 7)});
    return t;
}

// Fixed assets.
QList<DefTabella> tabelleCespiti()
{
    QList<DefTabella> t;
    t << tabella("cespiti", "bene_id",
                 {I("bene_id"),       C("b_descr", 50),    C("categoria", 40),  C("codcateg", 20),  I("gruppocat"),
                  I("tipoamto"),      I("modif"),          D("percord", 4),     D("perceff", 4),    D("percprimo", 2),
                  I("nuovo"),         D("costo", 2),       DT("dataacq"),       DT("datafatt"),     C("codocum", 14),
                  I("codforn"),       D("percambile", 2),  D("mesi", 2),        D("rivalutaz", 2),  DT("datarival"),
                  C("contopatri", 6), C("contocosto", 6),  C("contofondo", 6),  C("contoinde", 6),  I("eserfine"),
                  DT("datavend"),     D("impvend", 2),     D("minusval", 2),    D("plusval", 2),    I("esercstop"),
                  I("valutabene"),    D("costorival", 2),  L("cesscritta")});
    // The index on `id_bene` is not unique, so one asset can have many rows, which can be found
    // without reading the whole table.
    t << tabella("benimov", "id_mov",
                 {I("id_mov"), I("id_bene"), I("eserc"), D("perc", 4), D("quota", 4), D("fondo", 2), D("residsi", 2),
                  D("residno", 2), D("rivalutato", 2), DT("rivaldata"), D("costoeserc", 2)},
                 tag({"id_bene"}));
    t << tabella("catbeni", "codcat",
                 {C("codcat", 4), I("gruppo"), C("descr", 40), D("percord", 4), D("percindet", 4), C("acquisto", 6),
                  C("fondo", 6), C("costoded", 6), C("costoinde", 6)},
                 tag({"descr"}));
    return t;
}

// Tax communications: `dataagg`, then t4..t25 and c4..c25 with the widths of fields 4 to 25
// of the telematic file's records.
QList<DefTabella> tabelleComunicazioni()
{
    QList<DefTabella> t;
    // The widths serve both series, and entry i belongs to field i + 4: larghezze[0] = 1 is for t4
    // and c4, larghezze[5] = 60 for t9 and c9, larghezze[21] = 8 for t25 and c25. The array has 22
    // entries and the loop below runs to 22; the two must change together.
    static const int larghezze[] = {1, 17, 6, 16, 11, 60, 40, 2, 24, 20, 1, 8, 40, 2, 4, 1, 4, 4, 16, 5, 1, 8};
    // `dataagg` goes in first and is the key. The outer loop then finishes all the t fields before
    // the c fields, which gives 1 + 22 + 22 = 45 fields in all.
    QList<DefCampo> campi{C("dataagg", 16)};
    for (const char *serie : {"t", "c"})
        for (int i = 0; i < 22; ++i)
            campi << DefCampo::carattere(QString::fromLatin1(serie) + QString::number(i + 4), larghezze[i]);
    t << tabella("speclifo", "dataagg", campi);
    return t;
}

// Case-file expenses of the family's archive booked as movements: the expense's id and the
// movement that books it, written in the movement's transaction.
QList<DefTabella> tabelleSpesePondra()
{
    QList<DefTabella> t;
    // The expense's id is the primary key, so an expense can be booked by one movement at most.
    // `numreg` has a plain index only, so one movement may book several expenses, and they can be
    // found from the movement.
    t << tabella("spesepondra", "id_prestaz", {I("id_prestaz"), I("numreg")}, tag({"numreg"}));
    return t;
}

// The company's tables, group by group, in creation order.
QList<DefTabella> costruisciAzienda()
{
    // The order of this sum is the order in which registraSchema() registers the tables, so a new
    // group belongs where its tables should come in the sequence.
    return tabelleUtenti() + tabelleImpostazioni() + tabellePianoConti() + tabellePrimaNota() +
           tabelleClientiFornitori() + tabelleCespiti() + tabelleComunicazioni() + tabelleSpesePondra();
}

// The family's tables form a list of their own because some names, such as comuni, occur in both
// databases; the schema passed at registration tells them apart.
QList<DefTabella> costruisciFamiglia()
{
    QList<DefTabella> t;
    t << tabella("anag", "id_anag",
                 {I("id_anag"), I("numero"), C("titolo", 20), C("nome", 50), C("denom", 101), I("id_tipo"),
                  C("codfisc", 16), C("partiva", 11), L("irpef"), DT("data_nasc"), C("comun_nasc", 40),
                  I("indir_fatt"), I("indir_lett"), C("banca", 40), C("agenzia", 40), C("cc", 20), C("abi", 5),
                  C("cab", 5), C("cin", 1), C("regione", 2), I("categoria"), L("istavrin")},
                 tag({"numero"}));
    // The key is the same `id_anag` as in anag, not an id of its own, so a person has one row here
    // at most.
    t << tabella("anagpiva", "id_anag", {I("id_anag"), L("stessanum"), C("attivita", 11)});
    t << tabella("indir", "id_indir",
                 {I("id_indir"), I("id_anag"), I("num"), C("via", 50), C("citta", 40), C("cap", 10), C("prov", 6),
                  C("nazione", 20), C("tel", 45), C("fax", 30), C("email", 70)},
                 tag({"id_anag"}));
    t << tabella("codiva", "codice", {C("codice", 2), C("descr", 30), D("perc", 2), D("indetr", 2)});
    t << tabella("valute", "id_valuta", {I("id_valuta"), C("nome", 10), C("simbolo", 2), D("cambio", 15)});
    t << tabella("prat", "id_pratica",
                 {I("id_pratica"), I("num_1"), C("num_2", 10), C("intestaz", 100), I("id_stato"), I("id_valuta"),
                  I("id_tavrin")},
                 tag({"id_tavrin"}));
    t << tabella("doc", "id_doc",
                 {I("id_doc"),        I("id_tavrin"),    I("tipodoc"),      I("numero"),       C("num2", 1),
                  DT("data"),         C("descr", 100),   I("tipofatt"),     I("id_valuta"),    I("id_anag"),
                  C("inte_denom", 101), C("inte_cf", 16), C("inte_pi", 11), I("inte_tipo"),    I("inte_indir"),
                  I("id_pratica"),    D("diritti", 2),   D("onorari", 2),   D("maggioraz", 2), D("acccomp", 2),
                  D("sconto", 2),     D("spese_i", 2),   D("acconti_i", 2), D("spese_ni", 2),  D("acconti_ni", 2),
                  D("rimbforf", 2),   D("cnap", 2),      L("cnap_impon"),   D("cnap_perc", 2), C("iva_codice", 2),
                  D("iva_imp", 2),    D("irpef_perc", 2), D("irpef_imp", 2), D("ritprevi", 2), D("percprevi", 2),
                  D("importo", 2),    DT("datasaldo"),   I("n_gruppo"),     I("n_conto"),      I("n_sub"),
                  L("attvers"),       L("riba")},
                 tag({"id_tavrin"}));
    t << tabella("prestaz", "id_prestaz",
                 {I("id_prestaz"), I("id_pratica"), I("id_chi"), DT("data"), C("prestaz", 100), D("spese_i", 2),
                  C("tipo_i", 1), D("spese_ni", 2), C("tipo_ni", 1), L("tavrin")},
                 tag({"id_pratica"}));
    t << tabella("prefs", "id", {I("id"), M("bak_path")});
    t << comuni();
    return t;
}

} // namespace

// The list is built at the first call, and C++ guarantees that this happens once even when several
// threads arrive together. The reference stays valid until the program's statics are destroyed, so
// callers need not copy the list.
const QList<DefTabella> &tabelleAzienda()
{
    static const QList<DefTabella> t = costruisciAzienda();
    return t;
}

const QList<DefTabella> &tabelleFamiglia()
{
    static const QList<DefTabella> t = costruisciFamiglia();
    return t;
}

// A single table of named values, each with an integer and a text part. It belongs to neither list
// above and is registered under SCHEMA_LOCALE alone; its names are limited to 10 characters.
const DefTabella &tabellaMisc()
{
    static const DefTabella t = tabella("misc", "nome", {C("nome", 10), I("valore1"), M("valore2")});
    return t;
}

// Can be called from several places and threads: the first call does the work and the later ones
// return at once.
void registraSchema()
{
    static std::once_flag fatto;
    // Threads that arrive while the first is still registering wait here until it has finished, so
    // none goes on with half a schema. Should the lambda throw, the flag stays unset and the next
    // call starts again from the first table.
    std::call_once(fatto, [] {
        RegistroSchema &r = RegistroSchema::istanza();
        for (const DefTabella &t : tabelleAzienda())
            r.registra(SCHEMA_AZIENDA, t);
        for (const DefTabella &t : tabelleFamiglia())
            r.registra(SCHEMA_FAMIGLIA, t);
        r.registra(SCHEMA_LOCALE, tabellaMisc());
    });
}

// Gives the declared length of a character field of the company's schema, for instance 30 for
// `nome` in utenti. The result 0 means that there is no length to apply: the field was not found,
// or it is of another type, like the memo `pw`.
int larghezzaColonna(const QString &tabella, const QString &campo)
{
    // The registry is filled only by this call, so it has to come before the lookup; it costs
    // little once the registration is done.
    registraSchema();
    const DefCampo *c = RegistroSchema::istanza().campo(tabella, campo, SCHEMA_AZIENDA);
    // The && binds before the ?:, so a null `c` gives 0 and is never dereferenced.
    return c && c->tipo == TipoCampo::Carattere ? c->lunghezza : 0;
}

// Each entry is the first value still free, not the last one used: utenti starts at 2 because id 1
// is taken, fvalute at 3 because 1 and 2 are. "versione" is no id counter: it carries
// VERSIONE_ARCHIVI, so code that walks the list must not treat it as the next id of a table.
const QList<ContatoreIniziale> &contatoriIniziali()
{
    // Ids are positive: every counter starts at 1, but for "utenti", whose id 1 is the
    // supervisor's, and "fvalute", whose ids 1 (lira) and 2 (euro) are fixed.
    static const QList<ContatoreIniziale> c{
        {QStringLiteral("partcapo"), 1}, {QStringLiteral("partmovi"), 1}, {QStringLiteral("conteser"), 1},
        {QStringLiteral("scadenze"), 1}, {QStringLiteral("anagcf"), 1},   {QStringLiteral("utenti"), 2},
        {QStringLiteral("cespiti"), 1},  {QStringLiteral("benimov"), 1},  {QStringLiteral("causcapo"), 1},
        {QStringLiteral("causmovi"), 1}, {QStringLiteral("fcodiva"), 1},  {QStringLiteral("fvalute"), 3},
        {QStringLiteral("id_part"), 1},  {QStringLiteral("versione"), VERSIONE_ARCHIVI},
    };
    return c;
}

} // namespace tavrin
