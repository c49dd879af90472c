#pragma once
#include <QString>
#include <QStringList>

namespace tavrin {

class Risultato;

// The save dialog "Nome File": the program's file dialog, or a script in tests.
class SceltaFile {
public:
    virtual ~SceltaFile() = default;
    // Proposes a full file name; returns the chosen one, "" when the dialog is cancelled.
    virtual QString salvafile(const QString &titolo, const QString &proposto) = 0;
    // The same for a file of another kind than a spreadsheet: `filtro` is the dialog's list of
    // kinds ("File di testo (*.txt)"). A dialog that offers no kinds asks as above.
    virtual QString salvafiletipo(const QString &titolo, const QString &proposto, const QString &filtro)
    {
        Q_UNUSED(filtro);
        return salvafile(titolo, proposto);
    }
};
// Installs the dialog; returns the previous one. The caller keeps ownership.
SceltaFile *impostaSceltaFile(SceltaFile *s);
// Asks the installed dialog; "" when it was cancelled or none is installed.
QString chiediNomeFile(const QString &titolo, const QString &proposto);
// The kinds offered for a text file (the telematic files), and the question for one.
extern const QString FILTRO_TESTO;
QString chiediNomeFileTesto(const QString &titolo, const QString &proposto);

// The exports folder: "ESPORTAZIONI" beside the folder that holds the company's data folder
// (the parent of pathbase); when that lies inside a hidden folder (the program's own data
// folder), "Tavrin/ESPORTAZIONI" in the user's documents, where the user finds it.
QString cartellaEsportazioni();
// A proposed export file name: what the file holds (the prefix, "Scheda conto"), today's date as
// yyyy-mm-dd, ".xlsx": "Scheda conto 2012-03-31.xlsx".
QString nomeEsportazione(const QString &prefisso);

// Writes the rows as a spreadsheet: a bold header row with the column names, kept in view when
// scrolling, then one row per row; dates as date cells, numbers as numbers (rounded to the
// cent), texts as texts;
// every column as wide as its longest value. `colonne` chooses and orders the columns (all, in
// order, when empty); the sheet is named `foglio` (the file's name when empty). The file appears
// only once complete; false with the reason in errore otherwise.
bool scrivixlsx(const Risultato &cursore, const QStringList &colonne, const QString &file, QString &errore);
bool scrivixlsx(const Risultato &cursore, const QStringList &colonne, const QString &file, QString &errore,
                const QString &foglio);

// One sheet of a spreadsheet: the visible rows of a cursor (its filter applies), the columns
// chosen (all when empty) and the sheet's name.
struct FoglioEsportazione {
    const Risultato *righe = nullptr;
    QStringList colonne;
    QString nome;
};
// Writes the sheets in order, each as `scrivixlsx` writes one. Every amount (a number column) is
// rounded to the cent.
bool scrivixlsx(const QList<FoglioEsportazione> &fogli, const QString &file, QString &errore);

// The name of the sheet of totals that follows an export's rows.
inline constexpr const char *FOGLIO_TOTALI = "Totali";

// The export of the prints: makes the exports folder when missing, proposes the name in the
// save dialog "Nome File" (a number in brackets added when that file is there already) and
// writes the file chosen, its sheet named after the prefix. Returns the written file; "" when
// the dialog was cancelled (nothing written) or the file could not be written (message shown).
QString esporta(const Risultato &righe, const QString &prefisso, const QStringList &colonne = QStringList());
// The same with several sheets; the first one named after the prefix when it has no name.
QString esporta(QList<FoglioEsportazione> fogli, const QString &prefisso);

} // namespace tavrin
