/*
 * Fills the open company with sample categories and assets from two constant tables, using the
 * same cursors, checks and writes as ordinary data. The categories are stored together first; then
 * each asset gets a card, a plan computed up to the demo's year and a save of its own. Failures
 * pass through one helper that records an error only if none is recorded yet, and the first one
 * ends the work.
 */
#include "assets/core/cespitidemo.h"
#include "assets/core/archiviocespiti.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/sc_tabelle.h"

#include <QDate>

#include <memory>

namespace tavrin {

namespace {

// A category of the demo with its accounts (the chart's sub-accounts made with the demo).
struct CategoriaDemo {
    // The text is UTF-8 for descr and Latin-1 for the codes and accounts, and is converted
    // accordingly. An empty costoinde goes with a percindet of 0, where no cost is non-deductible.
    const char *codcat, *descr;
    double percord, percindet;
    const char *acquisto, *fondo, *costoded, *costoinde;
};
// BENI refers to these entries by position, so inserting or reordering them changes the category
// of the assets.
const CategoriaDemo CATEGORIE[] = {
    {"ELET", "Macchine d'ufficio elettroniche", 20.0, 0.0, "104001", "203001", "302001", ""},
    {"MOBI", "Mobili e arredi d'ufficio", 12.0, 0.0, "104002", "203002", "302001", ""},
    // A professional deducts a fifth of a car's cost: the rest goes to the non-deductible account.
    {"AUTO", "Autovetture", 25.0, 80.0, "104003", "203003", "302001", "302002"},
};

// An asset of the demo: its category, how many years before the demo's year it was bought, on
// which day of that year, and its cost. The first year takes half the rate.
struct BeneDemo {
    // Zero-based index into CATEGORIE, not a category code.
    int categoria;
    const char *descr;
    // anniprima is subtracted from the demo's year: with 2024, the computer's 2, 3 and 15 give 15
    // March 2022.
    int anniprima, mese, giorno;
    double costo;
};
const BeneDemo BENI[] = {
    {0, "Personal computer e stampante dello studio", 2, 3, 15, 2400.00},
    {1, "Arredamento della sala riunioni", 3, 9, 20, 6800.00},
    {2, "Autovettura dello studio", 1, 5, 10, 32000.00},
};

// Keeps an error already recorded by a lower level, which is more precise than the text given
// here. The result is false in both cases, so callers can return it directly or after "||".
bool fallito(const QString &testo)
{
    if (ultimoErrore().numero == ERR_NESSUNO)
        impostaErrore(ERR_SERVER, testo);
    return false;
}

// Appends the sample categories to those read into the cursor and stores them in one go. If the
// cursor already holds one of these codes, the duplicate check refuses the whole set.
bool categorie()
{
    auto vista = CursoreVista::apri(QStringLiteral("W_CATCESP"));
    auto sc = vista ? creasupercursor(odbzelnor, QStringLiteral("sc_catbeni"), vista.get()) : nullptr;
    auto *cat = dynamic_cast<sc_catbeni *>(sc.get());
    if (!cat || !cat->leggirecord(0))
        return fallito(QStringLiteral("Categorie dei cespiti non disponibili"));
    for (const CategoriaDemo &c : CATEGORIE) {
        if (!cat->nuovorecord())
            return fallito(QStringLiteral("Categoria non aggiunta: %1").arg(QString::fromUtf8(c.descr)));
        const bool ok = vista->imposta(QStringLiteral("codcat"), QString::fromLatin1(c.codcat)) &&
                        vista->imposta(QStringLiteral("gruppo"), 1) &&
                        vista->imposta(QStringLiteral("descr"), QString::fromUtf8(c.descr)) &&
                        vista->imposta(QStringLiteral("percord"), c.percord) &&
                        vista->imposta(QStringLiteral("percindet"), c.percindet) &&
                        vista->imposta(QStringLiteral("acquisto"), QString::fromLatin1(c.acquisto)) &&
                        vista->imposta(QStringLiteral("fondo"), QString::fromLatin1(c.fondo)) &&
                        vista->imposta(QStringLiteral("costoded"), QString::fromLatin1(c.costoded)) &&
                        vista->imposta(QStringLiteral("costoinde"), QString::fromLatin1(c.costoinde));
        if (!ok)
            return fallito(QStringLiteral("Categoria non aggiunta: %1").arg(QString::fromUtf8(c.descr)));
    }
    // The check waits until all the rows are in, because a duplicate code shows only against the
    // other rows of the cursor.
    for (int i = 0; i < vista->righe(); ++i)
        if (const QString errori = controllacategoria(*vista, i); !errori.isEmpty())
            return fallito(errori.trimmed());
    return registracategorie(*cat) || fallito(QStringLiteral("Categorie dei cespiti non registrate"));
}

// The card typed as the asset form fills it from its category, its plan computed through the
// demo's year and stored with it.
bool bene(const BeneDemo &b, int anno)
{
    const CategoriaDemo &c = CATEGORIE[b.categoria];
    const QString descr = QString::fromUtf8(b.descr);
    // The views are declared before the record cursors that point to them, so they are destroyed
    // after them.
    auto vc = CursoreVista::apri(QStringLiteral("W_CESPITI"));
    auto vp = CursoreVista::apri(QStringLiteral("W_CESPMOVI"));
    auto c_ = vc ? creasupercursor(odbzelnor, QStringLiteral("sc_cesp"), vc.get()) : nullptr;
    auto p_ = vp ? creasupercursor(odbzelnor, QStringLiteral("sc_movcesp"), vp.get()) : nullptr;
    auto *cesp = dynamic_cast<sc_cesp *>(c_.get());
    auto *piano = dynamic_cast<sc_movcesp *>(p_.get());
    if (!cesp || !piano || !cesp->leggirecord(0, 0) || !piano->leggirecord(0, 0) || !cesp->nuovorecord())
        return fallito(QStringLiteral("Scheda del cespite non disponibile: %1").arg(descr));
    const QDate acquisto(anno - b.anniprima, b.mese, b.giorno);
    // perceff repeats the category's rate and percprimo halves it in the first year: for the
    // computer, 20% becomes 10%, which on 2,400.00 is 240.00. With tipoamto 1 the fund account is
    // required; the car's percambile of 80 requires both cost accounts.
    const QList<QPair<const char *, QVariant>> campi{
        {"b_descr", descr},
        {"codcateg", QString::fromLatin1(c.codcat)},
        {"categoria", QString::fromUtf8(c.descr)},
        {"gruppocat", 1},
        {"tipoamto", 1},
        {"modif", 1},
        {"percord", c.percord},
        {"perceff", c.percord},
        {"percprimo", 50.0},
        {"nuovo", true},
        {"costo", b.costo},
        {"dataacq", acquisto},
        {"datafatt", acquisto},
        {"percambile", c.percindet},
        {"mesi", 12.0},
        {"contopatri", QString::fromLatin1(c.acquisto)},
        {"contofondo", QString::fromLatin1(c.fondo)},
        {"contocosto", QString::fromLatin1(c.costoded)},
        {"contoinde", QString::fromLatin1(c.costoinde)},
        {"valutabene", 2},
    };
    for (const auto &campo : campi)
        if (!vc->imposta(QString::fromLatin1(campo.first), campo.second))
            return fallito(QStringLiteral("Scheda del cespite non compilata: %1").arg(descr));
    // The card has no id yet at this point. registracespite assigns it afterwards and copies it to
    // the plan rows, so the plan must be computed before the save.
    if (!odatigen->pianoammto(1, *cesp, *piano, 0, false, anno).completo)
        return fallito(QStringLiteral("Piano di ammortamento non calcolato: %1").arg(descr));
    return registracespite(*cesp, *piano) || fallito(QStringLiteral("Cespite non registrato: %1").arg(descr));
}

} // namespace

// Needs both the company link and the general data object. Each asset is saved on its own, so a
// failure stops the loop without itself undoing what was stored before it.
bool popolaCespitiDemo(int anno)
{
    if (!odbzelnor || !odatigen)
        return fallito(QStringLiteral("Azienda non aperta"));
    if (!categorie())
        return false;
    for (const BeneDemo &b : BENI)
        if (!bene(b, anno))
            return false;
    return true;
}

} // namespace tavrin
