#pragma once
#include <QLineEdit>

namespace tavrin {

// The text box of all forms. It drops leading and trailing blanks of what the user types, keeps
// Backspace at the first position from doing anything, and runs its double-click action when
// two clicks come within the system's double-click interval. A money box (setvaluta) shows its
// amount under the display mask of its currency ("." thousands, "," decimals) and, while it has
// the focus, without separators; there Enter moves to the next control. A money, number or
// date box refuses what is no amount, number or date when the user leaves it: it says why and
// keeps the focus, the text as typed (nothing is cut or dropped).
class textedit_base : public QLineEdit {
    Q_OBJECT
public:
    // What the box holds: text, or a value of another kind (whole content selected on focus).
    enum class Tipo { Testo, Numero, Data, Logico };

    explicit textedit_base(QWidget *parent = nullptr);

    // Makes the box a money field of that currency (1 lire, 2 euro).
    void setvaluta(int idValuta);
    bool valuta() const { return valuta_; }
    int id_valuta() const { return idValuta_; }
    // The time of the previous click, in seconds.
    double secs() const { return secs_; }

    void impostaTipo(Tipo tipo);
    // The decimals a number box takes (negative: any).
    void impostaDecimali(int decimali) { decimali_ = decimali; }
    Tipo tipo() const { return tipo_; }
    // A box for a character field of that width accepts no more characters than it holds.
    void impostaLarghezzaCampo(int caratteri) { setMaxLength(caratteri); }

    // The amount of a money box, read from whatever it shows; 0 while it holds no amount.
    double importo() const;
    void impostaImporto(double valore);
    // The number of a number box; 0 while it holds no number.
    double numero() const { return importo(); }
    // Why the box refuses that text, in Italian; "" when it takes it.
    QString avvisoPer(const QString &testo) const;
    // False, with the message and the focus kept in the box, when it holds a text it refuses.
    bool controllaContenuto();
    // The same for the boxes shown in a window (the one with the focus first): false at the
    // first that refuses its text. A command or an OK checks it before it acts.
    static bool controllaCaselle(QWidget *finestra);

signals:
    void doppioclic();

protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void impostaValidatore();

    bool valuta_ = false;
    int decimali_ = -1;
    bool avvisando_ = false;
    int idValuta_ = 1;
    double secs_ = 0.0;
    Tipo tipo_ = Tipo::Testo;
};

} // namespace tavrin
