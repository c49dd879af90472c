#pragma once
#include <QString>

class QWidget;

namespace tavrin::test {

// Renders a widget (a form, shown or not) to a PNG file on any platform, the offscreen one
// included, so that a form can be looked at without a display. The widget is laid out and
// shown offscreen first when it is not visible. True when the file was written whole.
bool salvaSchermata(QWidget *widget, const QString &file);

// The folder where the tests leave their screenshots: $TAVRIN_SCHERMATE when set, else "".
QString cartellaSchermate();

} // namespace tavrin::test
