#pragma once
#include "frame/core/flussorighe.h"
#include "frame/core/risultato.h"

#include <deque>
#include <memory>

namespace tavrin {

// How the report writer and the exports read the rows of a result cursor, or of a stream of
// blocks: its columns and the rows that its row filter lets through, in its order. Reading
// never moves the cursor's current row. Over a stream only the rows from the last one released
// on are at hand, read as they are first asked for.
class SorgenteRighe {
public:
    explicit SorgenteRighe(const Risultato &cursore) : c_(&cursore) {}
    // The stream must have been rewound; a failed read throws ErroreLettura.
    explicit SorgenteRighe(FlussoRighe &flusso);
    struct ErroreLettura {
        QString testo;
    };

    int numeroColonne() const { return c_->numeroColonne(); }
    QString nomeColonna(int colonna) const { return c_->nomeColonna(colonna); }
    TipoColonna tipoColonna(int colonna) const { return c_->tipoColonna(colonna); }
    // Over a cursor only: its rows.
    int numeroRighe() const { return c_->righe(); }
    // Whether the row is there (reading a stream up to it).
    bool esiste(int riga) const;
    QVariant valore(int riga, int colonna) const
    {
        if (!flusso_)
            return c_->valore(riga, colonna);
        const Blocco &b = bloccoDi(riga);
        return b.righe->valore(riga - b.inizio, colonna);
    }
    // The index of the named column (letter case aside), -1 when absent.
    int colonna(const QString &nome) const { return c_->indiceColonna(nome); }
    // The rows before `riga` will not be asked for again (over a stream their blocks are let go).
    void rilascia(int riga) const;

private:
    struct Blocco {
        int inizio = 0;
        std::unique_ptr<Risultato> righe;
    };
    bool leggi() const;
    const Blocco &bloccoDi(int riga) const;

    const Risultato *c_ = nullptr;  // the cursor, or the stream's first block (for the columns)
    FlussoRighe *flusso_ = nullptr;
    mutable std::deque<Blocco> blocchi_;
    mutable std::unique_ptr<Risultato> primo_;
    mutable int fine_ = 0;  // the rows read
    mutable bool finito_ = false;
};

} // namespace tavrin
