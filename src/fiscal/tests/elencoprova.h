#pragma once
// A company of the year 2012 with the registry parties and the VAT documents that the customer
// and supplier list tests read.
#include "fiscal/core/elencoclifo.h"
#include "frame/core/codfisc_partiva.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "library/core/partita.h"
#include "testsupport/libro/libroprova.h"

#include <gtest/gtest.h>

namespace tavrin::test {

// A fiscal code completed from its first fifteen characters.
inline QString codiceFiscale(const char *quindici)
{
    const QString d = QString::fromLatin1(quindici);
    return d + codfisc_partiva().controllo(d);
}

// Customers (natclifo 1):
//  1 Alfa S.r.l. (VAT number): invoices "1" and "12", credit note "13", invoice "14" with a line
//    on the excluded code, invoice "15" marked "NO", invoice "16" with only the excluded code
//  2 Rossi Mario (fiscal code only, born in France): invoice "2" of 1,234.50 with exempt and
//    non-taxable lines
//  3 a foreign company whose name holds a line break, a tab and accents, with a long street:
//    invoice "3" and credit note "4"
//  4 Excluded Gamma (registry mark "X"): invoice "5"
//  8 Delta (neither fiscal code nor VAT number): invoice "6"
// Suppliers (natclifo 2):
//  1 Cartoleria Beta (VAT number): invoice "A1" of 1,100 at 20 % half non-deductible
//  2 Studio Grafico (VAT number): credit note "N1"
//  4 Fornitore Quattro (VAT number, the code of the excluded customer): invoice "Q1"
//  6 Fornitore Sei: invoice "S1"; a sales invoice "7" also carries party code 6, that no
//    customer has
// Sundry suppliers (-1): invoice "V1" with a VAT number, invoice "V2" with a fiscal code.
// Outside the period: invoice "9" of customer 1 in December.
class ElencoProva : public ::testing::Test {
protected:
    static constexpr int ANNO = 2012;
    static QDate g(int m, int d) { return QDate(ANNO, m, d); }

