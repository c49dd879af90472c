#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

// The journal entry as plain records: the header (table `partcapo`) and its lines (table
// `partmovi`), joined by `partmovi.numreg_id` = `partcapo.numreg`, with the codes that every
// reader and writer of the books agrees on. The records hold values exactly as the tables do
// (texts right-trimmed, the empty date a null QDate); reading and writing them is done by the
// helpers below and by the store of the entry record (library/core/archiviopartite.h).

namespace tavrin {

class CursoreVista;
class Risultato;
class database_link;

// Kind of an entry, `partcapo.codspesa`. A payment entry carries the kind of the document it settles.
enum CodSpesa : int {
    CODSPESA_MOVIMENTO = 1,  // "Movimento Contabile"
    CODSPESA_FATTURA = 2,    // "Fattura"
    CODSPESA_NOTA = 3,       // "Nota di Credito"
};

// Side of an entry, `partcapo.settore`.
enum Settore : int {
    SETTORE_ACQUISTI = 1,  // purchases: the party is a supplier (natclifo 2)
    SETTORE_VENDITE = 2,   // sales: the party is a customer (natclifo 1)
};

// Party codes of `partcapo.codcliforn` with a meaning of their own.
constexpr int CLIFORN_NESSUNO = 0;
constexpr int CLIFORN_FORNITORI_VARI = -1;       // "Fornitori vari": the data stand only in the snapshot
constexpr int CLIFORN_IMPORTATO = 99999;          // invoices imported into a stand-alone company

// `partcapo.tipofatven` of a deferred-VAT activation entry ("Giroconto attivazione IVA sospesa").
constexpr int TIPOFATVEN_ATTIVAZIONE_IVA = 9;

// Movement natures of `partmovi.codnatura`; "IVAS" (deferred VAT) makes the payment of the
// document a deferred-VAT activation.
inline const QStringList NATURE_MOVIMENTO{QStringLiteral("VP1"),  QStringLiteral("VP2"),  QStringLiteral("VP3"),
                                          QStringLiteral("VP13"), QStringLiteral("VP14"), QStringLiteral("VP15"),
                                          QStringLiteral("IVAS")};
inline const QString NATURA_IVA_SOSPESA = QStringLiteral("IVAS");
// `partmovi.codiva` of the lines of a payment entry that come from VAT-coded lines of its document.
inline const QString CODIVA_DA_DOCUMENTO = QStringLiteral("IE");

// Year-end markers: the whole `codpartita`.
inline const QString MARCA_APERTURA_COMPETENZA = QStringLiteral("APRECOM");
inline const QString MARCA_APERTURA_CASSA = QStringLiteral("APRECAS");
inline const QString MARCA_CHIUSURA_COMPETENZA = QStringLiteral("CHIUCOM");  // followed by 1 to 4
inline const QString MARCA_CHIUSURA_CASSA = QStringLiteral("CHIUCAS");       // followed by 1 to 4
// "CHIUCOM<n>" or "CHIUCAS<n>" of a closing entry n (1 to 4).
QString marcaChiusura(bool cassa, int n);

// The entry code `codpartita`, eight positions:
//   1    "9" payments blocked (purchase invoices); "X" out of party statements and searches
//   2-3  the entry's special code: "FC" (a purchase movement that takes a protocol), "BF", "NS", free
//   4    "R" collection by bank receipt (sales invoices)
//   5-8  no meaning of their own, written back unchanged
// The year-end entries use the whole field as a marker (above). Positions are read from the
// text padded to eight characters with blanks; a change of one position keeps the others, so a
// marker survives a save unchanged.
class CodicePartita {
public:
    CodicePartita() = default;
    explicit CodicePartita(const QString &codice);

    // The eight positions, blank padded.
    const QString &testo() const { return testo_; }
    // As stored: right-trimmed.
    QString memorizzato() const;

    QString posizione1() const { return testo_.mid(0, 1); }
    QString speciale() const { return testo_.mid(1, 2); }  // positions 2-3
    QString posizione4() const { return testo_.mid(3, 1); }
    QString resto() const { return testo_.mid(4, 4); }     // positions 5-8

