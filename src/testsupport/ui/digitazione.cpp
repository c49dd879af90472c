/*
 * Drives a line edit with key events instead of setText, so its validator and textEdited respond;
 * an empty `testo` leaves the old text.
 */
#include "testsupport/ui/digitazione.h"

#include <QLineEdit>
#include <QTest>

namespace tavrin::test {

void digita(QLineEdit *casella, const QString &testo)
{
    if (!casella)
        return;
    casella->setFocus();
    casella->selectAll();
    QTest::keyClicks(casella, testo);
    QTest::keyClick(casella, Qt::Key_Tab);
}

} // namespace tavrin::test