    void SetUp() override
    {
        ASSERT_TRUE(libro.valido());
        ASSERT_TRUE(libro.esegui(QStringLiteral(
            "INSERT INTO czelnor.fcodiva (id_codiva, codice, descr, perc, indetr, noelenco) VALUES "
            "(5, 'FC', 'Fuori campo IVA art. 15', 0, 0, ''), (6, 'E1', 'Esente art. 10', 0, 0, ''), "
            "(7, 'SP', 'Spese anticipate', 0, 0, ''), (8, 'XX', 'IVA 22% esclusa dall''elenco', 22, 0, '*')")));
        // Valid VAT numbers (check digit included) and fiscal codes.
        piva1 = QStringLiteral("03124571567");
        pivaF1 = QStringLiteral("09234571561");
        pivaF2 = QStringLiteral("10456781565");
        pivaF4 = QStringLiteral("11678931566");
        pivaF6 = QStringLiteral("12890121564");
        pivaV1 = QStringLiteral("08567121564");
        cfRossi = codiceFiscale("RSSMRA80A01H501");
        cfVario = codiceFiscale("BNCLRA82M45L219");
        struct Soggetto {
            int natura, codice;
            const char *tipo;
            QString denom, indir, civico, citta, cap, prov, naz, codfisc, partiva, filler;
        };
        const Soggetto soggetti[] = {
            {1, 1, "G", "Alfa S.r.l.", "Via Roma", "10", "Milano", "20121", "MI", "", piva1, piva1, ""},
            {1, 2, "F", "Rossi Mario", "Via Dante", "5", "Torino", "10121", "TO", "", cfRossi, "", ""},
            {1, 3, "G", QStringLiteral("Müller\nGärten\tGmbH & Cò"), QStringLiteral("Friedrichstraße der Vereinigten Gärtnereien"), "1234",
             "Berlin", "10117", "", "GERMANIA", "", "DE123456789", ""},
            {1, 4, "G", "Gamma S.p.A.", "Via Po", "1", "Torino", "10121", "TO", "", piva1, piva1, "     X"},
            {1, 8, "D", "Delta", "Via Manzoni", "2", "Milano", "20121", "MI", "", "", "", ""},
            {2, 1, "G", "Cartoleria Beta", "Via Larga", "9", "Milano", "20122", "MI", "", pivaF1, pivaF1, ""},
            {2, 2, "G", "Studio Grafico", "Via Torino", "21", "Milano", "20123", "MI", "", pivaF2, pivaF2, ""},
            {2, 4, "G", "Fornitore Quattro", "Via Verdi", "4", "Milano", "20121", "MI", "", pivaF4, pivaF4, ""},
            {2, 6, "G", "Fornitore Sei", "Via Monti", "6", "Milano", "20121", "MI", "", pivaF6, pivaF6, ""},
        };
        int id = 1;
        for (const Soggetto &s : soggetti)
            ASSERT_TRUE(libro.esegui(
                QStringLiteral("INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo, tipoclifo, denom, indir, ncivico, "
                               "citta, cap, prov, naz, codfisc, partiva, filler) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {id++, s.natura, s.codice, QString::fromLatin1(s.tipo), s.denom, s.indir, s.civico, s.citta, s.cap,
                 s.prov, s.naz, s.codfisc, s.partiva, s.filler}))
                << s.denom.toStdString();

        // Rossi was born abroad: the nation of birth in the registry's filler.
        ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.anagcf SET filler = 'TOFRA', luogonasc = 'Torino', "
                                                "datanasc = ? WHERE natclifo = 1 AND codclifo = 2"),
                                 {QDate(1980, 1, 1)}));
        using R = LibroProva::RigaScritta;
        int riga = 1, numreg = 1;
        auto documento = [&](int settore, int codspesa, QDate data, const char *numero, int party, double totale,
                             const QList<R> &righe, const char *forza = "") {
            TestataPartita t = libro.testata(numreg++, data, settore, codspesa);
            t.codocum = QString::fromLatin1(numero);
            t.datadocum = data;
            t.codcliforn = party;
            t.importot = totale;
            t.forzaelcf = QString::fromLatin1(forza);
            t.protocollo = settore == SETTORE_ACQUISTI ? numreg : 0;
            if (party == -1) {
                t.tipoclifo = QStringLiteral("G");
                t.denom = QStringLiteral("Fornitore occasionale %1").arg(QString::fromLatin1(numero));
                t.indirizzo = QStringLiteral("Via Vaga");
                t.n_civico = QStringLiteral("3");
                t.citta = QStringLiteral("Pavia");
                t.cap = QStringLiteral("27100");
                t.prov = QStringLiteral("PV");
                if (QLatin1String(numero) == QLatin1String("V1")) {
                    t.partiva = pivaV1;
                    t.codfisc = pivaV1;
                } else {
                    t.codfisc = cfVario;
                }
            }
            ASSERT_TRUE(libro.registra(t, righe, riga)) << numero;
        };
        const int V = SETTORE_VENDITE, A = SETTORE_ACQUISTI, F = CODSPESA_FATTURA, N = CODSPESA_NOTA;
        documento(V, F, g(1, 10), "1", 1, 1220, {{"102001", "D", 1220}, {"401001", "A", 1000, "22"}, {"201003", "A", 220, "22"}});
        documento(V, F, g(1, 20), "12", 1, 610, {{"102001", "D", 610}, {"401001", "A", 500, "22"}, {"201003", "A", 110, "22"}});
        documento(V, N, g(2, 1), "13", 1, 122, {{"102001", "A", 122}, {"401001", "D", 100, "22"}, {"201003", "D", 22, "22"}});
        documento(V, F, g(2, 5), "14", 1, 366, {{"102001", "D", 366}, {"401001", "A", 100, "XX"}, {"401001", "A", 200, "22"},
                                                {"201003", "A", 66, "22"}});
        documento(V, F, g(2, 6), "15", 1, 122, {{"102001", "D", 122}, {"401001", "A", 100, "22"}, {"201003", "A", 22, "22"}}, "NO");
        documento(V, F, g(2, 7), "16", 1, 100, {{"102001", "D", 100}, {"401001", "A", 100, "XX"}});
        documento(V, F, g(3, 1), "2", 2, 1234.5, {{"102001", "D", 1234.5}, {"401001", "A", 1000, "22"}, {"201003", "A", 220, "22"},
                                                  {"103001", "A", 10, "E1"}, {"103001", "A", 4.5, "FC"}});
        documento(V, F, g(3, 2), "3", 3, 500, {{"102001", "D", 500}, {"401001", "A", 500, "SP"}}, "SI");
        documento(V, N, g(3, 3), "4", 3, 50, {{"102001", "A", 50}, {"401001", "D", 50, "SP"}});
        documento(V, F, g(3, 4), "5", 4, 122, {{"102001", "D", 122}, {"401001", "A", 100, "22"}, {"201003", "A", 22, "22"}});
        documento(V, F, g(3, 5), "6", 8, 122, {{"102001", "D", 122}, {"401001", "A", 100, "22"}, {"201003", "A", 22, "22"}});
        documento(V, F, g(3, 6), "7", 6, 122, {{"102001", "D", 122}, {"401001", "A", 100, "22"}, {"201003", "A", 22, "22"}});
        documento(A, F, g(1, 15), "A1", 1, 1200, {{"301001", "D", 1100, "50"}, {"102003", "D", 100, "50"}, {"201001", "A", 1200}});
        documento(A, N, g(2, 15), "N1", 2, 244, {{"301001", "A", 200, "22"}, {"102003", "A", 44, "22"}, {"201001", "D", 244}});
        documento(A, F, g(2, 20), "Q1", 4, 122, {{"301001", "D", 100, "22"}, {"102003", "D", 22, "22"}, {"201001", "A", 122}});
        documento(A, F, g(2, 25), "S1", 6, 122, {{"301001", "D", 100, "22"}, {"102003", "D", 22, "22"}, {"201001", "A", 122}});
        documento(A, F, g(1, 5), "V1", -1, 244, {{"301001", "D", 200, "22"}, {"102003", "D", 44, "22"}, {"201001", "A", 244}});
        documento(A, F, g(1, 6), "V2", -1, 122, {{"301001", "D", 100, "22"}, {"102003", "D", 22, "22"}, {"201001", "A", 122}});
        documento(V, F, g(12, 20), "9", 1, 122, {{"102001", "D", 122}, {"401001", "A", 100, "22"}, {"201003", "A", 22, "22"}});
    }

    RichiestaElenco richiesta(FormaElenco forma, QDate da = g(1, 1), QDate a = g(6, 30)) const
    {
        RichiestaElenco r;
        r.forma = forma;
        r.data_da = da;
        r.data_a = a;
        r.anno = ANNO;
        r.esercinit = g(1, 1);
        r.esercend = g(12, 31);
        r.ivaven = QStringLiteral("201003");
        r.ivaacq = QStringLiteral("102003");
        r.optconto1 = QStringLiteral("201006");
        return r;
    }

    LibroProva libro;
    QString piva1, pivaF1, pivaF2, pivaF4, pivaF6, pivaV1, cfRossi, cfVario;
};

} // namespace tavrin::test
