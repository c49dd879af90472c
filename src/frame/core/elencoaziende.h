#pragma once
#include <QList>
#include <QString>

#include <optional>

namespace tavrin {

// One company of the company list.
struct Azienda {
    int id = 0;         // stable id: never reused, unchanged when other rows are removed
    QString nome;
    QString path_win;   // the company's data folder, with its trailing separator; "" until found
    QString path_mac;
    bool cs = false;    // kept on a PostgreSQL server
    QString conn;       // the libpq service of a server company
};

// The company list `cpath`: an SQLite file of the application data folder, one row per company
// whose books the program keeps. A company is known by its id. Every operation opens the file
// for its own short statement or transaction and closes it again, so the list is never held
// while a form waits for the user and several workstations may use it at once.
class ElencoAziende {
public:
    explicit ElencoAziende(const QString &file = fileStandard());

    // "cpath.db" in the application data folder.
    static QString fileStandard();

    const QString &file() const { return file_; }
    bool esiste() const;
    // Creates an empty list when the file does not exist; true when the list is usable.
    bool crea();

    // Every company in stored order (ascending id); false when the file cannot be read.
    bool leggi(QList<Azienda> &aziende) const;
    std::optional<Azienda> trova(int id) const;
    int conta() const;
    // Appends a company with only its name; answers its new id, 0 on failure.
    int aggiungi(const QString &nome);
    bool impostaPercorso(int id, const QString &percorso);
    // Writes the edited list in one transaction: each row with an id is overwritten, each row
    // with id 0 is inserted (and receives its id), each id of `eliminate` is removed. A row that
    // another workstation removed meanwhile is not brought back.
    bool registra(QList<Azienda> &righe, const QList<int> &eliminate);

private:
    QString file_;
};

} // namespace tavrin
