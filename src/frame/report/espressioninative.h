#pragma once
#include <QHash>
#include <QJSValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace tavrin {

class SorgenteRighe;

// A value as the layouts' expressions hold it: one of the language's primitive types.
struct ValoreJs {
    enum class Tipo : unsigned char { Indefinito, Nullo, Logico, Numero, Testo };
    Tipo tipo = Tipo::Indefinito;
    bool logico = false;
    double numero = 0;
    QString testo;

    static ValoreJs daLogico(bool b);
    static ValoreJs daNumero(double d);
    static ValoreJs daTesto(const QString &s);
    static ValoreJs nullo();
    // The same value as the engine hands it back (no engine needed for a primitive).
    QJSValue js() const;
};

// A value of the row or of the parameters as the expressions see it: a date as "yyyy-MM-dd"
// (empty when not valid), a truth value, any number as a number, anything else as its text.
ValoreJs valoreDaVariant(const QVariant &v);

// A number written as the language writes it into a text: the shortest digits that read back
// into the same number, fixed from 1e-7 up to 1e21, with an exponent outside; "NaN", "Infinity".
QString testoNumeroJs(double d);

// What the expressions evaluated here read while a print runs, kept by EspressioniReport.
struct AmbienteNativo {
    const SorgenteRighe *righe = nullptr;  // the current row's source, none before the first
    int riga = 0;
    // Changes whenever the row's source changes, and with it the columns.
    unsigned generazioneRighe = 1;
    // A source of other columns came before: the engine's `row` may still hold a name the
    // current one lacks.
    bool righeMiste = false;
    QStringList nomiTotali, nomiGruppi;  // as handed to nomiTotali
    unsigned generazioneTotali = 1;
    bool totaliNominati = false;   // nomiTotali called
    bool totaliRinominati = false; // called more than once: older names linger in the engine
    bool totaliScritti = false;    // impostaTotali called after the names
    QList<double> valoriTotali;
    int pagina = 1;
    QHash<QString, ValoreJs> parametri;  // `oreportenv`, without stampatoil
    QString stampatoil, stampatoilSoloData;
    int valutacur = 0;
};

// An expression of the plain part of the language that the layouts use, read once and
// evaluated here, with the engine's results: literals, the sandbox's names (`row.NOME`,
// `oreportenv.NOME`, `totale.NOME`, `gruppo.GRUPPO.NOME`, `pagina`), unary - + !, the binary
// + - * /, the comparisons, && || returning an operand, ?:, brackets, String(), Math.abs(), the
// sandbox's helpers, `.trim()` and `.substr()`. Anything else is left to the engine.
class EspressioneNativa {
public:
    ~EspressioneNativa();
    // nullptr for a text outside that part (the engine compiles it, and names its faults).
    static std::unique_ptr<EspressioneNativa> leggi(const QString &testo);

    // False when a value met is one whose result, or fault, only the engine gives exactly:
    // the engine runs the expression instead.
    bool valuta(const AmbienteNativo &ambiente, ValoreJs &fuori) const;

    struct Nodo;

private:
    EspressioneNativa() = default;
    bool valuta(int nodo, const AmbienteNativo &ambiente, ValoreJs &fuori) const;
    bool argomento(const Nodo &n, int k, const AmbienteNativo &ambiente, ValoreJs &fuori) const;

    std::vector<Nodo> nodi_;
    std::vector<int> argomenti_;  // the calls' arguments, each call's in a run
    int radice_ = -1;
};

} // namespace tavrin
