#include "frame/core/arrayfissi.h"
#include "frame/core/globali.h"

#include <gtest/gtest.h>
#include <vector>

using namespace tavrin;

// Every fixed list against its rows as written in the list of fixed choices: count, order and
// texts, blanks included.

namespace {

struct TabellaDueColonne {
    const char *nome;
    const Matrice *array;
    int righe;
    std::vector<const char *> celle;  // label, code, label, code, ...
};

struct Elenco {
    const char *nome;
    const QStringList *array;
    int righe;
    std::vector<const char *> voci;
};

QStringList daTesti(const std::vector<const char *> &t)
{
    QStringList l;
    for (const char *s : t)
        l.append(QString::fromUtf8(s));
    return l;
}

QStringList celle(const Matrice &m)
{
    QStringList l;
    for (const QVariantList &riga : m)
        for (const QVariant &v : riga)
            l.append(v.toString());
    return l;
}

class ArrayFissi : public ::testing::Test {
protected:
    void SetUp() override { caricaarrays(); }
};

} // namespace

TEST_F(ArrayFissi, TabelleConCodice)
{
    const TabellaDueColonne tabelle[] = {
        {"arrayclassecti", &arrayclassecti, 6, {"Attività", "A", "Passività", "P", "Costi", "C", "Ricavi", "R", "Transitori o di Ordine", "T", " ", " "}},
        {"arraytipoanag", &arraytipoanag, 5, {"Persona fisica", "F", "Persona giuridica", "G", "Ditta individuale", "D", "Professionista", "P", "Assoc.ni - Altro", "A"}},
        {"arraytipoinvio", &arraytipoinvio, 3, {"Ordinario", "0", "Sostitutivo", "1", "Annullamento", "2"}},
        {"arraysocincorpor", &arraysocincorpor, 2, {"Riferimento al Soggetto che comunica", "0", "Anche ad altra società incorporata", "1"}},
        {"arraypredisposizione", &arraypredisposizione, 2, {"Comunicazione predisposta dal contribuente", "1", "Predisposta da chi effettua l'invio", "2"}},
        {"arrayregioni", &arrayregioni, 21, {"", "00", "Abbruzzo   :", "01", "Basilicata :", "02", "Calabria   :", "03", "Campania   :", "04", "Emilia Rom.  :", "05", "Friuli-Ven.G.:", "06", "Lazio      :", "07", "Liguria    :", "08", "Lombardia  :", "09", "Marche     :", "10", "Molise     :", "11", "Piemonte   :", "12", "Puglia     :", "13", "Sardegna   :", "14", "Sicilia    :", "15", "Toscana", "16", "Trentino-A.Ad.:", "17", "Umbria     :", "18", "Valle d'Aosta :", "19", "Veneto     :", "20"}},
    };
    for (const TabellaDueColonne &t : tabelle) {
        ASSERT_EQ(t.array->size(), t.righe) << t.nome;
        for (const QVariantList &riga : *t.array)
            EXPECT_EQ(riga.size(), 2) << t.nome;
        EXPECT_EQ(celle(*t.array), daTesti(t.celle)) << t.nome;
    }
}

TEST_F(ArrayFissi, Elenchi)
{
    const Elenco elenchi[] = {
        {"arrayricfatcli", &arrayricfatcli, 11, {"", "Cliente", "Codice Cliente", "Partita IVA", "Codice Fiscale", "Importo fattura", "Codice Fascicolo", "Numero Fattura", "Cod. part. scrittura", "Codice IVA", "Codice Natura"}},
        {"arrayricfatforn", &arrayricfatforn, 11, {"", "Fornitore", "Codice Fornitore", "Partita IVA", "Codice Fiscale", "Importo fattura", "Protocollo", "Numero Fattura", "Cod. part.re scrittura", "Codice IVA", "Codice Natura"}},
        {"arrayricgen", &arrayricgen, 16, {"", "Codice Cliente", "Codice Fornitore", "Partita IVA Cliente", "Codice Fiscale Cliente", "Partita IVA Fornitore", "Codice Fiscale Fornitore", "Importo operazione", "Operazioni di rettifica", "Operazioni di apertura", "Riferimento Prima Nota", "Cod. part.re scrittura", "Codice IVA", "Codice Natura partita", "Campo causale partita", "Importo contropartita"}},
        {"arrayricskconto", &arrayricskconto, 11, {"Generale", "Codice Cliente (*)", "Codice Fornitore (*)", "Partita IVA (*)", "Codice Fiscale (*)", "Fatture e Note", "Fatture", "Note di Credito", "Pagamenti", "Cod. part.re scrittura", "Natura mov. contabile"}},
        {"arraytipofatt", &arraytipofatt, 6, {"Fatture e Note", "Fatture", "Note di Credito", "Pagamenti", "Generale", ""}},
        {"arraysaldofatven", &arraysaldofatven, 5, {"", "Fatture saldate", "Non saldate nel periodo", "Scadenza nel periodo", "Incassi nel periodo"}},
        {"arraysaldofatacq", &arraysaldofatacq, 5, {"", "Fatture saldate", "Non saldate nel periodo", "Scadenza nel periodo", "Pagamenti nel periodo"}},
        {"arrayattversven", &arrayattversven, 3, {"", "Non pervenuto", "Pervenuto"}},
        {"arrayattversacq", &arrayattversacq, 5, {"", "Non inviato", "Inviato", "Non effettuato", "Effettuato"}},
        {"arraysino", &arraysino, 3, {"", "Si", "No"}},
        {"arrayordinafat", &arrayordinafat, 7, {"", "Numero Fattura", "Data Fattura", "Data Saldo", "Data Scadenza", "Codice Cliente", "Data Registrazione"}},
        {"arrayordinafataq", &arrayordinafataq, 7, {"", "Data Registrazione", "Data Fattura", "Data Saldo", "Data Scadenza", "Protocollo", "Codice Fornitore"}},
        {"arrordinacausali", &arrordinacausali, 3, {"Alfabetico", "Numerico", "Operazione"}},
        {"arraycespiti", &arraycespiti, 8, {"Descrizione", "Decorrenza ascen.", "Decorrenza discen.", "Codice Categoria", "Gruppo Categorie", "Tipo amm.to", "Sviluppo amm.to", "Amm.to completato"}},
        {"arraycercacespiti", &arraycercacespiti, 9, {"Descrizione", "Codice Categoria", "Gruppo Categorie", "Tipo amm.to", "Sviluppo amm.to", "Amm.to completato", "Amm.to in corso", "Beni ceduti", "   "}},
        {"arraytrimestri", &arraytrimestri, 4, {"I", "II", "III", "IV"}},
        {"arraymesi", &arraymesi, 12, {"Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno", "Luglio", "Agosto", "Settembre", "Ottobre", "Novembre", "Dicembre"}},
    };
    for (const Elenco &e : elenchi) {
        EXPECT_EQ(e.array->size(), e.righe) << e.nome;
        EXPECT_EQ(*e.array, daTesti(e.voci)) << e.nome;
    }
}

