/*
 * Checks and converts the values of the general settings with free functions that keep no state.
 * The account checks read the settings row through the campo callback, so they do not depend on
 * where the values are held. controllagruppi yields flags that messaggigruppi turns into text,
 * while the remaining functions work on single values.
 */
#include "schema/core/regoleimpostazioni.h"
#include "frame/core/utilita.h"

#include <cmath>
#include <initializer_list>

namespace tavrin {

namespace {

// Blank means empty after trimming, so an account of "0" counts as filled.
bool qualcunoVuoto(const std::function<QString(const QString &)> &campo, std::initializer_list<const char *> campi)
{
    for (const char *c : campi) {
        if (campo(QString::fromLatin1(c)).trimmed().isEmpty())
            return true;
    }
    return false;
}

} // namespace

bool tipoCassa(int qualecont) { return qualecont == 0 || qualecont == 2 || qualecont == 4; }

// Kind 0 asks for the common accounts, the cash ones and cnap; kinds 2 and 4 for the same without
// cnap; any other kind for the common accounts and optconto2.
GruppiIncompleti controllagruppi(const std::function<QString(const QString &)> &campo, int qualecont)
{
    const bool cassa = tipoCassa(qualecont);
    GruppiIncompleti g;
    g.vendite = qualcunoVuoto(campo, {"spimp", "ivaven", "abbuoatti", "contocli"}) ||
                (cassa && qualcunoVuoto(campo, {"rconrit", "rsenzarit", "antnimp", "ritsubita", "cessioni", "clisosp"})) ||
                (qualecont == 0 && qualcunoVuoto(campo, {"cnap"}));
    g.acquisti = qualcunoVuoto(campo, {"ivaacq", "riteffett", "ivaerario", "abbuopassi", "contoforn", "fornvari"}) ||
                 (cassa && qualcunoVuoto(campo, {"fornsosp"}));
    for (const char *codice : {"a", "b", "n", "i", "c"}) {
        const bool riferimento = !campo(QStringLiteral("specod_") + QLatin1String(codice)).trimmed().isEmpty();
        const bool riscontro = !campo(QStringLiteral("sperisc_") + QLatin1String(codice)).trimmed().isEmpty();
        // A pair is faulty when just one half is filled: specod_a set with sperisc_a blank is
        // reported, both blank is not. The OR keeps a fault found in an earlier pair.
        g.spese = g.spese || riferimento != riscontro;
    }
    g.bilancio = qualcunoVuoto(campo, {"bilapert", "bilchius", "profiperd", "utile", "perdita", "optconto1"}) ||
                 (cassa && qualcunoVuoto(campo, {"parabbven", "parabbacq"})) ||
                 (!cassa && qualcunoVuoto(campo, {"optconto2"}));
    return g;
}

QString ruoliFineAnnoUguali(const std::function<QString(const QString &)> &campo)
{
    // The first four roles differ from each other and from every role after them (profit and
    // loss may share one account, and so may the two transit accounts).
    const struct {
        const char *campo, *nome;
    } ruoli[] = {
        {"parabbacq", "Chiusura sospesi"},   {"bilchius", "Bilancio di chiusura"},
        {"bilapert", "Bilancio di apertura"}, {"profiperd", "Profitti e Perdite"},
        {"utile", "Utile d'esercizio"},       {"perdita", "Perdita d'esercizio"},
        {"clisosp", "Transitorio pareggio incassi su sospesi"},
        {"fornsosp", "Transitorio Pareggio pagamenti su sospesi"},
    };
    for (size_t i = 0; i < 4; ++i) {
        const QString a = campo(QString::fromLatin1(ruoli[i].campo)).trimmed();
        // Without this skip two unassigned roles would count as sharing an account.
        if (a.isEmpty())
            continue;
        // With bilchius and utile both on 120 the settings are refused; utile and perdita both on
        // 120 pass, since neither is among the first four. The first clash ends the search.
        for (size_t j = i + 1; j < std::size(ruoli); ++j)
            if (campo(QString::fromLatin1(ruoli[j].campo)).trimmed() == a)
                return QStringLiteral("Nelle impostazioni generali i conti \"%1\" e \"%2\" devono essere diversi "
                                      "(entrambi %3)")
                    .arg(QString::fromUtf8(ruoli[i].nome), QString::fromUtf8(ruoli[j].nome), a);
    }
    return QString();
}

QStringList messaggigruppi(const GruppiIncompleti &g)
{
    QStringList m;
    if (g.vendite)
        m << QStringLiteral("Tabella vendite incompleta.");
    if (g.acquisti)
        m << QStringLiteral("Tabella acquisti incompleta.");
    if (g.spese)
        m << QStringLiteral("Tabella spese non corretta.");
    if (g.bilancio)
        m << QStringLiteral("Tabella conti bilancio e d'uso gen. incompleta.");
    return m;
}

bool letteraserierifiutata(const QString &lettera) { return lettera.trimmed().toUpper() == QLatin1String("A"); }

// The result has twelve characters: 3 flags, 2 fixed, 7 kept. With comodo "FFFFFABCDEFG" and flags
// true, false, true it is "TFTFFABCDEFG"; a comodo of "TT" is padded and contributes seven blanks.
QString componioptswstr(bool primo, bool secondo, bool terzo, const QString &comodo)
{
    auto tf = [](bool si) { return si ? QStringLiteral("T") : QStringLiteral("F"); };
    return tf(primo) + tf(secondo) + tf(terzo) + QStringLiteral("FF") + comodo.leftJustified(12, u' ', true).right(7);
}

std::optional<int> convertioptnum6(const QString &testo)
{
    // The length is taken before trimming: "120" gives nothing, while "000120", once accepted by
    // ctrlnum, gives 120.
    if (testo.size() != 6 || !ctrlnum(testo))
        return std::nullopt;
    const QString cifre = testo.trimmed();
    const double valore = std::fabs(cifre.isEmpty() ? 0.0 : cifre.toDouble());
    return valore > 0 && valore < 999999 ? int(valore) : 0;
}

QString testooptnum6(int valore) { return valore == 0 ? QString() : QString::number(valore); }

// An invalid date passes through unchanged; with lasteserc 2024 a valid date in 2023 becomes a
// null one.
QDate datariporto(const QDate &data, int lasteserc)
{
    return data.isValid() && data.year() != lasteserc ? QDate() : data;
}

// Caps from above alone: 60 becomes 45, while zero and negative counts come back unchanged.
int limitagiorni(int giorni) { return giorni > 45 ? 45 : giorni; }

} // namespace tavrin
