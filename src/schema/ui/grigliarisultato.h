#pragma once
#include "frame/core/controlloconti.h"

#include <QStringList>
#include <QTableWidget>

#include <functional>
#include <optional>

namespace tavrin {

class Risultato;

// A read-only grid that shows the rows of a query result: one column per description, each
// with its heading, its text and its optional background, computed row by row.
class GrigliaRisultato : public QTableWidget {
    Q_OBJECT
public:
    struct Colonna {
        QString titolo;
        std::function<QString(const Risultato &, int riga)> testo;
        std::function<std::optional<ColoreRGB>(const Risultato &, int riga)> sfondo = {};
    };

    explicit GrigliaRisultato(QWidget *parent = nullptr);
    void impostaColonne(const QList<Colonna> &colonne);
    // Shows the rows of the result (kept by its owner); the current row becomes the first.
    void carica(const Risultato &r);
    // The text of a column (0-based) of a row; "" out of range.
    QString testo(int riga, int colonna) const;
    // The current row, -1 when there is none.
    int corrente() const;
    void vai(int riga);  // -1 leaves no current row

    // A column showing a field of the row as text.
    static Colonna campo(const QString &titolo, const QString &nome);

private:
    QList<Colonna> colonne_;
};

} // namespace tavrin
