#pragma once
#include "frame/core/risultato.h"
#include "frame/core/servizi.h"
#include "frame/core/utilita.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace tavrin {

// The data of the open company, loaded at start: settings row, kind of accounting, the firm's
// identity, the current fiscal year.
class datigen {
public:
    QString pondra;
    int id_tavrin = 0;
    int esercur = 0;
    QDate esercinit;
    QDate esercend;
    Risultato datiesercizio;  // the current year's row of `eserc`
    Risultato datigenerali;   // the settings row of `datigen`, every field
    int lasteserc = 0;
    QString denom;
    QString partiva;
    QString codfisc;
    QString via;
    QString citta;
    QString cap;
    QString prov;
    QString luogo_nasc;
    QDate data_nasc;
    QString codattivita;
    QString e_mail;
    QString fax;
    bool stessanum = true;
    QString partitaprecsuc;
    QString skcontoprecsuc;
    int pagedaopenpartita = 0;

    // The value of a field of the settings row; invalid when the row or the field is missing.
    QVariant impostazione(const QString &campo) const;

    // Makes the year current: esercur, its first and last day, and its row of `eserc`.
    void puntaesercizio(int anno);
    // Reads the row of `eserc` of the year into datiesercizio (empty for a year without a row).
    void leggiesercizio(int anno);
    // Reads the settings row of `datigen` again into datigenerali (the settings form calls it
    // after each save).
    void caricadatigen();
    // Rebuilds the current year's totals on the cash basis (through the ledger's service); false
    // when nothing was changed.
    bool ctrlindiciconti2();

    // The depreciation engine, implemented by the assets subsystem (its services); without it
    // nothing is computed and the check refuses. `pianoammto` computes the plan of the asset on
    // the card cursor's current row into the plan cursor's buffer, never saving;
    // `controllocespiti` tells whether every asset of the selection can be depreciated;
    // `cespitiperbilan` adds the current year's depreciation into the caller's writable figures
    // cursor (false when it stopped without adding anything because the assets could not be
    // read or checked).
    EsitoPianoAmmto pianoammto(int lnproven, sc_cesp &cespite, sc_movcesp &piano, int lnesertrovati, bool llcheck,
                               int lnlasteserc, int lncalcmesi = 1, const QDate &oggi = QDate());
    bool controllocespiti(const Risultato &cespiti, int lnvaluta);
    bool cespitiperbilan(Risultato &conti, int lnvalutaeser, int lncalcmesi, const QDate &oggi = QDate());
};

// The company data of the run; null until the first load.
extern datigen *odatigen;

// Kinds of accounting: linked to the family's archives, identity and tables from the family's
// database, cash-basis totals kept.
inline bool tipoCollegato(int qualecont) { return qualecont == 0 || qualecont == 1 || qualecont == 9; }
inline bool datiDaFamiglia(int qualecont) { return qualecont == 0 || qualecont == 1; }
inline bool saldiCassa(int qualecont) { return qualecont == 0 || qualecont == 2 || qualecont == 4; }

// The field of the settings row that holds the family's archive as seen from the platform the
// program runs on: "pathwin" on Windows, "pathmac" on the Mac, "pathlinux" elsewhere. The link
// wizard edits only this field; the others are kept as they are.
QString campoPercorsoFamiglia();
// The family's archive is an SQLite file named by its path, or a PostgreSQL service written
// "service=NAME". archivioFamigliaPresente: a service, or an existing file (nothing is opened).
bool percorsoServizio(const QString &percorso);
bool archivioFamigliaPresente(const QString &percorso);
// Opens the link on the family's archive under the database name "zelnor", shared; false with
// the error reported by the link.
bool apriArchivioFamiglia(database_link &link, const QString &percorso);

// The VAT codes (code, description, rate, non-deductible percentage) and the per-entry VAT
// breakdown built with them, row for row.
extern Matrice array_codiva;
extern Matrice arr_codiva_partita;

// The load of the company data: the settings row and the kind of accounting (written to
// `qualecont`), the link wizard for a linked company when it is due (or forced), the family's
// link, the firm's identity, the newest fiscal year and the VAT arrays. A completed load
// replaces `odatigen` and the VAT arrays; an abandoned one (wizard cancelled, no settings row)
// answers false and leaves both as they were. `primoavvio` rebuilds the year's totals.
bool caricaDatiAzienda(bool force, int &qualecont, bool primoavvio);
// Rebuilds arrayvaluta from the currencies of the company (or of the family for kinds 0 and
// 1); with none it keeps its content.
void ricostruisciArrayValute(int qualecont);
// The company's fiscal years (`id_anno`), the newest first; null when the read failed.
std::unique_ptr<Risultato> anniDellAzienda(database_link &link);
// The currencies of a list (`valute` of the family, `fvalute` of the company): `nome`,
// `simbolo`, `cambio`, `id_valuta`, by `id_valuta`; null when the read failed.
std::unique_ptr<Risultato> elencoValute(database_link &link, const QString &tabella);
// Writes the default payment terms into a `condpag` table without rows, then rebuilds
// arraytipopagnew; a table that already holds rows is never changed.
void ricostruisciArrayCondpag();
// Rebuilds arraytipopagnew from the terms of a result with `codice` and `descr`, in its order:
// the empty choice ("", "00") first, then one row per term; with no term the empty choice alone.
void costruisciArrayCondpag(const Risultato &condizioni);

} // namespace tavrin
