#pragma once
#include "frame/report/espressioninative.h"

#include <QJSValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace tavrin {

class SorgenteRighe;

// What an expression can touch, read from its text alone. Conservative: a text that cannot be
// shown to only read, and only through the sandbox's own names, counts as able to change
// anything (`innocua` false, reading everything).
struct AnalisiEspressione {
    bool innocua = false;
    bool leggeRiga = true;    // names `row`
    bool leggeTotali = true;  // names `totale` or `gruppo`
    bool costante = false;    // reads nothing that changes during a print
    QString campo;            // NOME of an expression that is exactly `row.NOME`
};

// The sandbox in which a layout's expressions run. It sees only the current row (`row`), the
// report parameters (`oreportenv`, read-only, with `stampatoil`), the page number (`pagina`),
// the report's running totals (`totale`), the groups' running totals (`gruppo.NOME`) and the
// formatting helpers `lire`, `euro`, `importo`, `data`, `numero`, `periodo`. No Qt object,
// file, process or network is reachable. An expression that runs longer than the limit is
// interrupted.
// The expressions of the language's plain part that the layouts use (EspressioneNativa) are
// evaluated here with the engine's results; the script engine, with its watch, is made only
// for the first expression outside it, or the first value met that only the engine gives
// exactly. Once an expression that the engine runs may change what the engine holds, every
// expression runs there.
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
    // Whether the expression is one of those evaluated here, without the engine.
    static bool nativa(const QString &espressione);

    // The current row: every column of `righe` by name, as `row.NOME`; `righe` outlives its use.
    void impostaRiga(const SorgenteRighe &righe, int riga);
    bool haRiga() const { return ambiente_.righe != nullptr; }
    // A column of the current row as the expressions see it in `row`.
    QJSValue valoreRiga(int colonna) const;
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

    // Lets the engine free what the expressions evaluated so far left behind (nothing to do
    // without the engine).
    void raccogli();

    // Longest run of one expression before it is interrupted (milliseconds).
    void impostaLimite(int millisecondi);
    int valutacur() const { return ambiente_.valutacur; }
    // Whether the script engine was made.
    bool motoreCreato() const { return motore_ != nullptr; }

private:
    struct Motore;
    struct Compilata {
        QString testo;
        std::unique_ptr<EspressioneNativa> nativa;  // null: the engine's
    };
    Motore &motore();
    void scriviRiga(Motore &m);

    QVariantMap parametri_;
    AmbienteNativo ambiente_;
    std::vector<Compilata> compilate_;
    QStringList colonneViste_;  // the columns of the row's sources so far
    // An expression that the engine runs may change what it holds: every expression runs there.
    bool soloMotore_ = false;
    bool rigaCambiata_ = false;
    bool totaliCambiati_ = false;
    int limite_ = 5000;
    std::unique_ptr<Motore> motore_;
};

} // namespace tavrin
