#pragma once
#include "library/core/partita.h"
#include "testsupport/azienda/ambienteazienda.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace tavrin {
class database_link;
}

namespace tavrin::test {

// A company ready for the journal: a small chart of a law office (groups, accounts and
// sub-accounts of the five classes, a bank and a cash account, the VAT and transit accounts),
// the settings accounts pointed at it (ivaven 201003, ivaacq 102003, optconto1 201006,
// clisosp 102004, fornsosp 201005, antnimp 103001, contocli 102001, contoforn 201001), the VAT
// codes "22" (22%), "10" (10%), "50" (20%, half non-deductible), "99" (20%, all non-deductible)
// in the VAT arrays, and a zero totals row for every chart row in the year.
class LibroProva : public AmbienteAzienda {
public:
    explicit LibroProva(int qualecont = 2, int anno = 2012);

    bool valido() const { return AmbienteAzienda::valido() && pronto_; }
    int anno() const { return anno_; }

    // A zero totals row of the year for every chart row that has none.
    bool righeTotali(int anno);
    // A stored entry (header and lines) with the given number; line ids from `primaRiga` on.
    bool registra(Partita p, int primaRiga);
    // A line as a test writes it: account id, side, amount, VAT code.
    struct RigaScritta {
        const char *conto;
        const char *lato;
        double importo;
        const char *codiva = "";
    };
    // The stored entry of header `t` and lines `righe`, its line ids from `prossimaRiga` on, which
    // then moves on by 10.
    bool registra(const TestataPartita &t, const QList<RigaScritta> &righe, int &prossimaRiga);
    // A line on the account id.
    static RigaPartita riga(const QString &conto, const QString &dareavere, double importo,
                            const QString &codiva = QString(), const QString &codnatura = QString());
    // A header of the year's currency dated `data`.
    TestataPartita testata(int numreg, const QDate &data, int settore = SETTORE_ACQUISTI,
                           int codspesa = CODSPESA_MOVIMENTO) const;
    // An amount of the totals row of the year and account, read from the table.
    double totale(const QString &conto, const QString &colonna, int anno = 0);

private:
    int anno_;
    bool pronto_ = false;
};

// The rows a query reads on the link, each as its values in text joined by "|"; one row
// "lettura fallita: <query>" when the query failed.
QStringList righeLette(database_link &link, const QString &sql, const QVariantList &valori = {});

// The stored rows of one entry, header and lines (righeLette).
QStringList righeDellaPartita(database_link &link, int numreg);

// Every row of the tables an action on entries writes (headers, lines, totals, years, due
// items), in key order (righeLette).
QStringList righeDelGiornale(database_link &link);

// The allocator's counter `contatore` ("partcapo" the entries' numbers, "partmovi" the lines'
// ids) set back to a key of the first stored entry `vittima`: its number or its first line's id.
// `successivo` is the counter as it was, for `impostaContatore` to put it back. False when
// there is no stored entry or the counter could not be set.
struct ContatoreIndietro {
    int vittima = 0;
    int chiave = 0;
    int successivo = 0;
};
bool contatoreIndietro(database_link &link, const QString &contatore, ContatoreIndietro &c);
bool impostaContatore(database_link &link, const QString &contatore, int valore);

// Lines as "account side amount VAT code" (amounts with three decimals), joined by " | ".
QString testoRighe(const QList<RigaPartita> &righe);

} // namespace tavrin::test
