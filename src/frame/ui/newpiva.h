#pragma once
#include "frame/core/elencoaziende.h"
#include "frame/ui/form_generica.h"

class QTableWidget;

namespace tavrin {

class butt_base;

// The editor of the company list: names and folders editable; rows added, marked deleted
// (and unmarked) in the mark column, and written in one go by Registra. The edits stay in the
// form until then: Annulla and Ctrl+W discard them, so the list and its ids never hold a half
// edit. "Nuovo Archivio" creates the folder and an empty company database with its kind of
// accounting and supervisor, and adds its row.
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

    // The grid's columns: the deletion mark, the name, the folder.
    enum { COL_CANCELLA = 0, COL_NOME = 1, COL_ARCHIVIO = 2 };

    // Why a row cannot be kept: no name, no folder, a folder that does not exist; "" when it can.
    static QString rifiutoRiga(const Azienda &a);

private:
    void mostraRiga(int riga, const Azienda &a, bool cancellata);
    void scambiaMarca(int riga);

    QString elenco_;
    QList<Azienda> righe_;
    QTableWidget *griglia;
    butt_base *Aggiungi;
    butt_base *Elimina;
    butt_base *Annulla;
    butt_base *Registra;
    butt_base *Nuovo;
};

} // namespace tavrin
