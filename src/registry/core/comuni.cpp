/*
 * Looks up places in the table `comuni`, by name, by code or as lists. The lookups take their link
 * from linkComuni at each call, so they follow the links that are open at that moment. A null
 * pointer or nullopt means that there was no link or the read failed, which callers must keep
 * apart from an empty answer.
 */
#include "registry/core/comuni.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/risultato.h"

namespace tavrin {

namespace {

// A place in force (a municipality of kind 1, a foreign state of kind 2) before one no longer in
// force or a former code, then the table's order.
const QStringList IN_VIGORE_PRIMA{QStringLiteral("CASE WHEN tipo IN (1, 2) THEN 0 ELSE 1 END"), QStringLiteral("id")};

// Only `valore` is bound; `campo` and `condizione` are query text, so they must stay fixed
// strings. If a code belongs to a kind 3 row with id 5 and a kind 1 row with id 80, the CASE gives
// 1 and 0, and the row with id 80 is taken.
std::optional<QString> primo(const QString &campo, const QString &condizione, const QString &valore)
{
    database_link *link = linkComuni();
    if (!link)
        return std::nullopt;
    auto r = link->eseguiquery({QStringLiteral("comuni")}, {campo}, condizione, IN_VIGORE_PRIMA, {valore});
    if (!r)
        return std::nullopt;
    return r->righe() > 0 ? r->testo(0, 0).trimmed() : QString();
}

} // namespace

int tipoContabilita()
{
    if (!odatigen)
        return 2;
    const QVariant v = odatigen->impostazione(QStringLiteral("qualecont"));
    return v.isValid() ? v.toInt() : 2;
}

database_link *linkComuni()
{
    const int qualecont = tipoContabilita();
    if (tipoCollegato(qualecont) && odbpondra && odbpondra->aperto())
        return odbpondra;
    // A linked company also ends up here while the family's link is closed.
    return odbzelnor && odbzelnor->aperto() ? odbzelnor : nullptr;
}

std::optional<QString> codiceComune(const QString &nome)
{
    return primo(QStringLiteral("cf"), QStringLiteral("upper(rtrim(nome)) = ?"), nome.trimmed().toUpper());
}

std::optional<QString> nomeComune(const QString &codice)
{
    return primo(QStringLiteral("nome"), QStringLiteral("upper(rtrim(cf)) = ?"), codice.trimmed().toUpper());
}

std::unique_ptr<Risultato> cercacomuni(const QString &testo)
{
    database_link *link = linkComuni();
    if (!link)
        return nullptr;
    QString condizione = QStringLiteral("tipo = ?");
    QVariantList parametri{TIPO_COMUNE};
    if (!testo.isEmpty()) {
        // The C++ literal puts one backslash in the query; it must be the character that
        // escapeLike writes before a wildcard.
        condizione += QStringLiteral(" AND upper(nome) LIKE ? ESCAPE '\\'");
        parametri << QLatin1Char('%') + database_link::escapeLike(testo.toUpper()) + QLatin1Char('%');
    }
    return link->eseguiquery({QStringLiteral("comuni")},
                             {QStringLiteral("id"), QStringLiteral("nome"), QStringLiteral("cap"), QStringLiteral("prov")},
                             condizione, QStringList{QStringLiteral("upper(nome)"), QStringLiteral("id")}, parametri);
}

std::unique_ptr<Risultato> elencoComuni(int tipo)
{
    database_link *link = linkComuni();
    if (!link)
        return nullptr;
    // The condition and the value list hang on the same test, so that placeholders and bound
    // values agree in number.
    const bool perTipo = tipo == 1 || tipo == 2;
    return link->eseguiquery({QStringLiteral("comuni")},
                             {QStringLiteral("id"), QStringLiteral("nome"), QStringLiteral("cap"), QStringLiteral("prov"),
                              QStringLiteral("prefisso"), QStringLiteral("tipo")},
                             perTipo ? QStringLiteral("tipo = ?") : QString(),
                             QStringList{QStringLiteral("upper(nome)"), QStringLiteral("id")},
                             perTipo ? QVariantList{tipo} : QVariantList());
}

} // namespace tavrin
