#pragma once
#include <QWidget>
#include <functional>

namespace tavrin {

class butt_base;
class label_base;
class optgroup_base;
class textedit_base;

// Page 6 of the registry form, "PROCEDURE OPZIONALI A RICHIESTA": the transfer of the journal
// entries of one party (the giver) to another of the same nature (the receiver), optionally only
// those registered from a date. "Conferma" waits for both codes, "TRASFERISCI" for "Conferma";
// the codes are read again at "TRASFERISCI" and the whole transfer is one transaction.
class PaginaProcedure : public QWidget {
    Q_OBJECT
public:
    explicit PaginaProcedure(QWidget *parent = nullptr);

    // Shown by the command: the nature of the list page, both codes 0, no date, commands off.
    void prepara(int natura);
    // The name of the card with that code for the chosen nature ("" when none or on error,
    // after the message).
    QString prendidenom(int codice);
    void accendiconferma();
    void conferma();
    void trasferisci();

    // The party picker CD_CLIFO (nature, 1), unless a test replaces it.
    std::function<int(int natura)> sceglisoggetto;

private:
    int natura() const;
    void lasciacodice(textedit_base *codice, label_base *nome);

    optgroup_base *OG1_;
    label_base *L14_;
    textedit_base *TE1_, *TE2_, *TE3_;
    label_base *L6_, *L7_;
    butt_base *C1_, *C2_;
};

} // namespace tavrin
