/*
 * Stores the column widths of table views in an ini file and puts them back. applica() looks up
 * the widths under the key from chiave(), sets them or fits the columns to their contents, and
 * then connects once to the header's resize signal, whose handler writes the new widths. Two
 * dynamic properties on the grid carry the state between calls and handler: one says that the grid
 * is already followed, the other that code is changing the widths just now.
 */
#include "frame/ui/larghezzecolonne.h"

#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>

#include <algorithm>

namespace tavrin {

namespace {

const char *const ProprietaSeguita = "tavrin_larghezze_seguite";
const char *const ProprietaInAdattamento = "tavrin_larghezze_in_adattamento";

// QSettings cannot be copied, so the object is built directly in the caller's expression; as a
// temporary it writes its changes when that statement ends.
QSettings impostazioni()
{
    const QString cartella = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(cartella);
    return QSettings(QDir(cartella).filePath(QStringLiteral("griglie.ini")), QSettings::IniFormat);
}

void scrivi(const QString &chiave, const QList<int> &larghezze)
{
    QVariantList valori;
    for (int l : larghezze)
        valori << l;
    impostazioni().setValue(chiave, valori);
}

} // namespace

// The grid must already be inside its named form, because the key is built from both names. A grid
// that is its own window gets an empty first part, as in "/Grid1".
QString LarghezzeColonne::chiave(const QTableView *griglia)
{
    const QWidget *finestra = griglia->window();
    return (finestra && finestra != griglia ? finestra->objectName() : QString()) + QLatin1Char('/') +
           griglia->objectName();
}

QList<int> LarghezzeColonne::lette(const QString &chiave)
{
    QList<int> larghezze;
    for (const QVariant &v : impostazioni().value(chiave).toList())
        larghezze << v.toInt();
    return larghezze;
}

void LarghezzeColonne::impostaAlmeno(QTableView *griglia, const QList<int> &larghezze)
{
    QHeaderView *testata = griglia->horizontalHeader();
    for (int c = 0; c < larghezze.size(); ++c) {
        QStyleOptionHeader o;
        o.initFrom(testata);
        o.section = c;
        o.text = griglia->model() ? griglia->model()->headerData(c, Qt::Horizontal).toString() : QString();
        // The heading may be drawn in bold (the current column's): room for that.
        QFont f = testata->font();
        f.setBold(true);
        o.fontMetrics = QFontMetrics(f);
        const int titolo = testata->style()->sizeFromContents(QStyle::CT_HeaderSection, &o, QSize(), testata).width();
        // The larger width wins: 80 asked for and 95 needed by the heading gives 95.
        griglia->setColumnWidth(c, std::max(larghezze.at(c), titolo));
    }
}

void LarghezzeColonne::applica(QTableView *griglia)
{
    if (!griglia || !griglia->model())
        return;
    QHeaderView *testata = griglia->horizontalHeader();
    const int colonne = griglia->model()->columnCount();
    const QString k = chiave(griglia);
    const QList<int> tenute = lette(k);
    griglia->setWordWrap(false);
    // On a second call the resize handler is already connected; this mark makes it ignore the
    // widths set here.
    griglia->setProperty(ProprietaInAdattamento, true);
    // Widths are matched by position, so they are used only if their number fits: 5 kept widths
    // for a grid of 6 columns are ignored.
    if (tenute.size() == colonne) {
        for (int i = 0; i < colonne; ++i)
            if (tenute.at(i) > 0)
                griglia->setColumnWidth(i, tenute.at(i));
    } else if (!griglia->property(ProprietaSeguita).toBool()) {
        // Fitting happens only on the first call; later, without usable kept widths, the columns
        // stay as they are.
        griglia->resizeColumnsToContents();
    }
    griglia->setProperty(ProprietaInAdattamento, false);
    // A second connection would make every drag write the widths twice.
    if (griglia->property(ProprietaSeguita).toBool())
        return;
    griglia->setProperty(ProprietaSeguita, true);
    // Only the user's own widths are kept: a heading's edge dragged with the mouse on a grid in
    // view (the layout's own changes while the form opens or closes are not).
    QObject::connect(testata, &QHeaderView::sectionResized, griglia, [griglia](int, int, int) {
        if (griglia->property(ProprietaInAdattamento).toBool() || !griglia->isVisible() ||
            !(QGuiApplication::mouseButtons() & Qt::LeftButton))
            return;
        // All the widths are stored, not just the changed one, since applica() accepts only a list
        // as long as the columns.
        QList<int> larghezze;
        for (int i = 0; i < griglia->model()->columnCount(); ++i)
            larghezze << griglia->columnWidth(i);
        scrivi(chiave(griglia), larghezze);
    });
}

} // namespace tavrin
