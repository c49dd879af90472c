#pragma once
#include "frame/core/database_link.h"
#include "frame/ui/form_generica.h"
#include "schema/core/storicoprompt.h"

class QLineEdit;
class QPlainTextEdit;

namespace tavrin {

// The command prompt, the window "Comandi": each line typed is run as an SQL statement on the
// company's database and its output shown above the input line; Up and Down recall the lines
// run. For the supervisor only: the start refuses anyone else, and so does every line run.
class promptcomandi : public form_generica {
    Q_OBJECT
public:
    explicit promptcomandi(QWidget *parent = nullptr);

    bool Init() override;
    // Runs one line as the Enter key does. False when it was not run (refused, blank, a
    // closing or a SUSPEND line, a failed statement).
    bool eseguiRiga(const QString &linea);

    const StoricoPrompt &storico() const { return storico_; }

protected:
    bool tastopremuto(QKeyEvent *e) override;

private:
    void nuovaRiga();
    void scrivi(const QString &testo);

    StoricoPrompt storico_;
    database_link link_;
    QPlainTextEdit *uscita_;
    QLineEdit *ctemp_;
};

} // namespace tavrin
