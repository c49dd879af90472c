#pragma once
#include <QSize>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

class QWidget;

namespace tavrin::test {

// The faults of a form's layout as a user would see them, one text each:
//   - a control named in `visibili` that is missing or not visible in the form (of several
//     controls of that name, one per page, none visible);
//   - a visible named control (a child with an objectName) that is empty (but for a plain
//     container with nothing in it), or reaches outside
//     its parent's rectangle or outside the window, so that part of it cannot be seen.
// The contents of scroll areas are not checked beyond their viewport, which shows them in parts.
QStringList difettiDisposizione(QWidget *form, const QStringList &visibili = {});

// Renders a widget (a form, shown or not) to a PNG file on any platform, the offscreen one
// included, so that a form can be looked at without a display. The widget is laid out and
// shown offscreen first when it is not visible. Succeeds when the file was written whole and
// the form's layout has none of the faults above; the failure names every fault.
::testing::AssertionResult salvaSchermata(QWidget *widget, const QString &file, const QStringList &visibili = {});

// The room a window has on the smallest screen the program is made for, 1366x768 with a panel
// of 40 pixels, less a title bar and borders.
QSize areaSchermoMinimo();
// A window fits that screen: the size it asks for (its content whole, when the content scrolls
// inside the window) within that room and, once shown, its frame inside the free area of the
// screen it is on. The failure gives the sizes.
::testing::AssertionResult entraNelloSchermo(QWidget *finestra);

// The folder where the tests leave their screenshots: $TAVRIN_SCHERMATE when set, else "".
QString cartellaSchermate();
// The file `nome` in that folder, in the temporary folder when none is set.
QString fileSchermata(const QString &nome);

} // namespace tavrin::test
