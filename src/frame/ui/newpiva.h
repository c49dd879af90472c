#pragma once
#include "frame/core/elencoaziende.h"
#include "frame/ui/form_generica.h"
#include "frame/ui/nuovoarchivio.h"

#include <functional>

class QTableWidget;

namespace tavrin {

class butt_base;

// The editor of the company list: names, folders and servers editable; rows added, marked
// deleted (and unmarked) in the mark column, and written in one go by Registra. The edits stay
// in the form until then: Annulla, Esc and Ctrl+W discard them, so the list and its ids never
// hold a half edit. A company kept on a PostgreSQL server is named by its libpq service; the
// program checks that the service leads to a company before it stores a new or changed one.
// "Nuovo Archivio" creates the folder and an empty company database (or the company on a
// server) and adds its row; what it made is removed again when the list is not saved.
class NEWPIVA : public form_generica {
    Q_OBJECT
public:
    explicit NEWPIVA(const QString &elenco, QWidget *parent = nullptr);

    bool Init() override;

    void aggiungi();
    void elimina();
    void annulla();
    void registra();
    void nuovoarchivio();
    // The general data of the company of the current row taken from another company of the
    // list, chosen with `scegliOrigine`.
    void datigenerali();
    // Asks which company of `nomi` gives its general data; -1 when the user gives up.
    std::function<int(const QStringList &nomi)> scegliOrigine;

    // The grid's columns: the deletion mark, the name, the folder, the server's service.
    enum { COL_CANCELLA = 0, COL_NOME = 1, COL_ARCHIVIO = 2, COL_SERVIZIO = 3 };

    // Why a row cannot be kept: no name, neither folder nor service, a folder that is not a
    // full path or does not exist, a service name libpq cannot take; "" when it can.
    static QString rifiutoRiga(const Azienda &a);

    void done(int r) override;

private:
    void mostraRiga(int riga, const Azienda &a, bool cancellata);
    void scambiaMarca(int riga);

    QString elenco_;
    QList<Azienda> righe_;
    QList<ArchivioCreato> creati_;  // made by "Nuovo Archivio" since the last save
    QTableWidget *griglia;
    butt_base *Aggiungi;
    butt_base *Elimina;
    butt_base *Annulla;
    butt_base *Registra;
    butt_base *Nuovo;
    butt_base *DatiGenerali;
};

} // namespace tavrin
