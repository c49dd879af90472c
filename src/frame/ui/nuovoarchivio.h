#pragma once
#include "frame/ui/form_generica.h"

#include <QStringList>

class QComboBox;

namespace tavrin {

class butt_base;
class label_base;
class optgroup_base;
class textedit_base;

// What "Nuovo Archivio" made, so that it can be taken back when the company list is not saved.
struct ArchivioCreato {
    QString cartella;            // the folder given, with its trailing separator; "" for none
    QStringList cartelleNuove;   // the folders made for it, the deepest first
    QStringList fileNuovi;       // the files that appeared in the folder
    QString servizio;            // a company on a server: its libpq service
    bool creatoSulServer = false;  // its tables were created on the server (not found there)

    // Removes the files and the (then empty) folders made, and the company created on the
    // server while it holds no entry. False when something stayed.
    bool elimina() const;
};

// A new company: its name, where it is kept and, for a new database, its kind of accounting
// and the supervisor's login with the password asked twice. Kept in a folder (given as a full
// path, created when missing) or on a PostgreSQL server named by its libpq service, optionally
// with a folder for its local files. Crea builds the empty company database in the folder, or
// on the server creates it in an empty database or opens the company already there, and
// closes with true; Annulla closes with false.
class NUOVOARCHIVIO : public form_generica {
    Q_OBJECT
public:
    explicit NUOVOARCHIVIO(QWidget *parent = nullptr);

    QVariant Unload() const override { return risposta_; }

    QString nome() const;
    // The folder, with its trailing separator; "" when none was given.
    QString cartella() const;
    // The libpq service of a company on a server; "" for a company in a folder.
    QString servizio() const;
    // What Crea made.
    const ArchivioCreato &creato() const { return creato_; }

    void crea();
    void cerca();
    // Shows the fields of the place chosen: 1 a folder, 2 a server.
    void aggiornaDove();

private:
    bool controlla(QString &dove);
    bool creaInCartella(const QString &dove);
    bool creaSulServer(const QString &dove);

    textedit_base *Nome;
    optgroup_base *Dove;
    label_base *EtichettaCartella;
    textedit_base *Cartella;
    label_base *EtichettaServizio;
    textedit_base *Servizio;
    QComboBox *Qualecont;
    textedit_base *Login;
    textedit_base *Password1;
    textedit_base *Password2;
    butt_base *Cerca;
    butt_base *Crea;
    butt_base *Annulla;
    ArchivioCreato creato_;
};

} // namespace tavrin
