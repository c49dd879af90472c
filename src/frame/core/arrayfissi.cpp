/*
 * Defines the shared lookup lists and fills them with their fixed Italian labels and codes. Two
 * small helpers turn UTF-8 literals into lists and tables, and one routine per subject assigns its
 * group of arrays; caricaarrays runs them all. Until it has run, the arrays are empty. Each
 * routine assigns before it appends, so a second run rebuilds the lists without doubling their
 * rows, but it also discards the currencies and payment terms loaded from the company.
 */
#include "frame/core/arrayfissi.h"

#include <initializer_list>

namespace tavrin {

Matrice arrayclassecti;
Matrice arraytipoanag;
Matrice arrayanag;
Matrice arraynaturamov;
Matrice arrayregioni;
Matrice arraytipoinvio;
Matrice arraysocincorpor;
Matrice arraypredisposizione;
Matrice arraytipopagto;
QStringList arrayricfatcli;
QStringList arrayricfatforn;
QStringList arrayricgen;
QStringList arrayricskconto;
QStringList arraytipofatt;
QStringList arraysaldofatven;
QStringList arraysaldofatacq;
QStringList arrayattversven;
QStringList arrayattversacq;
QStringList arraysino;
QStringList arrayordinafat;
QStringList arrayordinafataq;
QStringList arrordinacausali;
QStringList arraycespiti;
QStringList arraycercacespiti;
QStringList arraytrimestri;
QStringList arraymesi;
QStringList arrayelentastifunz;
QStringList arraynoteelcliforn;
// These last two get only a placeholder state here, no rows and one blank row; their real contents
// come from the company's data.
Matrice arrayvaluta;
Matrice arraytipopagnew;

namespace {

// Empty strings are kept as entries, so a label's index is its position in the literal list. The
// literals are read as UTF-8, which the accented letters depend on.
QStringList testi(std::initializer_list<const char *> righe)
{
    QStringList lista;
    lista.reserve(qsizetype(righe.size()));
    for (const char *t : righe)
        lista.append(QString::fromUtf8(t));
    return lista;
}

// Every cell becomes a text, so a code such as "01" keeps its leading zero and must be compared as
// a string. Rows may differ in length; nothing here pads or checks them.
Matrice righe(std::initializer_list<std::initializer_list<const char *>> tabella)
{
    Matrice m;
    m.reserve(qsizetype(tabella.size()));
    for (const auto &riga : tabella) {
        QVariantList r;
        for (const char *t : riga)
            r.append(QString::fromUtf8(t));
        m.append(r);
    }
    return m;
}

QStringList noteElencoClientiFornitori()
{
    // The blank lines of the note hold 25 spaces instead of being empty, so isEmpty() is false for
    // them.
    const QString vuota(25, u' ');
    return {
        vuota,
        QString(15, u' ') + QStringLiteral("ATTENZIONE"),
        vuota,
        vuota,
        QStringLiteral("Vengono caricate tutte le fatture dell'esercizio, ad eccezione"),
        QStringLiteral("di quelle: "),
        vuota,
        QStringLiteral("- Relative a soggetti esclusi (accendendo l'apposito controllo"),
        QStringLiteral("  sulla scheda anagrafica)."),
        vuota,
        QStringLiteral("- Specificamente escluse con l'indicazione NO sulla contabile."),
        vuota,
        QStringLiteral("- Aventi codici IVA esclusi con asterisco."),
        vuota,
        vuota,
        QString::fromUtf8("N.B.  Se la fattura è relativa ad un soggetto straniero, nella"),
        QStringLiteral("scheda anagrafica deve essere indicato il codice nazione di cui"),
        QStringLiteral("all'Elenco dei paesi e territori esteri dell'Agenzia Entrate."),
    };
}

} // namespace

const QStringList &condizioniPagamentoPredefinite()
{
    // Built at the first call and kept for the life of the program, so the returned reference
    // stays valid. The position decides the payment code: "Rimessa diretta vista fattura" is 1 and
    // "RIBA a 30 gg data fattura" is 12. A term inserted in the middle would shift the codes of
    // all that follow; new ones belong at the end.
    static const QStringList condizioni = testi({
        "Rimessa diretta vista fattura",
        "Bonifico a 30 gg data fattura",
        "Bonifico a 60 gg data fattura",
        "Bonifico a 90 gg data fattura",
        "Bonifico a 30/60 gg data fattura",
        "Bonifico a 60/90 gg data fattura",
        "Bonifico a 30 gg fine mese data fat.",
        "Bonifico a 60 gg fine mese data fat.",
        "Bonifico a 90 gg fine mese data fat.",
        "Bonifico a 30/60 gg fine mese data fat.",
        "Bonifico a 60/90 gg fine mese data fat.",
        "RIBA a 30 gg data fattura",
        "RIBA a 60 gg data fattura",
        "RIBA a 90 gg data fattura",
        "RIBA a 30/60 gg data fattura",
        "RIBA a 60/90 gg data fattura",
        "RIBA a 30 gg fine mese data fat.",
        "RIBA a 60 gg fine mese data fat.",
        "RIBA a 90 gg fine mese data fat.",
        "RIBA a 30/60 gg fine mese data fat.",
        "RIBA a 60/90 gg fine mese data fat.",
    });
    return condizioni;
}

namespace {

// The chart's classes, the kinds of party, the regions, and the party selection of the service prints.
void caricaListeAnagrafiche()
{
    // The last row stands for no class and uses one space, not an empty string, for both label and
    // code. A search for the blank class must therefore look for " ".
    arrayclassecti = righe({
        {"Attività", "A"},
        {"Passività", "P"},
        {"Costi", "C"},
        {"Ricavi", "R"},
        {"Transitori o di Ordine", "T"},
        {" ", " "},
    });
    // The letters have meaning only within their own array: "P" is a professional here but
    // liabilities among the account classes, and "A" differs in the same way.
    arraytipoanag = righe({
        {"Persona fisica", "F"},
        {"Persona giuridica", "G"},
        {"Ditta individuale", "D"},
        {"Professionista", "P"},
        {"Assoc.ni - Altro", "A"},
    });
    // Each code equals its row index written with two digits, from "00" in row 0 to "20" in row
    // 20. Colons and padding are part of the labels, so a region is better found by code than by
    // name.
    arrayregioni = righe({
        {"", "00"},
        {"Abbruzzo   :", "01"},
        {"Basilicata :", "02"},
        {"Calabria   :", "03"},
        {"Campania   :", "04"},
        {"Emilia Rom.  :", "05"},
        {"Friuli-Ven.G.:", "06"},
        {"Lazio      :", "07"},
        {"Liguria    :", "08"},
        {"Lombardia  :", "09"},
        {"Marche     :", "10"},
        {"Molise     :", "11"},
        {"Piemonte   :", "12"},
        {"Puglia     :", "13"},
        {"Sardegna   :", "14"},
        {"Sicilia    :", "15"},
        {"Toscana", "16"},
        {"Trentino-A.Ad.:", "17"},
        {"Umbria     :", "18"},
        {"Valle d'Aosta :", "19"},
        {"Veneto     :", "20"},
    });

    // Two choices by VAT number come first, then the rows of arraytipoanag are added one by one,
    // giving the codes X, Y, F, G, D, P, A. arraytipoanag must already be filled at this point, or
    // only X and Y would remain.
    arrayanag = righe({{"Soggetti senza P.IVA", "X"}, {"Soggetti con P.IVA", "Y"}});
    arrayanag.append(arraytipoanag);
}

// The choices of the tax communications and the natures of a movement.
void caricaListeComunicazioni()
{
    arraytipoinvio = righe({
        {"Ordinario", "0"},
        {"Sostitutivo", "1"},
        {"Annullamento", "2"},
    });
    arraysocincorpor = righe({
        {"Riferimento al Soggetto che comunica", "0"},
        {"Anche ad altra società incorporata", "1"},
    });
    // These codes start at "1", unlike the two lists above, so row 0 holds code "1" and the row
    // index cannot replace the code.
    arraypredisposizione = righe({
        {"Comunicazione predisposta dal contribuente", "1"},
        {"Predisposta da chi effettua l'invio", "2"},
    });
    // Codes must be compared whole: "VP1" is also the beginning of "VP13", "VP14" and "VP15".
    arraynaturamov = righe({
        {"VP1", "Cessioni intracomunitarie", " "},
        {"VP2", "Acquisti intracomunitari", " "},
        {"VP3", "Import. metalli senza pag.IVA in dogana", " "},
        {"VP13", "Crediti speciali d'imposta detratti", " "},
        {"VP14", "Interessi per liquid. IVA trim.li", " "},
        {"VP15", "Acconti IVA versati", " "},
        {"IVAS", "IVA Sospesa", " "},
    });
}

// The criteria of the searches and of the account card.
void caricaListeRicerche()
{
    // The customer and supplier criteria run in parallel, eleven entries each with the blank one
    // at index 0. Index 6 is where the subject really changes: "Codice Fascicolo" for customers,
    // "Protocollo" for suppliers.
    arrayricfatcli = testi({
        "",
        "Cliente",
        "Codice Cliente",
        "Partita IVA",
        "Codice Fiscale",
        "Importo fattura",
        "Codice Fascicolo",
        "Numero Fattura",
        "Cod. part. scrittura",
        "Codice IVA",
        "Codice Natura",
    });
    arrayricfatforn = testi({
        "",
        "Fornitore",
        "Codice Fornitore",
        "Partita IVA",
        "Codice Fiscale",
        "Importo fattura",
        "Protocollo",
        "Numero Fattura",
        "Cod. part.re scrittura",
        "Codice IVA",
        "Codice Natura",
    });
    arrayricgen = testi({
        "",
        "Codice Cliente",
        "Codice Fornitore",
        "Partita IVA Cliente",
        "Codice Fiscale Cliente",
        "Partita IVA Fornitore",
        "Codice Fiscale Fornitore",
        "Importo operazione",
        "Operazioni di rettifica",
        "Operazioni di apertura",
        "Riferimento Prima Nota",
        "Cod. part.re scrittura",
        "Codice IVA",
        "Codice Natura partita",
        "Campo causale partita",
        "Importo contropartita",
    });
    // No blank entry leads this list, so index 0 is already a real choice, "Generale". The "(*)"
    // belongs to the text and counts when labels are compared.
    arrayricskconto = testi({
        "Generale",
        "Codice Cliente (*)",
        "Codice Fornitore (*)",
        "Partita IVA (*)",
        "Codice Fiscale (*)",
        "Fatture e Note",
        "Fatture",
        "Note di Credito",
        "Pagamenti",
        "Cod. part.re scrittura",
        "Natura mov. contabile",
    });
    // Here "Generale" and the blank entry close the list instead of opening it, so index 0 means
    // "Fatture e Note".
    arraytipofatt = testi({
        "Fatture e Note",
        "Fatture",
        "Note di Credito",
        "Pagamenti",
        "Generale",
        "",
    });
}

// The invoice lists' filters and orders.
void caricaListeFatture()
{
    // The sales and purchase filters match index by index except the last, which is receipts for
    // sales and payments for purchases.
    arraysaldofatven = testi({
        "",
        "Fatture saldate",
        "Non saldate nel periodo",
        "Scadenza nel periodo",
        "Incassi nel periodo",
    });
    arraysaldofatacq = testi({
        "",
        "Fatture saldate",
        "Non saldate nel periodo",
        "Scadenza nel periodo",
        "Pagamenti nel periodo",
    });
    arrayattversven = testi({
        "",
        "Non pervenuto",
        "Pervenuto",
    });
    // Purchases have two pairs of states where sales have one, so an index does not carry over: 1
    // is "Non pervenuto" for sales and "Non inviato" here.
    arrayattversacq = testi({
        "",
        "Non inviato",
        "Inviato",
        "Non effettuato",
        "Effettuato",
    });
    arraysino = testi({
        "",
        "Si",
        "No",
    });
    arrayordinafat = testi({
        "",
        "Numero Fattura",
        "Data Fattura",
        "Data Saldo",
        "Data Scadenza",
        "Codice Cliente",
        "Data Registrazione",
    });
    // Only indexes 0 and 2 to 4 mean the same as in the sales orders. Index 1 is the invoice
    // number there and the registration date here, so code that picks an order by index must know
    // which list it came from.
    arrayordinafataq = testi({
        "",
        "Data Registrazione",
        "Data Fattura",
        "Data Saldo",
        "Data Scadenza",
        "Protocollo",
        "Codice Fornitore",
    });
}

// The orders of the transaction types and of the assets, and the asset searches.
void caricaListeCausaliCespiti()
{
    arrordinacausali = testi({
        "Alfabetico",
        "Numerico",
        "Operazione",
    });
    arraycespiti = testi({
        "Descrizione",
        "Decorrenza ascen.",
        "Decorrenza discen.",
        "Codice Categoria",
        "Gruppo Categorie",
        "Tipo amm.to",
        "Sviluppo amm.to",
        "Amm.to completato",
    });
    // Searches and orders share some labels but not their positions: "Codice Categoria" is index 1
    // here and 3 among the orders. The closing entry is three spaces, which is blank only after
    // trimming.
    arraycercacespiti = testi({
        "Descrizione",
        "Codice Categoria",
        "Gruppo Categorie",
        "Tipo amm.to",
        "Sviluppo amm.to",
        "Amm.to completato",
        "Amm.to in corso",
        "Beni ceduti",
        "   ",
    });
}

// Quarters and months.
void caricaListeCalendario()
{
    // Quarters and months are counted from 0, so a calendar number needs 1 taken off: quarter 3 is
    // index 2, and month 11, "Novembre", is index 10.
    arraytrimestri = testi({
        "I",
        "II",
        "III",
        "IV",
    });
    arraymesi = testi({
        "Gennaio",
        "Febbraio",
        "Marzo",
        "Aprile",
        "Maggio",
        "Giugno",
        "Luglio",
        "Agosto",
        "Settembre",
        "Ottobre",
        "Novembre",
        "Dicembre",
    });
}

// The payment terms, the notes of the customer and supplier lists, the currencies (filled later from the company).
void caricaListePagamenti()
{
    // The blank term with code "00" takes row 0, which makes the row index equal to the numeric
    // code for the terms appended below.
    arraytipopagto = righe({{"", "00"}});
    const QStringList &condizioni = condizioniPagamentoPredefinite();
    // Numbers the terms from 1 and pads them to two digits: i = 0 gives "01", i = 9 gives "10" and
    // i = 20 gives "21". With the blank row the table has 22 rows.
    for (qsizetype i = 0; i < condizioni.size(); ++i)
        arraytipopagto.append(QVariantList{condizioni.at(i), QString::number(i + 1).rightJustified(2, u'0')});

    arraynoteelcliforn = noteElencoClientiFornitori();

    // Currencies are emptied, not given a placeholder row, so a reader must allow for zero rows
    // until they are loaded, and again after each later call.
    arrayvaluta.clear();
    arraytipopagnew = righe({{"", ""}});
}

// The function keys that the window of the keys lists.
void caricaTastiFunzione()
{
    // Leading spaces bring the colons into one column, which holds only in a fixed-width font; the
    // empty entries separate the groups of keys.
    arrayelentastifunz = testi({
        "       F2 : Scritturazione da causale",
        "       F3 : Scritturazione manuale",
        "",
        "       F9 : Piano dei conti",
        "      F10 : Ricerca fatture d'acquisto",
        "      F11 : Ricerca fatture emesse",
        "      F12 : Ricerca partitario generale",
        "",
        "SHIFT+F10 : Elenco Fornitori",
        "SHIFT+F11 : Elenco Clienti",
    });
}

} // namespace

// Fills every fixed list, group by group, and resets the background buttons and the multiple returns.
void caricaarrays()
{
    // The groups do not read each other's arrays, so their order is free. The one dependency,
    // arrayanag on arraytipoanag, is settled inside this first routine.
    caricaListeAnagrafiche();
    caricaListeComunicazioni();
    caricaListeRicerche();
    caricaListeFatture();
    caricaListeCausaliCespiti();
    caricaListeCalendario();
    caricaTastiFunzione();
    caricaListePagamenti();
    PulisciButFondo();
    AllocaMultiReturn(1);
}

} // namespace tavrin
