/*
 * Turns a transaction type's amount formula into a number in two steps: `sostituisciFormula`
 * writes the amounts into the text, then `valutaEspressione` parses and computes it in a single
 * pass. The parser has one method for each precedence level, and these share the read position,
 * the nesting depth and the first error met. After an error the methods still return numbers, but
 * these mean nothing, and `valuta` discards them by testing the error first.
 */
#include "journal/core/formula.h"
#include "library/core/importi.h"

#include <cmath>

namespace tavrin {

namespace {

// Recursive descent over: espr = termine {("+"|"-") termine}; termine = fattore {("*"|"/")
// fattore}; fattore = ("+"|"-") fattore | numero | "(" espr ")".
class Analizzatore {
public:
    // Each instance evaluates its text once, because the position, depth and error are not reset.
    explicit Analizzatore(const QString &testo) : t_(testo) {}

    EsitoFormula valuta()
    {
        EsitoFormula e;
        salta();
        if (pos_ >= t_.size())
            return fallisci(QStringLiteral("formula vuota"));
        const double v = espressione();
        if (!errore_.isEmpty())
            return fallisci(errore_);
        // Whatever is left after a complete expression is an error: in "1.2.3" the number ends at
        // the second point, which is then reported as a character not allowed.
        salta();
        if (pos_ < t_.size())
            return fallisci(QStringLiteral("carattere non ammesso \"%1\"").arg(t_.at(pos_)));
        if (!std::isfinite(v))
            return fallisci(QStringLiteral("risultato non numerico"));
        e.valore = v;
        return e;
    }

private:
    static EsitoFormula fallisci(const QString &perche)
    {
        EsitoFormula e;
        e.errore = perche;
        return e;
    }
    void salta()
    {
        while (pos_ < t_.size() && t_.at(pos_) == QLatin1Char(' '))
            ++pos_;
    }
    bool vede(QChar c)
    {
        salta();
        if (pos_ < t_.size() && t_.at(pos_) == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    void errore(const QString &perche)
    {
        // The first error is kept, as it lies nearest to the cause; later ones are mostly its
        // consequences.
        if (errore_.isEmpty())
            errore_ = perche;
    }

    double espressione()
    {
        double v = termine();
        // The loop gives left-to-right grouping, so "9-3-2" is (9-3)-2 = 4. Calling `termine` for
        // each operand makes products bind first: "2+3*4" is 14.
        while (errore_.isEmpty()) {
            if (vede(QLatin1Char('+')))
                v += termine();
            else if (vede(QLatin1Char('-')))
                v -= termine();
            else
                break;
        }
        return v;
    }
    double termine()
    {
        double v = fattore();
        while (errore_.isEmpty()) {
            if (vede(QLatin1Char('*'))) {
                v *= fattore();
            } else if (vede(QLatin1Char('/'))) {
                const double d = fattore();
                // The divisor is tested only when it was read without error, since a failed
                // `fattore` also returns 0 and would otherwise pass for a division by zero.
                if (errore_.isEmpty() && zeroEsatto(d)) {
                    errore(QStringLiteral("divisione per zero"));
                    return 0;
                }
                v /= d;
            } else {
                break;
            }
        }
        return v;
    }
    double fattore()
    {
        // Every bracket and every unary sign adds a level of recursion, so the limit keeps a long
        // run of "(" or "-" from exhausting the stack. The depth is given back on the way out, so
        // it measures nesting, not the length of the formula.
        if (++profondita_ > 200) {
            errore(QStringLiteral("formula troppo annidata"));
            return 0;
        }
        double v = 0;
        // Signs are handled as part of a factor, which makes "2*-3" and "5--3" valid, giving -6
        // and 8. Negative amounts put into a formula depend on this.
        if (vede(QLatin1Char('-')))
            v = -fattore();
        else if (vede(QLatin1Char('+')))
            v = fattore();
        else if (vede(QLatin1Char('('))) {
            v = espressione();
            if (errore_.isEmpty() && !vede(QLatin1Char(')')))
                errore(QStringLiteral("parentesi non chiusa"));
        } else
            v = numero();
        --profondita_;
        return v;
    }
    double numero()
    {
        salta();
        const qsizetype inizio = pos_;
        bool punto = false;
        while (pos_ < t_.size()) {
            const QChar c = t_.at(pos_);
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
                ++pos_;
            } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !punto) {
                punto = true;
                ++pos_;
            } else {
                break;
            }
        }
        QString cifre = t_.mid(inizio, pos_ - inizio);
        cifre.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double v = cifre.toDouble(&ok);
        // No digits were found, as with a letter, an operator out of place or the end of the text.
        // The message names the offending character or, at the end, calls the formula incomplete.
        if (cifre.isEmpty() || cifre == QLatin1String(".") || !ok) {
            if (pos_ < t_.size())
                errore(QStringLiteral("carattere non ammesso \"%1\"").arg(t_.at(pos_)));
            else
                errore(QStringLiteral("formula incompleta"));
            return 0;
        }
        return v;
    }

    const QString t_;
    qsizetype pos_ = 0;
    int profondita_ = 0;
    QString errore_;
};

} // namespace

EsitoFormula valutaEspressione(const QString &testo) { return Analizzatore(testo).valuta(); }

QString sostituisciFormula(const QString &formula, double operazione, const double (&registri)[8], int valuta)
{
    const auto testo = [valuta](double importo) { return VTOC(importo, valuta, valuta, false, true); };
    QString f = formula;
    // The texts put in are plain numbers, so a later replacement finds no letters in them to
    // replace again.
    f.replace(QLatin1Char('I'), testo(operazione));
    for (int i = 0; i < 8; ++i)
        f.replace(QChar(char16_t(u'A' + i)), testo(registri[i]));
    // The percent sign works as an operator between amount and rate: "I%22" with 1000 becomes
    // 1000/100*22 = 220. A "%" at the end leaves a dangling "*", and the evaluation fails as
    // incomplete.
    f.replace(QLatin1Char('%'), valuta == VALUTA_LIRA ? QStringLiteral("/100*") : QStringLiteral("/100.00*"));
    // Done last so that it covers decimal commas both in the formula and in the amounts written
    // into it.
    f.replace(QLatin1Char(','), QLatin1Char('.'));
    return f;
}

} // namespace tavrin
