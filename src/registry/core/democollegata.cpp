/*
 * Builds data for trying the link between a company and a family's address book.
 * creaAziendaDemoCollegata makes the demo company, replaces its family database with one from
 * creaArchivioFamigliaDemo and writes the path into the company's settings row.
 * creaArchivioFamigliaDemo creates the tables and hands the connection to riempiFamiglia, which
 * inserts rows through riga. Ids, codes and amounts are computed from positions in the constant
 * tables, so rows that refer to one another agree only while both sides keep the same formula.
 */
#include "registry/core/democollegata.h"
#include "frame/core/codfisc_partiva.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "schema/core/caricacomuni.h"
#include "schema/core/comandischema.h"
#include "schema/core/nuovaazienda.h"
#include "schema/core/schema.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <cmath>

namespace tavrin {

namespace {

// Registers the schema before the lookup. The pointer found is dereferenced at once, so `nome`
// must be a table of the family schema.
const DefTabella &famiglia(const QString &nome)
{
    registraSchema();
    return *RegistroSchema::istanza().tabella(nome, SCHEMA_FAMIGLIA);
}

bool riga(QSqlDatabase &db, const char *tabella, const QVariantMap &valori)
{
    return inserisciRiga(db, QString(), famiglia(QString::fromLatin1(tabella)), valori);
}

// An Italian VAT number from ten digits: the check digit of the odd and doubled even places.
QString partitaIva(int serie)
{
    // `serie` must be from 0 to 9999999, since padding doesn't shorten a longer number. For
    // 1234567 the base is 1234567001: the places left alone give 1+3+5+7+0 = 16, the doubled ones
    // 4+8+3+0+2 = 17, the sum is 33 and the check digit 7, so the result is 12345670017.
    const QString base = QString::number(serie).rightJustified(7, u'0') + QStringLiteral("001");
    int somma = 0;
    for (int i = 0; i < 10; ++i) {
        int d = base.at(i).digitValue();
        if (i % 2 == 1) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        somma += d;
    }
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten; without it the number
    // would have twelve digits.
    return base + QString::number((10 - somma % 10) % 10);
}

// `categoria` is a sum of bits: 17 is 1 + 16, customer and supplier at once. The table also uses
// kinds 5, 6, 7 and 10, and riempiFamiglia treats just kind 1 as a person. `luogo` is used as an
// index without a check, so it must be from 0 to 5.
struct VoceDemo {
    const char *denom;
    const char *nome;
    int id_tipo;     // 1 a person, 3 a firm
    int categoria;   // 1 customer, 16 supplier
    const char *via;
    int luogo;       // position in LUOGHI
};

struct Luogo {
    const char *citta, *cap, *prov;
};
const Luogo LUOGHI[] = {{"ROMA", "00100", "RM"},   {"MILANO", "20100", "MI"}, {"TORINO", "10100", "TO"},
                        {"NAPOLI", "80100", "NA"}, {"BOLOGNA", "40100", "BO"}, {"FIRENZE", "50100", "FI"}};

// The order matters: the position gives an entry its id, number and tax codes, and the first
// twelve entries become the clients of the case files. The texts are read as Latin-1, so plain
// ASCII keeps them intact, as in GESU'.
const VoceDemo RUBRICA[] = {
    {"ROSSI", "MARIO", 1, 1, "VIA APPIA 12", 0},
    {"BIANCHI", "LUCIA", 1, 1, "VIA MANZONI 4", 1},
    {"VERDI", "GIUSEPPE", 1, 1, "CORSO VITTORIO EMANUELE 88", 2},
    {"ESPOSITO", "ANNA", 1, 1, "VIA TOLEDO 156", 3},
    {"RUSSO", "FRANCESCO", 1, 1, "VIA INDIPENDENZA 20", 4},
    {"COLOMBO", "GIULIA", 1, 1, "VIA DEI CALZAIUOLI 7", 5},
    {"FERRARI", "ANDREA", 1, 1, "VIA NAZIONALE 40", 0},
    {"ROMANO", "CHIARA", 1, 1, "VIA DANTE 3", 1},
    {"GALLO", "MARCO", 1, 1, "VIA PO 51", 2},
    {"CONTI", "ELENA", 1, 1, "VIA CARACCIOLO 9", 3},
    {"DE LUCA", "PAOLO", 1, 1, "VIA UGO BASSI 14", 4},
    {"MARINO", "SARA", 1, 1, "VIA TORNABUONI 2", 5},
    {"GRECO", "LUCA", 1, 1, "VIA CASSIA 1010", 0},
    {"BRUNO", "MARTINA", 1, 1, "VIA TORINO 61", 1},
    {"GIORDANO", "STEFANO", 1, 1, "VIA GARIBALDI 23", 2},
    {"EDILIZIA ROMANA SRL", "", 3, 1, "VIA TIBURTINA 450", 0},
    {"TRASPORTI LOMBARDI SPA", "", 3, 1, "VIALE MONZA 120", 1},
    {"ALIMENTARI SUBALPINI SNC", "", 3, 1, "VIA NIZZA 77", 2},
    {"NAVIGAZIONE PARTENOPEA SRL", "", 3, 1, "VIA MARINA 5", 3},
    {"MECCANICA EMILIANA SPA", "", 3, 1, "VIA EMILIA PONENTE 300", 4},
    {"TESSITURA FIORENTINA SRL", "", 3, 1, "VIA PISANA 88", 5},
    {"IMMOBILIARE TEVERE SRL", "", 3, 1, "LUNGOTEVERE FLAMINIO 16", 0},
    {"SOFTWARE NAVIGLI SRL", "", 3, 1, "RIPA DI PORTA TICINESE 39", 1},
    {"CONDOMINIO VIA ROMA 10", "", 5, 1, "VIA ROMA 10", 2},
    {"ASSOCIAZIONE AMICI DEL LIBRO", "", 7, 1, "PIAZZA DEL GESU' 1", 3},
    {"CARTOLERIA CENTRALE SNC", "", 3, 16, "VIA DEL CORSO 200", 0},
    {"STUDIO TECNICO PERITI ASSOCIATI", "", 3, 16, "VIA SAN VITALE 11", 4},
    {"INFORMATICA E SERVIZI SRL", "", 3, 16, "VIA VOLTURNO 8", 1},
    {"PULIZIE SPLENDORE SRL", "", 3, 16, "VIA CAVOUR 55", 5},
    {"TRADUZIONI GIURIDICHE SAS", "", 3, 17, "VIA CONDOTTI 61", 0},
    {"AVV. NERI", "CARLO", 10, 17, "VIA FRATTINA 30", 0},
    {"DOTT. SERRA", "MARIA", 10, 16, "VIA ZAMBONI 2", 4},
    {"FONDAZIONE ARTE E DIRITTO", "", 6, 1, "VIA DEI MILLE 17", 3},
    {"LEONE", "ROBERTO", 1, 1, "VIA PALESTRO 6", 1},
    {"FONTANA", "ILARIA", 1, 1, "VIA GIOBERTI 21", 2},
    {"MORETTI", "DAVIDE", 1, 1, "VIA MAZZINI 70", 5},
};

// Takes the first three letters as they come, without picking consonants, and pads with X: DE LUCA
// gives DEL, an empty name XXX. The first entry becomes ROSMAR50A10H501, fifteen characters, and
// controllo supplies the check. The remainders keep year and day at two digits, so the length
// stays fixed.
QString codiceFiscaleFinto(const VoceDemo &v, int i)
{
    // A code of the right shape for the lists: surname, name, year, month, day, place, check.
    const QString lettere = (QString::fromLatin1(v.denom).remove(u' ') + QStringLiteral("XXX")).left(3)
                            + (QString::fromLatin1(v.nome) + QStringLiteral("XXX")).left(3);
    const QString codice = lettere + QString::number(50 + i % 40) + QStringLiteral("A") + QString::number(10 + i % 18)
                           + QStringLiteral("H501");
    return codice + codfisc_partiva().controllo(codice);
}

// The fixed rows come first and later ones quote their keys: the case files and documents use
// currency 2 and firm 1, the documents VAT code 22. The first insert that fails ends the filling
// with false.
bool riempiFamiglia(QSqlDatabase &db, int anno)
{
    if (!caricaComuni(db, QString()))
        return false;
    // The codes are text, so 04 keeps its zero. The fee documents below quote code 22 and compute
    // their VAT with a literal 22.0: change both together.
    const struct {
        const char *codice, *descr;
        double perc;
    } iva[] = {{"22", "IVA 22%", 22}, {"10", "IVA 10%", 10}, {"04", "IVA 4%", 4}, {"E1", "Esente art. 10", 0},
               {"F1", "Fuori campo IVA art. 15", 0}};
    for (const auto &c : iva)
        if (!riga(db, "codiva", {{QStringLiteral("codice"), QString::fromLatin1(c.codice)},
                                 {QStringLiteral("descr"), QString::fromLatin1(c.descr)},
                                 {QStringLiteral("perc"), c.perc}}))
            return false;
    // `cambio` is the worth of one unit in euro: 1936.27 lire times 1/1936.27 make 1 euro.
    if (!riga(db, "valute", {{QStringLiteral("id_valuta"), 1}, {QStringLiteral("nome"), QStringLiteral("Lire")},
                             {QStringLiteral("simbolo"), QStringLiteral("L.")}, {QStringLiteral("cambio"), 1.0 / 1936.27}})
        || !riga(db, "valute", {{QStringLiteral("id_valuta"), 2}, {QStringLiteral("nome"), QStringLiteral("Euro")},
                                {QStringLiteral("simbolo"), QStringLiteral("€")}, {QStringLiteral("cambio"), 1.0}}))
        return false;

    // The firm whose books the linked demo keeps.
    if (!riga(db, "anag", {{QStringLiteral("id_anag"), 1}, {QStringLiteral("numero"), 1},
                           {QStringLiteral("denom"), QStringLiteral("STUDIO LEGALE DEMO")}, {QStringLiteral("id_tipo"), 10},
                           {QStringLiteral("partiva"), partitaIva(1234567)}, {QStringLiteral("istavrin"), true},
                           {QStringLiteral("indir_fatt"), 1}})
        || !riga(db, "anagpiva", {{QStringLiteral("id_anag"), 1}, {QStringLiteral("stessanum"), true},
                                  {QStringLiteral("attivita"), QStringLiteral("691010")}})
        || !riga(db, "indir", {{QStringLiteral("id_indir"), 1}, {QStringLiteral("id_anag"), 1}, {QStringLiteral("num"), 1},
                               {QStringLiteral("via"), QStringLiteral("PIAZZA CAVOUR 1")}, {QStringLiteral("citta"), QStringLiteral("ROMA")},
                               {QStringLiteral("cap"), QStringLiteral("00193")}, {QStringLiteral("prov"), QStringLiteral("RM")},
                               {QStringLiteral("nazione"), QStringLiteral("ITALIA")}}))
        return false;

    const int n = int(std::size(RUBRICA));
    for (int i = 0; i < n; ++i) {
        const VoceDemo &v = RUBRICA[i];
        // Id 1 belongs to the firm, so the entries start at 2, and an address takes the same id as
        // its entry. The first entry has id 2 and `numero` 101, the last of the thirty-six 37 and
        // 136.
        const int id = i + 2;
        const bool persona = v.id_tipo == 1;
        const Luogo &l = LUOGHI[v.luogo];
        // `indir_fatt` and `indir_lett` hold the `num` of an address within the entry, not its
        // `id_indir`; the address inserted below has `num` 1.
        QVariantMap anag{{QStringLiteral("id_anag"), id},
                         {QStringLiteral("numero"), 100 + i + 1},
                         {QStringLiteral("denom"), QString::fromLatin1(v.denom)},
                         {QStringLiteral("nome"), QString::fromLatin1(v.nome)},
                         {QStringLiteral("id_tipo"), v.id_tipo},
                         {QStringLiteral("categoria"), v.categoria},
                         {QStringLiteral("irpef"), !persona},
                         {QStringLiteral("indir_fatt"), 1},
                         {QStringLiteral("indir_lett"), 1}};
        if (persona) {
            anag.insert(QStringLiteral("codfisc"), codiceFiscaleFinto(v, i));
            anag.insert(QStringLiteral("data_nasc"), QDate(1950 + i, 1 + i % 12, 1 + i % 28));
            anag.insert(QStringLiteral("comun_nasc"), QString::fromLatin1(l.citta));
        } else {
            // The case-file loop repeats this formula with `cliente - 1`, so that a document would
            // carry the same VAT number as the address book; the two must change together.
            anag.insert(QStringLiteral("partiva"), partitaIva(2000000 + 37 * i));
            if (v.id_tipo == 10)
                anag.insert(QStringLiteral("codfisc"), codiceFiscaleFinto(v, i));
            anag.insert(QStringLiteral("banca"), QStringLiteral("BANCA DEMO"));
            anag.insert(QStringLiteral("abi"), QStringLiteral("01234"));
            anag.insert(QStringLiteral("cab"), QStringLiteral("05678"));
        }
        if (!riga(db, "anag", anag)
            || !riga(db, "indir", {{QStringLiteral("id_indir"), id}, {QStringLiteral("id_anag"), id}, {QStringLiteral("num"), 1},
                                   {QStringLiteral("via"), QString::fromLatin1(v.via)},
                                   {QStringLiteral("citta"), QString::fromLatin1(l.citta)},
                                   {QStringLiteral("cap"), QString::fromLatin1(l.cap)},
                                   {QStringLiteral("prov"), QString::fromLatin1(l.prov)},
                                   {QStringLiteral("nazione"), QStringLiteral("ITALIA")},
                                   {QStringLiteral("tel"), QStringLiteral("06 %1").arg(5550100 + i)},
                                   {QStringLiteral("email"), QStringLiteral("cliente%1@esempio.it").arg(i + 1)}}))
            return false;
    }

    // Case files, one customer each, and their fee documents and expenses.
    int idDoc = 1;
    // Runs on across the case files: six odd ones with one expense and six even ones with two make
    // 18 ids. `idDoc` rises once a file, so a document and its case file share their number.
    int idPrestaz = 1;
    for (int p = 1; p <= 12; ++p) {
        const int cliente = p;  // RUBRICA[p - 1], a customer
        const VoceDemo &v = RUBRICA[cliente - 1];
        const int id_anag = cliente + 1;
        const QString denom = (QString::fromLatin1(v.denom) + QLatin1Char(' ') + QString::fromLatin1(v.nome)).trimmed();
        if (!riga(db, "prat", {{QStringLiteral("id_pratica"), p}, {QStringLiteral("num_1"), p},
                               {QStringLiteral("num_2"), QString::number(anno)},
                               {QStringLiteral("intestaz"), denom + QStringLiteral(" / CONTROPARTE ") + QString::number(p)},
                               {QStringLiteral("id_stato"), 1}, {QStringLiteral("id_valuta"), 2},
                               {QStringLiteral("id_tavrin"), 1}}))
            return false;
        const bool persona = v.id_tipo == 1;
        const double onorari = 500.0 + 125.0 * p;
        const double spese_ni = 20.0 + p;
        // Rounding before the division by 100 rounds to the cent. Case file 1 has fees of 625.00,
        // so 4 percent is 25.00, the taxable sum 650.00, VAT at 22 percent 143.00 and, with 21.00
        // of expenses, the total 814.00.
        const double cnap = std::round(onorari * 4.0) / 100.0;
        const double imponibile = onorari + cnap;
        const double iva_imp = std::round(imponibile * 22.0) / 100.0;
        const double irpef = persona ? 0.0 : std::round(onorari * 20.0) / 100.0;
        // The expenses join after the VAT is computed and so bear none. The withholding isn't
        // taken off here but stored by itself in `irpef_imp`.
        const double importo = imponibile + iva_imp + spese_ni;
        // The last document is the credit note. Its amounts stay positive and it keeps the common
        // numbering, so `tipodoc` tells it apart.
        const bool nota = p == 12;
        // One document a month, from 11 January to 22 December, so numbers and dates rise
        // together. The `inte_` fields repeat the client's data; `inte_indir` can take `id_anag`
        // because the address was stored under the same id.
        if (!riga(db, "doc", {{QStringLiteral("id_doc"), idDoc}, {QStringLiteral("id_tavrin"), 1},
                              {QStringLiteral("tipodoc"), nota ? 12 : 11}, {QStringLiteral("numero"), idDoc},
                              {QStringLiteral("data"), QDate(anno, 1 + (p - 1) % 12, 10 + p % 15)},
                              {QStringLiteral("descr"), QStringLiteral("Assistenza legale pratica %1/%2").arg(p).arg(anno)},
                              {QStringLiteral("tipofatt"), 1}, {QStringLiteral("id_valuta"), 2},
                              {QStringLiteral("id_anag"), id_anag}, {QStringLiteral("inte_denom"), denom},
                              {QStringLiteral("inte_cf"), persona ? codiceFiscaleFinto(v, cliente - 1) : QString()},
                              {QStringLiteral("inte_pi"), persona ? QString() : partitaIva(2000000 + 37 * (cliente - 1))},
                              {QStringLiteral("inte_tipo"), v.id_tipo}, {QStringLiteral("inte_indir"), id_anag},
                              {QStringLiteral("id_pratica"), p}, {QStringLiteral("onorari"), onorari},
                              {QStringLiteral("spese_ni"), spese_ni}, {QStringLiteral("cnap"), cnap},
                              {QStringLiteral("cnap_impon"), true}, {QStringLiteral("cnap_perc"), 4.0},
                              {QStringLiteral("iva_codice"), QStringLiteral("22")}, {QStringLiteral("iva_imp"), iva_imp},
                              {QStringLiteral("irpef_perc"), persona ? 0.0 : 20.0}, {QStringLiteral("irpef_imp"), irpef},
                              {QStringLiteral("importo"), importo}}))
            return false;
        ++idDoc;
        // Dated the 5th and 6th of the document's month, before the document itself. Case file 2
        // gets 100.00 and 13.50.
        for (int k = 0; k < (p % 2 == 0 ? 2 : 1); ++k)
            if (!riga(db, "prestaz", {{QStringLiteral("id_prestaz"), idPrestaz++}, {QStringLiteral("id_pratica"), p},
                                      {QStringLiteral("id_chi"), 1},
                                      {QStringLiteral("data"), QDate(anno, 1 + (p - 1) % 12, 5 + k)},
                                      {QStringLiteral("prestaz"), k == 0 ? QStringLiteral("Contributo unificato")
                                                                         : QStringLiteral("Diritti di notifica")},
                                      {QStringLiteral("spese_ni"), k == 0 ? 98.0 + p : 13.5},
                                      {QStringLiteral("tipo_ni"), QStringLiteral("N")}}))
                return false;
    }
    return true;
}

} // namespace

bool creaArchivioFamigliaDemo(const QString &file, int anno)
{
    registraSchema();
    // Settled once, so that the case files, documents and expenses fall in the same year; a
    // negative year counts as 0.
    const int a = anno > 0 ? anno : QDate::currentDate().year();
    return creaFileSQLite(file, [a](QSqlDatabase &db) {
        return creaTabelle(db, QString(), tabelleFamiglia()) && riempiFamiglia(db, a);
    });
}

bool creaAziendaDemoCollegata(const QString &cartella, int anno, const QString &hashSupervisore)
{
    const QDir dir(cartella);
    // Made absolute because it is stored in the settings row: a relative path would depend on the
    // folder the program runs in.
    const QString archivio = QDir::cleanPath(dir.absoluteFilePath(FILE_FAMIGLIA));
    // The demo company, whose empty family database gives way to the filled one.
    if (!creaAziendaDemo(cartella, anno, hashSupervisore) || !QFile::remove(archivio)
        || !creaArchivioFamigliaDemo(archivio, anno))
        return false;
    ConnessioneSQLite azienda(dir.filePath(FILE_AZIENDA));
    if (!azienda.apri())
        return false;
    QSqlDatabase &db = azienda.db();
    // A column name can't be bound, so it is put into the text, while the path goes in as a value.
    // `id_tavrin` 1 is the firm that riempiFamiglia inserts with `id_anag` 1.
    return eseguiSql(db, QStringLiteral("UPDATE datigen SET qualecont = 1, id_tavrin = 1, %1 = ? WHERE id = 1")
                             .arg(campoPercorsoFamiglia()),
                     {archivio});
}

} // namespace tavrin