TEST_F(ArrayFissi, AnagrafeENature)
{
    EXPECT_EQ(celle(arrayanag),
              daTesti({"Soggetti senza P.IVA", "X", "Soggetti con P.IVA", "Y", "Persona fisica", "F",
                       "Persona giuridica", "G", "Ditta individuale", "D", "Professionista", "P",
                       "Assoc.ni - Altro", "A"}));
    EXPECT_EQ(celle(arraynaturamov),
              daTesti({"VP1", "Cessioni intracomunitarie", " ",
                       "VP2", "Acquisti intracomunitari", " ",
                       "VP3", "Import. metalli senza pag.IVA in dogana", " ",
                       "VP13", "Crediti speciali d'imposta detratti", " ",
                       "VP14", "Interessi per liquid. IVA trim.li", " ",
                       "VP15", "Acconti IVA versati", " ",
                       "IVAS", "IVA Sospesa", " "}));
    EXPECT_EQ(arraynaturamov.size(), 7);
}

TEST_F(ArrayFissi, CondizioniDiPagamento)
{
    const std::vector<const char *> condizioni = {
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
    };
    EXPECT_EQ(condizioniPagamentoPredefinite(), daTesti(condizioni));
    ASSERT_EQ(arraytipopagto.size(), 22);
    EXPECT_EQ(arraytipopagto.at(0), (QVariantList{QString(), QStringLiteral("00")}));
    EXPECT_EQ(arraytipopagto.at(1), (QVariantList{QStringLiteral("Rimessa diretta vista fattura"), QStringLiteral("01")}));
    EXPECT_EQ(arraytipopagto.at(9).at(1), "09");
    EXPECT_EQ(arraytipopagto.at(21),
              (QVariantList{QStringLiteral("RIBA a 60/90 gg fine mese data fat."), QStringLiteral("21")}));
}

TEST_F(ArrayFissi, TestiMostrati)
{
    EXPECT_EQ(arrayelentastifunz, daTesti({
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
                                  }));
    const char *vuota = "                         ";  // 25 blanks
    EXPECT_EQ(arraynoteelcliforn, daTesti({
                                      vuota,
                                      "               ATTENZIONE",
                                      vuota,
                                      vuota,
                                      "Vengono caricate tutte le fatture dell'esercizio, ad eccezione",
                                      "di quelle: ",
                                      vuota,
                                      "- Relative a soggetti esclusi (accendendo l'apposito controllo",
                                      "  sulla scheda anagrafica).",
                                      vuota,
                                      "- Specificamente escluse con l'indicazione NO sulla contabile.",
                                      vuota,
                                      "- Aventi codici IVA esclusi con asterisco.",
                                      vuota,
                                      vuota,
                                      "N.B.  Se la fattura è relativa ad un soggetto straniero, nella",
                                      "scheda anagrafica deve essere indicato il codice nazione di cui",
                                      "all'Elenco dei paesi e territori esteri dell'Agenzia Entrate.",
                                  }));
}

TEST_F(ArrayFissi, OgniAvvioRiparteDaCapo)
{
    arraybutfondo.fill(true);
    arraymesi.clear();
    arrayregioni.append(QVariantList{QStringLiteral("Altra"), QStringLiteral("99")});
    arrayvaluta = Matrice{{QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2}};
    gamultireturn = Vettore{1, 2, 3};
    caricaarrays();
    for (bool flag : arraybutfondo)
        EXPECT_FALSE(flag);
    EXPECT_EQ(arraymesi.size(), 12);
    EXPECT_EQ(arrayregioni.size(), 21);
    EXPECT_TRUE(arrayvaluta.isEmpty());
    EXPECT_EQ(arraytipopagnew, (Matrice{{QString(), QString()}}));
    EXPECT_EQ(gamultireturn, (Vettore{false}));
}
