#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace tavrin {

// The message dialog: the one window through which the program shows its messages and asks
// its yes/no and save questions. Opened only by the responder that FaMyAlert calls.
//
// Types: 0 (and any value outside 1 to 4) "OK"; 1 "Si"/"No"; 2 "Registra"/"Non Registrare"/
// "Annulla"; 3 "OK" with the note picture; 4 "OK"/"Annulla". The answer is "S", "N" or "A";
// it starts as the default button's letter, so Esc or any other way of closing answers that.
class ALERT : public QDialog {
    Q_OBJECT
public:
    ALERT(const QString &testo, int tipo = 0, const QString &predefinito = QStringLiteral("S"),
          bool grande = false, QWidget *parent = nullptr);

    // Runs the dialog modally and returns its answer.
    QString esegui();
    QString risposta() const { return risposta_; }
    // The name of the picture shown: "stop.bmp", "SINO.BMP" or "NOTA.BMP".
    QString immagineMostrata() const { return immagine_; }

    // Extra height of the large dialog, its message area and the offset of its buttons.
    static constexpr int kAltezzaGrande = 90;
    // How far the large dialog sits above the normal one.
    static constexpr int kSpostamentoGrande = 50;

private:
    void rispondi(const QString &lettera);

    QLabel *msg_ = nullptr;
    QLabel *icona_ = nullptr;
    QPushButton *ok_ = nullptr;
    QPushButton *no_ = nullptr;
    QPushButton *annulla_ = nullptr;
    QString risposta_;
    QString immagine_;
};

} // namespace tavrin
