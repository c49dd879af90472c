#pragma once
#include <QCoreApplication>
#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QThread>

#include <utility>
#include <vector>

namespace tavrin {

// A layout file of the report writer (share/reports/NAME.json), as read into memory. Positions
// and sizes are millimetres; an element's position is relative to the top left corner of its
// band, a band's width is the page's printable width. share/reports/README.md describes the
// format.

struct CarattereReport {
    QString famiglia = QStringLiteral("DejaVu Sans");
    double punti = 9.0;
    bool grassetto = false;
    bool corsivo = false;
    bool sottolineato = false;
    // The font of the style, made once per style and thread and shared afterwards.
    QFont font() const;
    bool operator==(const CarattereReport &) const = default;
};

// What is made once per style (its font, the font's metrics) and kept by the thread: the
// program's thread lets it go with the application, before the fonts' engines.
template <class T, class Fai> T perStile(const CarattereReport &carattere, Fai &&fai)
{
    thread_local std::vector<std::pair<CarattereReport, T>> fatti;
    thread_local bool registrato = false;
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && !registrato && QThread::currentThread() == app->thread()) {
        registrato = true;
        qAddPostRoutine([] {
            fatti.clear();
            registrato = false;
        });
    }
    for (const auto &[c, fatto] : fatti)
        if (c == carattere)
            return fatto;
    T fatto = fai();
    if (fatti.size() >= 64)
        fatti.clear();
    fatti.emplace_back(carattere, fatto);
    return fatto;
}

enum class TipoElemento { Testo, Campo, Linea, Riquadro, Immagine };
enum class Allineamento { Sinistra, Centro, Destra };
// What a one-line text longer than its box becomes: shortened to end with "…", or printed
// whole past the box's edge (amounts and numbers, which must never lose a digit).
enum class Eccedenza { Puntini, Intera };

struct ElementoReport {
    TipoElemento tipo = TipoElemento::Testo;
    QString nome;           // as the messages name it: its "nome", or band and position
    QRectF posizione;       // millimetres inside the band
    QString testo;          // text element
    QString espressione;    // field element
    QString formato;        // field element: the format picture
    bool zerovuoto = false; // field element: blank when the value is zero
    Allineamento allineamento = Allineamento::Sinistra;
    bool acapo = false;     // text and field: wrap at word boundaries inside the box, as many
                            // lines as its height holds, the last one ending with "…" when
                            // text is left over
    Eccedenza eccedenza = Eccedenza::Puntini;  // one-line text and field longer than the box;
                            // numeric formats and right-aligned items default to Intera
    bool allunga = false;   // with acapo: the box grows down to hold every line of the text,
                            // and its band with it
    CarattereReport carattere;
    QString stampaquando;   // print-when expression; empty: always
    double spessore = 0.3;  // line and box: pen width in millimetres
    QString immagine;       // image: the resolved path of the picture
};

struct BandaReport {
    bool presente = false;
    QString nome;           // "titolo", "dettaglio", "intestazione gruppo conto", ...
    double altezza = 0.0;
    QString stampaquando;
    // Expression of the height in millimetres that the band needs on its page, itself and what
    // must follow it there (a group header keeping its group's rows together); empty: its own
    // height. More than a whole page holds is taken as the band's own height.
    QString spazio;
    QList<ElementoReport> elementi;
};

struct GruppoReport {
    QString nome;
    QString espressione;
    BandaReport intestazione;
    BandaReport piede;
};

struct TotaleReport {
    QString nome;
    QString espressione;
};

struct LayoutReport {
    QString file;            // full path
    QString nome;            // file name without folder and extension, as the messages name it
    QString user;            // the declaration, as written
    QPageSize::PageSizeId formato = QPageSize::A4;
    QPageLayout::Orientation orientamento = QPageLayout::Portrait;
    QMarginsF margini{10, 10, 10, 10};  // left, top, right, bottom
    CarattereReport carattere;
    QString primapagina = QStringLiteral("1");  // expression of the first page number
    QList<TotaleReport> totali;
    QList<GruppoReport> gruppi;  // outermost first
    BandaReport titolo, intestazionePagina, dettaglio, piedePagina, riepilogo;

    // Size of the printable area in millimetres.
    QSizeF areaStampabile() const;
    QPageLayout impaginazione() const;
};

// Reads a layout file. On failure answers false and puts in errore a text naming the element
// and what is wrong with it.
bool caricaLayout(const QString &file, LayoutReport &layout, QString &errore);

// The declaration of a layout file: its "user" text. False when the file cannot be read, is not
// a layout, or declares nothing.
bool leggiDichiarazione(const QString &file, QString &user);

// Splits a declaration at every comma and brings it to exactly five values: extra values are
// dropped, missing ones are empty. An empty or blank text gives an empty list.
QStringList valoriDichiarazione(const QString &user);

} // namespace tavrin
