#pragma once
#include "frame/ui/finestra_base.h"
#include "journal/core/scritturadacausale.h"

#include <QList>

class QTableWidget;

namespace tavrin {

class butt_base;
class combo_base;
class label_base;
class textedit_base;

// "Prima Nota basata sugli automatismi contabili": the list of transaction types (by order or
// search), the lines of the type loaded (the one on the current row, whichever way the row was
// reached), the data of the entry, and "Annota la scrittura", which opens the journal entry form
// built from the type. The form stays open for the next entry; "Stampa elenco causali" prints
// the types with their lines.
class PARTCAU : public finestra_base {
    Q_OBJECT
public:
    explicit PARTCAU(QWidget *parent = nullptr);

    bool Init() override;

    void ordina();         // "Ordina per:" chosen
    void cercaDescrizione();  // "Descrizione"
    void cercaNumero();       // "Num."
    void annota();            // "Annota la scrittura"
    void stampa();            // "Stampa elenco causali"

    // The type loaded (with its lines); empty before any.
    const std::optional<Causale> &caricata() const { return caricata_; }

private:
    void mostra(const std::optional<QList<TipoCausale>> &tipi, bool conMessaggio);
    void carica(int riga);
    void lasciaDataRegistrazione();
    OrdineCausali ordine() const;
    int numcauRiga(int riga) const;

    combo_base *Ordina;
    textedit_base *TestoCerca;
    butt_base *Descrizione;
    butt_base *Num;
    label_base *Trovate;
    QTableWidget *Grid1;
    QTableWidget *Grid2;
    label_base *NumCausale;
    textedit_base *datareg;
    textedit_base *importo;
    combo_base *valuta;
    textedit_base *numdoc;
    textedit_base *datadoc;
    textedit_base *codanag;
    butt_base *Annota;
    butt_base *Chiudi;
    butt_base *Stampa;

    QList<TipoCausale> tipi_;
    std::optional<Causale> caricata_;
    int caricateAllaScelta_ = 0;  // types of the list loaded at opening or by the last order
};

} // namespace tavrin
