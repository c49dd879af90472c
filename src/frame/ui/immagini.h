#pragma once
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace tavrin {

// The program's small pictures, drawn in code so that no file can be missing: "stop.bmp",
// "SINO.BMP" and "NOTA.BMP" of the message dialog and the program icon "zelnor.ico". The name
// is matched without regard to letter case; an unknown name gives a null pixmap.
QPixmap immagine(const QString &nome, int lato = 48);
QIcon iconaProgramma();

} // namespace tavrin
