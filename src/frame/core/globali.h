#pragma once
#include <QDate>
#include <QString>
#include <array>

namespace tavrin {

// Parameters of the local views: a record cursor sets them before it re-reads its view.
struct Globals {
    int ute_id_utente = 0;
    QString pconti_id;
    int id_anno = 0;
    int conteser_anno = 0;
    QString conteser_conto;
    int id_caumovi = 0;
    int id_partcapo = 0;
    int id_partmovi = 0;
    int id_codclifo = 0;
    int id_natclifo = 0;
    int id_benimov = 0;
    int scad_id = 0;
    QString econricl_id;
    int partricl_id = 0;
    int cespite_id = 0;
    bool inchiusura = false;
};

// Process-wide working state of the run.
extern Globals globals;
extern bool bloccotastifunz;          // function-key lock: held while a modal dialog is open
extern std::array<bool, 16> arraybutfondo;  // start-mode flags, element 1 is index 0
extern QDate lastdatareg;             // registration date proposed by entry forms
extern QString localpath;             // program folder, with a trailing separator
extern QString pathmacwin;
extern QString localpath2;            // the user's local folder
extern QString pathdat;               // the company's data folder
extern QString pathbase;              // parent folder of pathdat
extern bool _clientserver;
extern QString _connessione;
extern int lnskcontopercassa;

// Takes the function-key lock when it is free and frees it on destruction only when it took
// it, so every way out of a modal dialog releases it.
class BloccoTastiFunzione {
public:
    BloccoTastiFunzione() : preso_(!bloccotastifunz) { bloccotastifunz = true; }
    ~BloccoTastiFunzione()
    {
        if (preso_)
            bloccotastifunz = false;
    }
    BloccoTastiFunzione(const BloccoTastiFunzione &) = delete;
    BloccoTastiFunzione &operator=(const BloccoTastiFunzione &) = delete;
    bool preso() const { return preso_; }

private:
    bool preso_;
};

} // namespace tavrin
