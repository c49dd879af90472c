/*
 * Builds the register from one joined query, read in year, category and asset order, by a single
 * pass that copies each row and inserts the totals where the category or the year changes. The
 * sums are taken from the rows as already written to the register, after the deductible part and
 * the months have been applied, so a total agrees with the rows above it. A second function splits
 * a finished register into asset rows and total rows. It recognises a total by a zero `id_bene`
 * and by its description, so the labels written in the first function and compared in the second
 * have to stay identical.
 */
#include "assets/core/registrocespiti.h"
#include "assets/core/motorecespiti.h"
#include "assets/core/pianoammortamento.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/risultato.h"

#include <array>

namespace tavrin {

// The order is the order of the sheet's columns: `b_descr` is second and lands in column B,
// `quota` is seventh and lands in column G.
const char *const colonneregistro[17] = {"id_bene", "b_descr",  "codcateg", "costoeserc", "eserc",      "perc",
                                         "quota",   "fondo",    "impvend",  "datavend",   "minusval",   "plusval",
                                         "tipoamto", "percambile", "quotaded", "residsi", "residno"};
const char *const colonneelenco[9] = {"b_descr", "codcateg", "categoria", "dataacq", "gruppocat",
                                      "tipoamto", "modif",   "costo",     "datavend"};

namespace {

// The amounts that are both scaled to the months and totalled. Position k here is position k of
// `Somme::v`.
const std::array<const char *, 5> importi{"quota", "fondo", "residsi", "residno", "quotaded"};

struct Somme {
    std::array<double, 5> v{};
    void aggiungi(const Risultato &r, int riga)
    {
        for (size_t k = 0; k < importi.size(); ++k)
            v[k] += r.valore(riga, QString::fromLatin1(importi[k])).toDouble();
    }
};

} // namespace

std::unique_ptr<Risultato> registrocespiti(const PeriodoRegistro &periodo)
{
    if (!odbzelnor)
        return nullptr;
    const QString s = odbzelnor->schema();
    // The constant zero reserves a numeric column `quotaded`, filled in row by row below. The pass
    // depends on this ORDER BY: a category or year whose rows were not adjacent would get several
    // totals.
    const auto righe = odbzelnor->eseguiquery2(
        QStringLiteral("SELECT b.*, c.*, CAST(0 AS DOUBLE PRECISION) AS quotaded FROM %1.benimov b JOIN %1.cespiti c "
                       "ON b.id_bene = c.bene_id WHERE b.eserc >= ? AND b.eserc <= ? ORDER BY b.eserc, c.codcateg, "
                       "b.id_bene, b.id_mov")
            .arg(s),
        {periodo.primo, periodo.ultimo});
    if (!righe)
        return nullptr;
    auto registro = std::make_unique<Risultato>(QStringLiteral("registrocespiti"), righe->colonne());
    registro->impostaModificabile(true);
    const int colonne = righe->numeroColonne();
    const int cQuotaded = righe->indiceColonna(QStringLiteral("quotaded"));
    const auto riga = [&](int i) {
        QVariantList v;
        for (int c = 0; c < colonne; ++c)
            v << righe->valore(i, c);
        return v;
    };
    // `sostituisci` takes no row number and writes on the row just appended. `id_bene` is left
    // unset, which is how a total is later told from an asset; a null `somme` gives a row of
    // zeros.
    const auto totale = [&](const char *descr, int eserc, const QVariant &valuta, const Somme *somme) {
        registro->aggiungi();
        registro->sostituisci(QStringLiteral("b_descr"), QString::fromLatin1(descr));
        registro->sostituisci(QStringLiteral("eserc"), eserc);
        registro->sostituisci(QStringLiteral("valutabene"), valuta);
        for (size_t k = 0; k < importi.size(); ++k)
            registro->sostituisci(QString::fromLatin1(importi[k]), somme ? somme->v[k] : 0.0);
    };
    const bool scala = periodo.mesi > 0 && periodo.mesi < 12;
    int anno = 0;
    bool primo = true;
    QString codice;
    Somme annuali, categoria;
    QVariant valuta;
    const auto chiudicategoria = [&](int eserc) {
        totale("----Totale Categoria", eserc, valuta, &categoria);
        categoria = Somme{};
    };
    const auto chiudianno = [&](const QVariant &v) {
        totale("----------------", 0, v, nullptr);
        totale("    TOTALE ESERCIZIO", anno, v, &annuali);
        totale("", 0, v, nullptr);
        annuali = Somme{};
    };
    for (int i = 0; i < righe->righe(); ++i) {
        const SchedaCespite scheda = leggischeda(*righe, i);
        const int eserc = righe->valore(i, QStringLiteral("eserc")).toInt();
        // A row after the last year of a sold asset belongs to no register.
        if (const auto stop = annostop(scheda); stop && eserc > *stop)
            continue;
        QVariantList v = riga(i);
        const double quota = righe->valore(i, QStringLiteral("quota")).toDouble();
        // `percambile` is the percentage that is not deductible: a quota of 200 at 50 gives 200 *
        // 50 / 100 = 100.
        v[cQuotaded] = scheda.percambile > 0 ? quota * (100 - scheda.percambile) / 100 : quota;
        const QVariant valutariga = righe->valore(i, QStringLiteral("valutabene"));
        if (primo) {
            anno = eserc;
            primo = false;
        }
        // The category is closed before its year, and the code is cleared so that the same
        // category in the next year starts a group of its own.
        if (eserc != anno) {
            if (!codice.isEmpty()) {
                chiudicategoria(0);
                codice.clear();
            }
            chiudianno(valutariga);
            anno = eserc;
        }
        // Done after `quotaded` is set, so that it is scaled too: with 6 months a quota of 200
        // becomes 200 / 12 * 6 = 100.
        if (eserc == periodo.esercur && scala)
            for (const char *n : importi) {
                const int c = righe->indiceColonna(QString::fromLatin1(n));
                v[c] = v[c].toDouble() / 12 * periodo.mesi;
            }
        const QString cat = righe->valore(i, QStringLiteral("codcateg")).toString().trimmed();
        if (cat != codice) {
            if (!codice.isEmpty())
                chiudicategoria(0);
            codice = cat;
        }
        registro->aggiungi(v);
        annuali.aggiungi(*registro, registro->righe() - 1);
        categoria.aggiungi(*registro, registro->righe() - 1);
        valuta = valutariga;
    }
    // `primo` is still true when no row was kept, and then no totals are written at all.
    if (!primo) {
        chiudicategoria(anno);
        chiudianno(valuta);
    }
    registro->primo();
    return registro;
}

FogliRegistro fogliRegistro(const Risultato &registro)
{
    // The total rows belong to no asset.
    FogliRegistro f;
    f.beni = std::make_unique<Risultato>(registro.copiaModificabile());
    f.beni->filtra([](const RigaRisultato &r) { return r.intero(QStringLiteral("id_bene")) != 0; });
    f.beni->primo();
    f.totali = std::make_unique<Risultato>(registro.copiaModificabile());
    f.totali->filtra([](const RigaRisultato &r) {
        const QString descr = r.testo(QStringLiteral("b_descr"));
        return r.intero(QStringLiteral("id_bene")) == 0 &&
               (descr == u"----Totale Categoria" || descr == u"    TOTALE ESERCIZIO");
    });
    f.totali->primo();
    return f;
}

} // namespace tavrin
