/*
 * Renders widgets to PNG files and checks by geometry that their controls can be seen and that
 * windows fit a small screen. salvaSchermata shows the widget, lets the layout settle, writes the
 * picture and then asks difettiDisposizione for faults. entraNelloSchermo works separately,
 * against the size from areaSchermoMinimo. Failures come back as texts or assertion results, so
 * the calling test decides how to react.
 */
#include "testsupport/ui/schermata.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

namespace tavrin::test {

namespace {

QString descrivi(const QRect &r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Names starting with "qt_" belong to Qt's internal children, such as a scroll area's viewport,
// which the layout check leaves out.
bool nominato(const QWidget *w) { return !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")); }

// Whether the widget lies inside a scroll area's viewport below the form.
bool inAreaScorrevole(const QWidget *w, const QWidget *form)
{
    // The walk starts at the parent, so a scroll area itself is still checked while what its
    // viewport holds is not.
    for (const QWidget *p = w->parentWidget(); p && p != form; p = p->parentWidget()) {
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget()); area && area->viewport() == p)
            return true;
    }
    return false;
}

} // namespace

QStringList difettiDisposizione(QWidget *form, const QStringList &visibili)
{
    // Faults are collected rather than stopping at the first, and an empty list means none.
    QStringList difetti;
    if (!form)
        return {QStringLiteral("nessuna maschera")};
    // A name that several pages give to their own controls counts when one of them is seen.
    for (const QString &nome : visibili) {
        const QList<QWidget *> omonimi = form->findChildren<QWidget *>(nome);
        if (omonimi.isEmpty())
            difetti << QStringLiteral("%1: non c'è").arg(nome);
        else if (std::none_of(omonimi.begin(), omonimi.end(), [form](QWidget *w) { return w->isVisibleTo(form); }))
            difetti << QStringLiteral("%1: non si vede").arg(nome);
    }
    QWidget *finestra = form->window();
    const QRect rettangoloFinestra = finestra->rect();
    const QList<QWidget *> figli = form->findChildren<QWidget *>();
    for (QWidget *w : figli) {
        // isVisibleTo tells whether the control would show if the form were shown, so hidden pages
        // are skipped even when the form is not yet on screen.
        if (!nominato(w) || !w->isVisibleTo(form) || w->isWindow() || inAreaScorrevole(w, form))
            continue;
        const QString nome = w->objectName();
        const QRect g = w->geometry();
        // An empty plain container (a body with nothing in it yet) shows nothing to cut off.
        const bool contenitore = w->metaObject() == &QWidget::staticMetaObject;
        // Comparing meta-objects accepts QWidget itself but no subclass that has its own Q_OBJECT.
        if ((g.width() <= 0 || g.height() <= 0) && !contenitore) {
            difetti << QStringLiteral("%1: vuoto %2").arg(nome, descrivi(g));
            continue;
        }
        if (g.isEmpty())
            continue;
        QWidget *padre = w->parentWidget();
        // Geometry is in the parent's coordinates: a control at x 90, 20 wide, in a parent 100
        // wide ends at 110 and is reported.
        if (padre && !padre->rect().contains(g))
            difetti << QStringLiteral("%1 %2 esce da %3 %4")
                           .arg(nome, descrivi(g), nominato(padre) ? padre->objectName() : QStringLiteral("il contenitore"),
                                descrivi(padre->rect()));
        // Mapped to the window because a control can fit its parent while the parent itself sticks
        // out. One control can therefore give two faults.
        const QRect inFinestra(w->mapTo(finestra, QPoint(0, 0)), g.size());
        if (!rettangoloFinestra.contains(inFinestra))
            difetti << QStringLiteral("%1 %2 esce dalla finestra %3").arg(nome, descrivi(inFinestra), descrivi(rettangoloFinestra));
    }
    return difetti;
}

::testing::AssertionResult salvaSchermata(QWidget *widget, const QString &file, const QStringList &visibili)
{
    if (!widget)
        return ::testing::AssertionFailure() << "nessuna maschera";
    // A widget already visible keeps its current size, so a test can choose the size before
    // calling.
    if (!widget->isVisible()) {
        widget->adjustSize();
        widget->show();
    }
    // Pending layout and resize events must run first, or the picture and the geometry checks
    // would use old positions.
    QApplication::processEvents();
    const QPixmap immagine = widget->grab();
    if (immagine.isNull())
        return ::testing::AssertionFailure() << "immagine vuota";
    QDir().mkpath(QFileInfo(file).absolutePath());
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier picture
    // intact.
    QSaveFile uscita(file);
    if (!uscita.open(QIODevice::WriteOnly) || !immagine.save(&uscita, "PNG") || !uscita.commit())
        return ::testing::AssertionFailure() << qPrintable(file) << ": " << qPrintable(uscita.errorString());
    // Checked after saving, so a form with faults still leaves its picture to look at.
    const QStringList difetti = difettiDisposizione(widget, visibili);
    if (!difetti.isEmpty())
        return ::testing::AssertionFailure() << qPrintable(widget->objectName()) << " (" << qPrintable(file)
                                             << "):\n  " << qPrintable(difetti.join(QStringLiteral("\n  ")));
    return ::testing::AssertionSuccess();
}

// Gives 1358x696; a window asking for exactly that passes, one pixel more in either direction
// fails.
QSize areaSchermoMinimo() { return QSize(1366 - 8, 768 - 40 - 32); }

::testing::AssertionResult entraNelloSchermo(QWidget *finestra)
{
    if (!finestra)
        return ::testing::AssertionFailure() << "nessuna finestra";
    const auto *area = finestra->findChild<QScrollArea *>(QStringLiteral("AreaFinestra"), Qt::FindDirectChildrenOnly);
    // A scroll area's own hint can be smaller than its content, so the inner widget is asked
    // instead.
    const QSize voluta = area && area->widget() ? area->widget()->sizeHint() : finestra->sizeHint();
    const QSize spazio = areaSchermoMinimo();
    if (voluta.width() > spazio.width() || voluta.height() > spazio.height())
        return ::testing::AssertionFailure() << qPrintable(finestra->objectName()) << " chiede " << voluta.width() << "x"
                                             << voluta.height() << ", lo schermo ne offre " << spazio.width() << "x"
                                             << spazio.height();
    // Position matters only once shown: a window small enough can still lie partly off its screen.
    if (finestra->isVisible() && finestra->screen() &&
        !finestra->screen()->availableGeometry().contains(finestra->frameGeometry())) {
        const QRect r = finestra->frameGeometry(), a = finestra->screen()->availableGeometry();
        return ::testing::AssertionFailure() << qPrintable(finestra->objectName()) << " sta in " << r.x() << "," << r.y()
                                             << " " << r.width() << "x" << r.height() << ", fuori da " << a.width() << "x"
                                             << a.height();
    }
    return ::testing::AssertionSuccess();
}

QString cartellaSchermate() { return qEnvironmentVariable("TAVRIN_SCHERMATE"); }

QString fileSchermata(const QString &nome)
{
    // No folder is created here; salvaSchermata makes the path when it writes.
    return (cartellaSchermate().isEmpty() ? QDir::tempPath() : cartellaSchermate()) + QLatin1Char('/') + nome;
}

} // namespace tavrin::test
