#pragma once
#include <QDate>
#include <QString>

#include <memory>

namespace tavrin {

// The fiscal-code and VAT-number checks and computations. It holds no state of its own; the
// start makes one instance, `ocodfiscali`, at every opening of the working state. The frame
// only creates and releases it: its methods are implemented by the registry's core library,
// which every program and test that calls them links.
class codfisc_partiva {
public:
    virtual ~codfisc_partiva() = default;

    // True when the VAT number is acceptable: an empty (or all-blank) value exactly when
    // `novuota` is false; otherwise 11 characters whose last is the check digit of the others.
    bool checkpartiva(const QString &partiva, bool novuota) const;
    // The consonants and the vowels of the text, in order and with their case kept.
    QString consonanti(const QString &testo) const;
    QString vocali(const QString &testo) const;
    // True when the last character equals `controllo` of all those before it.
    bool consistenza(const QString &codfisc) const;
    // The check character (A to Z) of the characters given.
    QString controllo(const QString &testo) const;
    // The 16-character fiscal code of a natural person (`sesso` 1 male, anything else female);
    // upper-cases `cognome` and `nome` in place. "" after a message when the birth date is
    // empty or the place is not in `comuni`.
    QString calcola_codfisc(QString &cognome, QString &nome, const QDate &datanasc, int sesso,
                            const QString &comune) const;
    // Reads birth date, sex (1 male, 2 female) and place back from a code; false, writing
    // nothing, when the code is shorter than 16 characters or its month letter is not one.
    bool inverti_codfisc(const QString &codfisc, QDate &datanasc, int &sesso, QString &comune) const;
};

extern std::unique_ptr<codfisc_partiva> ocodfiscali;

} // namespace tavrin
