#pragma once
#include <QString>
#include <QStringList>

class QWidget;

namespace tavrin {

class Risultato;
class textedit_base;

// A date box of the print forms' periods, named `nome`.
textedit_base *casellaData(QWidget *padre, const char *nome);

// The export of a print under a save dialog of its own title and proposed name (a bare name
// opens the dialog in the current folder); the file written, "" when cancelled or failed
// (message shown).
QString esportaCon(const Risultato &righe, const QString &titolo, const QString &proposto, const QStringList &colonne);

} // namespace tavrin
