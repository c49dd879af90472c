#pragma once
#include "frame/ui/finestra_base.h"
#include "journal/core/archiviocausali.h"

#include <QList>
#include <QSet>

#include <memory>

class QTableWidget;

namespace tavrin {

class BloccoTastiFunzione;
class butt_base;

// "Gestione dell'Archivio degli automatismi contabili": the transaction types (upper grid) and
// the lines of one type (lower grid). The form gathers what is typed and hands it to the
// archive engine, which checks every pending header and every formula and writes them in one
// transaction; a new type takes its number at the save and shows "(nuova)" until then. Pending
// line edits are not lost by moving in the types grid without a question.
class CAUSALI : public finestra_base {
    Q_OBJECT
public:
    explicit CAUSALI(QWidget *parent = nullptr);
    ~CAUSALI() override;

    bool Init() override;
    bool QueryUnload() override;

    // The commands.
    void nuovacausale();   // "Nuova Causale"
    void aggiungiriga();   // "Aggiungi Riga"
    bool registra();       // "Registra"
    bool elimina();        // "Elimina"
    void pianoconti();     // "Piano dei Conti"
    void anagrafico();     // "Archivio Anagrafico"

    // The type being created (-1) or extended (its number); 0 while browsing.
    int cautrattata = 0;

protected:
    // Ctrl+R runs "Registra" when it is enabled; Ctrl+W closes.
    bool tastopremuto(QKeyEvent *e) override;

private:
    void caricatipi(int riga);
    void mostratipo(int riga);
    bool caricarighe(int riga);
    void aggiungirigavuota();
    void spostatipo(int riga, int rigaPrima);
    QList<RigaTipoCausale> righegriglia() const;
    TipoCausale tipogriglia(int riga) const;
    // The pending headers (rows of Grid1 but `escludi`, into `righe`), the one whose lines Grid2
    // holds carrying them.
    QList<TipoCausale> pendenti(int escludi, QList<int> &righe) const;
    void lasciasottoconto(int riga);

    QTableWidget *Grid1;
    QTableWidget *Grid2;
    butt_base *Registra, *Chiudi, *Nuova, *Aggiungi, *Elimina, *PianoConti, *CodiceIva, *Natura, *Anagrafico;

    QList<TipoCausale> tipi_;   // the headers as stored, one per row of Grid1
    QSet<int> tipimodificati_;  // rows of Grid1 changed since the last load
    int rigarighe_ = -1;        // the row of Grid1 whose lines Grid2 holds
    bool righemodificate_ = false;
    bool caricando_ = false;
    std::unique_ptr<BloccoTastiFunzione> blocco_;
};

} // namespace tavrin
