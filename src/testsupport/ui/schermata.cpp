#include "testsupport/ui/schermata.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QPixmap>
#include <QSaveFile>
#include <QWidget>

namespace tavrin::test {

bool salvaSchermata(QWidget *widget, const QString &file)
{
    if (!widget)
        return false;
    if (!widget->isVisible()) {
        widget->adjustSize();
        widget->show();
    }
    QApplication::processEvents();
    const QPixmap immagine = widget->grab();
    if (immagine.isNull())
        return false;
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile uscita(file);
    if (!uscita.open(QIODevice::WriteOnly))
        return false;
    if (!immagine.save(&uscita, "PNG"))
        return false;
    return uscita.commit();
}

QString cartellaSchermate() { return qEnvironmentVariable("TAVRIN_SCHERMATE"); }

} // namespace tavrin::test