    bool pagamentiBloccati() const { return posizione1() == QLatin1String("9"); }
    bool esclusoDaRicerche() const { return posizione1() == QLatin1String("X"); }
    bool riba() const { return posizione4() == QLatin1String("R"); }
    bool fc() const { return speciale() == QLatin1String("FC"); }

    // Each setter writes its positions blank padded or cut to their width.
    void impostaPosizione1(const QString &valore);
    void impostaSpeciale(const QString &valore);
    void impostaPosizione4(const QString &valore);

    // Year-end markers, by the first seven characters.
    bool aperturaCompetenza() const { return testo_.startsWith(MARCA_APERTURA_COMPETENZA); }
    bool aperturaCassa() const { return testo_.startsWith(MARCA_APERTURA_CASSA); }
    bool chiusuraCompetenza() const { return testo_.startsWith(MARCA_CHIUSURA_COMPETENZA); }
    bool chiusuraCassa() const { return testo_.startsWith(MARCA_CHIUSURA_CASSA); }
    bool fineAnno() const { return testo_.startsWith(QLatin1String("APRE")) || testo_.startsWith(QLatin1String("CHIU")); }

private:
    void imposta(int da, int quanti, const QString &valore);
    QString testo_ = QString(8, QLatin1Char(' '));
};

// Every field of `partcapo`, in the table's order: X(type, name).
#define TAVRIN_CAMPI_PARTCAPO(X)                                                                          \
    X(int, numreg) X(QDate, datareg) X(int, settore) X(bool, tipo) X(int, codspesa) X(int, protocollo)   \
    X(QString, codocum) X(QString, num2) X(QDate, datadocum) X(int, tipofatven) X(double, importot)      \
    X(QDate, datasaldo) X(double, riscosso) X(bool, pagcontest) X(int, madrerata) X(bool, saldato)       \
    X(QString, causale) X(QString, fascicolo) X(int, codcliforn) X(QString, tipoclifo) X(QString, denom) \
    X(QString, indirizzo) X(QString, citta) X(QString, cap) X(QString, prov) X(QString, nazione)         \
    X(QString, codfisc) X(QString, partiva) X(bool, conritirpe) X(bool, attvers) X(QDate, datanasc)      \
    X(QString, luogonasc) X(bool, direttific) X(int, diapertura) X(QString, codpartita)                  \
    X(QDate, datascadf1) X(QDate, datascadf2) X(int, valuta) X(double, cambio) X(int, valutaorig)        \
    X(double, ritirpef) X(double, totiva) X(double, percirpef) X(double, perccnap) X(bool, capimpon)     \
    X(double, ritprevi) X(double, percprevi) X(int, pondra_id) X(QString, notauffici)                    \
    X(double, impscad1) X(double, impscad2) X(QString, n_civico) X(QString, codclifexp)                  \
    X(int, pratica_id) X(QString, forzaelcf) X(QDate, datattvers)

// Every field of `partmovi`, in the table's order.
#define TAVRIN_CAMPI_PARTMOVI(X)                                                                          \
    X(int, id_movi) X(int, numreg_id) X(QDate, datareg) X(QString, dareavere) X(double, importo)         \
    X(QString, codiva) X(QString, codnatura) X(int, gruppo) X(int, conto) X(int, sotto)                  \
    X(QString, contoalfa)

#define TAVRIN_DICHIARA_CAMPO(tipo, nome) tipo nome{};

// The entry header. Meanings (short; the tables' description has them whole):
//   numreg      registration number, one running number for all years; 0 while unsaved
//   settore     1 purchases, 2 sales;  tipo  true for a payment or collection entry
//   codspesa    1 movement, 2 invoice, 3 credit note
//   protocollo  purchase protocol (ctprotacq + 1 at the first save of purchase documents and
//               "FC" movements; purchase payment entries keep their invoice's)
//   codocum, num2  document number and its letter; datadocum the document date
//   importot    operation amount; riscosso paid or collected so far; pagcontest settled at
//               registration; saldato document closed; datasaldo settlement date
//   madrerata   the document a payment entry settles; codcliforn the party (see CLIFORN_*)
//   diapertura  1 for a year's opening entry; codpartita the entry code (CodicePartita)
//   valuta      currency of every amount (1 lira, 2 euro); cambio and valutaorig of the document
struct TestataPartita {
    TAVRIN_CAMPI_PARTCAPO(TAVRIN_DICHIARA_CAMPO)

