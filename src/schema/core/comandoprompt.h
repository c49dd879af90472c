#pragma once
#include "frame/core/errori.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace tavrin {

// One line of the command prompt: its kind and its run. The prompt runs SQL statements on the
// company's database; that is its job, and it is open only to the supervisor.
class ComandoPrompt {
public:
    enum class Tipo {
        Vuota,  // blanks only: not run, not recorded
        Chiudi,  // begins with RESUME, RETURN, RETRY or QUIT: closes the prompt
        Sospendi,  // begins with SUSPEND: recorded, not run
        Comando,  // run as a statement
    };

    // The keywords are looked for in an upper-case copy of the trimmed line.
    static Tipo classifica(const QString &linea);

    // Runs the trimmed line as typed. A query's rows (at most `massimo`) come back as text
    // lines, columns separated by " | ", after a line of column names; another statement gives
    // the number of rows it changed. False with the engine's error. Anyone but the supervisor
    // is refused with msg_solosupervisore (error 1705), and nothing runs.
    static bool esegui(QSqlDatabase &db, const QString &linea, QStringList &uscita, ErroreMotore &errore,
                       int massimo = 1000);

    // The text of the prompt's error message: "Errore n. " and the number, the engine's
    // message on a new line and, when the error carries one, its parameter on a third line.
    static QString testoErrore(const ErroreMotore &errore);
};

} // namespace tavrin
