#pragma once
#include <QJSEngine>
#include <QJSValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace tavrin {

class SorgenteRighe;
class AiutiReport;

// What an expression can touch, read from its text alone. Conservative: a text that cannot be
// shown to only read, and only through the sandbox's own names, counts as able to change
// anything (`innocua` false, reading everything).
// One operand of an expression that only adds texts, fields of the row (each maybe cut with
// `.substr(inizio[, lunghezza])`), the page number and running totals.
struct TermineEspressione {
    enum class Tipo { Testo, Campo, Pagina, Totale, TotaleGruppo };
    Tipo tipo = Tipo::Testo;
    QString nome;    // the text itself, the column, or the total
    QString gruppo;  // the group of a TotaleGruppo
    bool taglia = false;
    int inizio = 0;
    int lunghezza = -1;  // -1: to the end
};

struct AnalisiEspressione {
    bool innocua = false;
    bool leggeRiga = true;    // names `row`
    bool leggeTotali = true;  // names `totale` or `gruppo`
    bool costante = false;    // reads nothing that changes during a print
    QString campo;            // NOME of an expression that is exactly `row.NOME`
    // The operands, left to right, of an expression made only of them joined by `+`; empty
    // for any other expression.
    QList<TermineEspressione> termini;
};

// The sandbox in which a layout's expressions run. It sees only the current row (`row`), the
// report parameters (`oreportenv`, read-only, with `stampatoil`), the page number (`pagina`),
// the report's running totals (`totale`), the groups' running totals (`gruppo.NOME`) and the
// formatting helpers `lire`, `euro`, `importo`, `data`, `numero`. No Qt object, file, process
// or network is reachable. An expression that runs longer than the limit is interrupted.
class EspressioniReport {
public:
    // `parametri`: the report parameters by name; `stampatoil`: the footer texts
    // (without and with only the date).
    EspressioniReport(const QVariantMap &parametri, const QString &stampatoil, const QString &stampatoilSoloData);
    ~EspressioniReport();
    EspressioniReport(const EspressioniReport &) = delete;
    EspressioniReport &operator=(const EspressioniReport &) = delete;

    // Compiles an expression; returns its handle, or -1 with the engine's message in errore.
    int compila(const QString &espressione, QString &errore);
    // Runs a compiled expression; false with the engine's message in errore when it throws
    // or is interrupted. The current row and the running totals are handed to the engine first
    // when they changed since and `riga` / `totali` ask for them (an expression that does not
    // name them cannot read them).
    bool valuta(int handle, QJSValue &risultato, QString &errore, bool riga = true, bool totali = true);

    static AnalisiEspressione analizza(const QString &espressione);

    // The current row: every column of `righe` by name, as `row.NOME`; `righe` outlives its use.
    void impostaRiga(const SorgenteRighe &righe, int riga);
    bool haRiga() const { return righe_ != nullptr; }
    // A column of the current row as the expressions see it in `row`.
    QJSValue valoreRiga(int colonna);
    // A column of the current row as the cursor holds it.
    QVariant valoreRigaGrezzo(int colonna) const;
    void impostaPagina(int pagina);
    // The names of the running totals and of the groups (outermost first), before the first
    // impostaTotali.
    void nomiTotali(const QStringList &totali, const QStringList &gruppi);
    // Every running total at once, as `totale.NOME` and `gruppo.GRUPPO.NOME`, with `righe`
    // counting rows: the report's count and sums first, then each group's, in the order of
    // nomiTotali. A total named "righe" takes the place of the count.
    void impostaTotali(const QList<double> &valori);

    // Lets the engine free what the expressions evaluated so far left behind.
    void raccogli() { motore_.collectGarbage(); }

    // Longest run of one expression before it is interrupted (milliseconds).
    void impostaLimite(int millisecondi) { limite_ = millisecondi; }
    int valutacur() const { return valutacur_; }

private:
    void sorveglia();
    QJSValue funzione(const QString &testo);
    void scriviRiga();


    QJSEngine motore_;
    std::unique_ptr<AiutiReport> aiuti_;
    QList<QJSValue> compilate_;
    QJSValue gruppi_;
    QJSValue totale_;
    // Compiled once and called for every row: they write the properties by name in JavaScript,
    // where the engine keeps the names, instead of one lookup of each name per call.
    QJSValue scriviRiga_;
    QStringList colonneRiga_;
    QJSValue scriviTotali_;
    QJSValueList argomentiTotali_;
    QList<double> valoriTotali_;
    const SorgenteRighe *righe_ = nullptr;
    int riga_ = 0;
    bool rigaCambiata_ = false;
    bool totaliCambiati_ = false;
    int valutacur_ = 0;
    int limite_ = 5000;
    quint64 corse_ = 0;                // evaluations begun
    std::atomic<quint64> inCorso_{0};  // the number of the running evaluation; 0: none runs
    std::atomic<bool> interrotto_{false};
    bool fine_ = false;
    std::mutex mutex_;
    std::condition_variable sveglia_;
    std::thread sorvegliante_;
};

} // namespace tavrin