    bool movimento() const { return codspesa == CODSPESA_MOVIMENTO; }
    bool documento() const { return codspesa > CODSPESA_MOVIMENTO; }
    bool acquisti() const { return settore == SETTORE_ACQUISTI; }
    // A movement, or a document settled at registration: its lines count as settled for the
    // cash basis.
    bool saldatoPerCassa() const { return movimento() || pagcontest; }
    CodicePartita codice() const { return CodicePartita(codpartita); }
    // "M", "FA", "PA", "FV", "PV", "NA", "NV".
    QString tipoDocumento() const;
    // The amount still due: |importot| − |riscosso| − |ritirpef| − |ritprevi|.
    double residuo() const;
};

// One entry line: `dareavere` "D" debit or "A" credit; `importo` in the entry's currency;
// `gruppo`, `conto`, `sotto` the sub-account and `contoalfa` its id (rewritten by every save).
struct RigaPartita {
    TAVRIN_CAMPI_PARTMOVI(TAVRIN_DICHIARA_CAMPO)

    bool dare() const { return dareavere == QLatin1String("D"); }
    // +importo for a debit line, −importo otherwise.
    double importoConSegno() const { return dare() ? importo : -importo; }
    // The id made from the three numbers (CreaIDConto).
    QString idConto() const;
    bool senzaConto() const { return gruppo == 0 && conto == 0 && sotto == 0; }
};

// A line of `importo` on the side `lato` of the sub-account `conto` (its three numbers taken from
// the id), dated `data`, with the VAT code `codiva`.
RigaPartita rigaSuConto(const QString &conto, const QString &lato, double importo, const QDate &data = {},
                        const QString &codiva = {});

#undef TAVRIN_DICHIARA_CAMPO

struct Partita {
    TestataPartita testata;
    QList<RigaPartita> righe;
};

// The field names of the two tables, in the tables' order.
const QStringList &campiPartcapo();
const QStringList &campiPartmovi();

// A header or a line from a row of a result that holds those fields (a query of the table, or a
// join; fields missing from the result keep their empty values). A field name may be given
// with its table ("partcapo.numreg") in the result.
TestataPartita testataDaRiga(const Risultato &r, int riga);
RigaPartita rigaDaRiga(const Risultato &r, int riga);
// The columns of a line's fields in one result, looked up once for reading many of its rows.
class ColonneRiga {
public:
    explicit ColonneRiga(const Risultato &r);
    int colonna(int campo) const { return colonne_[size_t(campo)]; }

private:
    std::vector<int> colonne_;  // by field in the table's order; -1 when the result lacks it
};
RigaPartita rigaDaRiga(const Risultato &r, int riga, const ColonneRiga &colonne);
// The same from a row of a record cursor's view (W_PCAPO; W_PMOVI or W_CNTLPMOV), and back: every
// field of the record written into the row (the view's buffer; the record cursor saves it).
TestataPartita testataDaRiga(const CursoreVista &c, int riga);
RigaPartita rigaDaRiga(const CursoreVista &c, int riga);
bool impostaRiga(CursoreVista &c, int riga, const TestataPartita &t);
bool impostaRiga(CursoreVista &c, int riga, const RigaPartita &r);
// The values of the fields, in the tables' order, as C++ values (QDate, bool, ...).
QVariantList valoriTestata(const TestataPartita &t);
QVariantList valoriRiga(const RigaPartita &r);

// Reads one entry by number: its header and its lines in line-id order. Nothing when the query
// failed (the error is recorded); an entry without header row has `numreg` 0 in the answer.
std::optional<Partita> leggiPartita(database_link &link, int numreg);

// The document kind code of settore, codspesa and tipo: "M" for a movement; "FA"/"PA",
// "FV"/"PV" for purchase and sales invoices and their payments; "NA", "NV" for credit notes.
QString FaiCodTipoDoc(int settore, int codspesa, bool tipo);

// The numeric value of a document number: its leading digits ("125B" 125, "" 0).
qint64 numeroDocumento(const QString &codocum);

// A document number handed over as "125_B": the number and the letter after "_" when the text
// ends with "_" and one character; otherwise the whole text and no letter.
void dividiNumeroDocumento(const QString &testo, QString &codocum, QString &num2);

} // namespace tavrin
