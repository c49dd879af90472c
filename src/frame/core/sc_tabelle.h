#pragma once
#include "frame/core/supercursor.h"

#include <memory>

// The record cursors of the shared tables, one class per table use. Each `leggirecord` takes a
// reading mode (without effect) and the key values, stores them in `globals` and re-reads its
// view, leaving the cursor on its first row.

namespace tavrin {

// W_DATIGEN, base save.
class sc_datigen : public supercursor {
public:
    bool leggirecord(int modo = 0);
};

// W_ESERC, base save.
class sc_eser : public supercursor {
public:
    sc_eser();
    bool leggirecord(int modo, int anno);
};

// W_CATCESP, forced save of all rows.
class sc_catbeni : public supercursor {
public:
    sc_catbeni();
    bool leggirecord(int modo = 0);
};

// W_CAUCAPO, forced save of all rows.
class sc_caucapo : public supercursor {
public:
    sc_caucapo();
    bool leggirecord(int modo = 0);
};

// W_CAUSMOVI, multi-row, forced save of all rows.
class sc_caumovi : public supercursor {
public:
    sc_caumovi();
    bool leggirecord(int modo, int numcau);
};

// W_CESPITI, forced save of the rows per `multirecord`.
class sc_cesp : public supercursor {
public:
    sc_cesp();
    bool leggirecord(int modo, int bene);
};

// W_CESPMOVI, forced save of the rows per `multirecord`.
class sc_movcesp : public supercursor {
public:
    sc_movcesp();
    bool leggirecord(int modo, int bene);
};

// W_PCAPO, forced save of the rows per `multirecord`.
class sc_partcapo : public supercursor {
public:
    sc_partcapo();
    bool leggirecord(int modo, int numreg);
};

// W_PMOVI or W_CNTLPMOV, multi-row, forced save of all rows.
class sc_partmovi : public supercursor {
public:
    sc_partmovi();
    bool leggirecord(int modo, int numreg);
};

// W_PCONTI, forced save of all rows; an empty `id` is made from the three account numbers.
class sc_pconti : public supercursor {
public:
    sc_pconti();
    bool leggirecord(int modo, const QString &id);

protected:
    bool preparaChiave() override;
};

// W_SCADENZ, forced save of all rows.
class sc_scadenze : public supercursor {
public:
    sc_scadenze();
    bool leggirecord(int modo, int scad);
};

// W_UTENTI, the user save: the current row, a new user's id from the allocator first. The
// save applies the users' rules itself (rifiutoSchedaUtente): a card that the logged-in user may
// not save is refused with its message, whoever asks.
class sc_utente : public supercursor {
public:
    sc_utente();
    bool leggirecord(int modo, int utente);
    // Appends a blank row; an id other than 0 becomes its `id_utente`.
    bool nuovorecord(const QVariantList &valori = {}) override;
    bool salvarecord(bool forza = false, bool tutti = false) override;

protected:
    bool preparaChiave() override;
};

// W_VALUTE, multi-row, forced save of all rows.
class sc_valute : public supercursor {
public:
    sc_valute();
    bool leggirecord(int modo = 0);
};

// W_CODIVA, multi-row, forced save of all rows.
class sc_codiva : public supercursor {
public:
    sc_codiva();
    bool leggirecord(int modo = 0);
};

// W_DATIPIVA, forced save of all rows.
class sc_datipiva : public supercursor {
public:
    sc_datipiva();
    bool leggirecord(int modo = 0);
};

// W_ANAGCF, forced save of the rows per `multirecord`; a new party's id from the allocator,
// which is also its code.
class sc_anagcf : public supercursor {
public:
    sc_anagcf();
    bool leggirecord(int modo, int codclifo, int natclifo);

protected:
    bool preparaChiave() override;
};

// W_ECONRICL, base save.
class sc_econricl : public supercursor {
public:
    bool leggirecord(int modo, const QString &idricl);
};

// W_PARTRICL, base save.
class sc_partricl : public supercursor {
public:
    bool leggirecord(int modo, int idpart);
};

// W_CONDIZPAG, forced save of all rows.
class sc_condpag : public supercursor {
public:
    sc_condpag();
    bool leggirecord(int modo = 0);
};

// W_SPECLIFO, base save.
class sc_speclifo : public supercursor {
public:
    bool leggirecord(int modo = 0);
};

// A new record cursor of the named class ("sc_partcapo", …, matched without regard to case)
// bound to the link and to the view cursor; nullptr for an unknown class.
std::unique_ptr<supercursor> creasupercursor(database_link *link, const QString &classe,
                                             CursoreVista *cursore = nullptr);

} // namespace tavrin
