#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>

namespace tavrin {

class Risultato;

// The party type that the fiscal code and the VAT number give (the compaction of the type
// codes): neither code "F"; a fiscal code only "A" when stored "A", "E" without a sex, else "F";
// a VAT number with no fiscal code or the same code "G"; two different codes "P" when stored
// "P", "M" or "F", else "D". Values are compared trimmed.
QString tipodaicodici(const QString &tipo, const QString &codfisc, const QString &partiva, const QString &sesso);

// Recomputes the type of every party with a code (both natures); each party whose type differs
// (a blank type included) is stored on its own, and a party whose save fails keeps its old type.
// Answers the number of parties changed; nullopt when the parties could not be read.
std::optional<int> compattatipi();

// The check lists of the registry: options 1 to 7 over the parties of one nature.
struct RichiestaControllo {
    int opzione = 1;
    int natura = 1;
    QString tipo;          // option 1: the type chosen
    bool movimenti = false;// options 2 to 7: mark the parties without entries since `dal`
    QDate dal;
};

enum class EsitoLista {
    Pronto,
    MancaTipo,       // "Manca il tipo di riferimento."
    MancaData,       // "Manca la data di riferimento."
    Vuoto,           // msg_ricercasenzaesito
    NessunaErrata,   // "Non risultano schede errate."
    Errore           // a query failed (recorded on the link)
};

struct ListaControllo {
    EsitoLista esito = EsitoLista::Errore;
    // Every field of `anagcf` (options 1-4, 7) or the duplicates' six columns (5, 6).
    std::unique_ptr<Risultato> righe;
    QString titolo;
    int conteggio = 0;   // the wrong VAT numbers (4) or the rows in the groups (5, 6)
};

// The query of an option over `anagcf`: the condition with its values bound, the order and the
// list's title (empty for the options whose title is set by their result). Nothing for an
// option that is not 1 to 7.
struct CriteriControllo {
    QString condizione;
    QVariantList valori;
    QStringList ordine;
    QString titolo;
};
std::optional<CriteriControllo> criteriControllo(const RichiestaControllo &r);

ListaControllo controlloanagrafe(const RichiestaControllo &r);
// The caption of an option on the checks page.
QString captioncontrollo(int opzione);
// The message that a refused check list shows; "" for Pronto.
QString messaggiocontrollo(EsitoLista e);

} // namespace tavrin
