#pragma once
#include <QString>
#include <QStringList>

#include <functional>

namespace tavrin {

// Writes the definition files of the company's SQLite database `file` into `cartella`: one per
// table and one for the whole database (see Riparazione::definizioni), each written whole or not
// at all. `avanzamento`, when given, is called before each file with its position and name.
// Answers false when the definitions could not be read (`errore` says why) or some file could
// not be written (`falliti` names each with its cause).
bool scriviDefinizioniArchivio(const QString &file, const QString &cartella, QString &errore,
                               QStringList *falliti = nullptr,
                               const std::function<void(int i, int n, const QString &nome)> &avanzamento = {});

} // namespace tavrin
