/*
 * Answers questions about accounts from the `pconti` table and, for purchase accounts, from
 * `catbeni`. A lookup by id goes through rigaConto and unaVolta, which serve it from the shared
 * map `letti` when a ContiLettiUnaVolta lives and otherwise run the query; RigaAbilitata then
 * hides disabled rows from the lookups that want enabled ones. leggiContiInsieme can fill the map
 * beforehand for many ids, so it has to run after the ContiLettiUnaVolta is built and before the
 * lookups. GetIdConto, ControllaCatbeni and ControllaContoExp bypass the map and query at each
 * call.
 */
#include "library/core/conti.h"
#include "frame/core/database_link.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"

#include <QHash>

#include <memory>

namespace tavrin {

namespace {

const QString DISAB = QStringLiteral("DISAB");

// The lookups answered while a ContiLettiUnaVolta lives.
ContiLetti *letti = nullptr;

// The result of `leggi`, run once per `chiave` while a ContiLettiUnaVolta lives. A failed read
// is not kept.
template <class Lettura>
std::shared_ptr<const Risultato> unaVolta(const QString &chiave, Lettura &&leggi)
{
    // The map is keyed by the exact text, so "101001" and "101001 " are two entries and two
    // queries.
    if (letti) {
        const auto it = letti->constFind(chiave);
        if (it != letti->constEnd())
            return *it;
    }
    std::shared_ptr<const Risultato> r = leggi();
    // A null result still goes back to the caller, but the next lookup of the same key tries the
    // query again. An empty result is kept, so a missing account is remembered too.
    if (letti && r)
        letti->insert(chiave, r);
    return r;
}

// The fields of a `pconti` row that the lookups below answer, and last one more column that tells
// whether the row is enabled (its `codbilcee` compared by the engine, NULL counting as disabled).
QStringList campiConto()
{
    // RigaAbilitata finds the enabled flag by its place at the end, so a new field goes before it.
    // The flag's `?` stands in the select list, ahead of those of the condition: DISAB must be the
    // first value bound.
    return {QStringLiteral("classe"),     QStringLiteral("descr"),     QStringLiteral("gestcassa"),
            QStringLiteral("cassabanca"), QStringLiteral("saldineg"),  QStringLiteral("deducirpef"),
            QStringLiteral("codbilcee"),  QStringLiteral("CASE WHEN codbilcee <> ? THEN 1 ELSE 0 END AS tavrin_abilitata")};
}

// The `pconti` row of the id, read once.
std::shared_ptr<const Risultato> rigaConto(const QString &id)
{
    if (!odbzelnor)
        return nullptr;
    // The prefix keeps these rows apart from the `catbeni` results, which share the map under
    // "acquisto|" and the same ids.
    return unaVolta(QStringLiteral("pconti|") + id, [&]() -> std::shared_ptr<const Risultato> {
        return odbzelnor->eseguiquery({QStringLiteral("pconti")}, campiConto(), QStringLiteral("id = ?"), std::nullopt,
                                      {DISAB, id});
    });
}

// Keeps, for each id (trimmed), the rows of `tutte` whose first column holds it (none when it has
// none), as a result of the other columns: what a read of that id alone would have given.
void conservaPerId(const QString &tipo, const QStringList &ids, const Risultato &tutte)
{
    // The leading id column served to sort the rows by account. Without it the columns have the
    // same positions as in a single read, and the enabled flag is still the last.
    QList<ColonnaRisultato> colonne = tutte.colonne();
    colonne.removeFirst();
    const Risultato vuota = Risultato(tutte.nome(), colonne).copiaModificabile();
    QHash<QString, std::shared_ptr<Risultato>> perId;
    perId.reserve(ids.size());
    // Each id starts with an empty result, so one that matches no row is stored as missing and is
    // not queried again.
    for (const QString &id : ids)
        perId.insert(id, std::make_shared<Risultato>(vuota));
    for (int i = 0; i < tutte.righe(); ++i) {
        // The map's ids carry no outer blanks, so a value that the engine returns padded must be
        // trimmed to find its entry.
        const auto it = perId.constFind(tutte.testo(i, 0).trimmed());
        if (it == perId.constEnd())
            continue;
        QVariantList valori;
        for (int k = 1; k < tutte.numeroColonne(); ++k)
            valori << tutte.valore(i, k);
        (*it)->aggiungi(valori);
    }
    for (auto it = perId.constBegin(); it != perId.constEnd(); ++it) {
        (*it)->primo();
        // `letti` is used unchecked: the caller must have made sure that a ContiLettiUnaVolta
        // lives.
        letti->insert(tipo + it.key(), *it);
    }
}

// The fields asked for of the enabled row of an id, by their position in the request.
class RigaAbilitata {
public:
    RigaAbilitata(std::shared_ptr<const Risultato> riga, const QStringList &campi) : riga_(std::move(riga))
    {
        // A failed read, a missing account and a disabled one all end here with `trovata_` false;
        // a caller that must tell them apart uses rigaConto directly.
        if (!riga_ || riga_->righe() == 0 || riga_->intero(0, riga_->numeroColonne() - 1) != 1)
            return;
        for (const QString &c : campi) {
            const int k = riga_->indiceColonna(c);
            Q_ASSERT(k >= 0);  // every field asked for is read
            if (k < 0)
                return;
            colonne_.push_back(k);
        }
        trovata_ = true;
    }
    // To be asked before the readers below, which use `riga_` and `colonne_` unchecked. Their `k`
    // counts in the list of fields requested, not in the row: with {"classe", "gestcassa"},
    // logico(1) reads `gestcassa`.
    bool trovata() const { return trovata_; }
    QString testo(int k) const { return riga_->testo(0, colonne_[size_t(k)]); }
    double numero(int k) const { return riga_->numero(0, colonne_[size_t(k)]); }
    bool logico(int k) const { return riga_->logico(0, colonne_[size_t(k)]); }

private:
    std::shared_ptr<const Risultato> riga_;
    std::vector<int> colonne_;
    bool trovata_ = false;
};

RigaAbilitata rigaAbilitata(const QString &id, const QStringList &campi) { return RigaAbilitata(rigaConto(id), campi); }

bool trovata(const std::shared_ptr<const Risultato> &r) { return r && r->righe() > 0; }

// The value of a run of digits; -1 when the text holds anything else or nothing.
int valoreCifre(const QString &testo)
{
    // The callers refuse results below 1, which covers both the -1 of a bad text and the 0 of a
    // heading such as "000".
    bool ok = false;
    const int v = testo.trimmed().toInt(&ok);
    return ok ? v : -1;
}

} // namespace

ContiLettiUnaVolta::ContiLettiUnaVolta()
{
    // The first object to live creates the map and owns it; one built while it lives finds `letti`
    // set and leaves `propria_` false.
    if (!letti) {
        letti = new ContiLetti;
        propria_ = true;
    }
}

ContiLettiUnaVolta::ContiLettiUnaVolta(const ContiLetti &gia) : ContiLettiUnaVolta()
{
    // The delegated constructor has already made sure that `letti` is there. An answer already in
    // the map wins over the one handed in.
    for (auto it = gia.constBegin(); it != gia.constEnd(); ++it)
        if (!letti->contains(it.key()))
            letti->insert(it.key(), it.value());
}

ContiLetti ContiLettiUnaVolta::finora() const { return letti ? *letti : ContiLetti(); }

ContiLettiUnaVolta::~ContiLettiUnaVolta()
{
    // An inner object must leave the map alone, since the outer one goes on using it. Resetting
    // the pointer sends later lookups back to the database.
    if (propria_) {
        delete letti;
        letti = nullptr;
    }
}

bool leggiContiInsieme(const QStringList &ids)
{
    if (!letti || !odbzelnor)
        return true;
    // A few hundred at most in one statement (the rest are read one by one).
    constexpr int massimo = 400;
    // Ids with outer blanks are left out because the results are stored under trimmed ids, where a
    // lookup of the padded text would not find them. The size test comes first, so past the limit
    // the remaining ids are skipped without searching the lists.
    QStringList daLeggere;
    for (const QString &id : ids)
        if (daLeggere.size() < massimo && !id.isEmpty() && id == id.trimmed() &&
            !letti->contains(QStringLiteral("pconti|") + id) && !daLeggere.contains(id))
            daLeggere << id;
    if (daLeggere.isEmpty())
        return true;
    QStringList segni;
    QVariantList valori;
    for (const QString &id : daLeggere) {
        segni << QStringLiteral("?");
        valori << id;
    }
    // Two ids give " IN (?, ?)". The same text and values serve both queries, each with its own
    // column in front.
    const QString tra = QStringLiteral(" IN (") + segni.join(QStringLiteral(", ")) + QLatin1Char(')');
    const auto conti = odbzelnor->eseguiquery({QStringLiteral("pconti")}, QStringList{QStringLiteral("id")} + campiConto(),
                                              QStringLiteral("id") + tra, std::nullopt, QVariantList{DISAB} + valori);
    if (!conti)
        return false;
    const auto categorie = odbzelnor->eseguiquery({QStringLiteral("catbeni")},
                                                  {QStringLiteral("acquisto"), QStringLiteral("codcat")},
                                                  QStringLiteral("acquisto") + tra, std::nullopt, valori);
    // Both reads must succeed before anything is stored, so a failure here also drops the chart
    // rows just read.
    if (!categorie)
        return false;
    conservaPerId(QStringLiteral("pconti|"), daLeggere, *conti);
    conservaPerId(QStringLiteral("acquisto|"), daLeggere, *categorie);
    return true;
}

void TraduciIDConto(const QString &id, int &gruppo, int &conto, int &sotto)
{
    // "412003" gives 4, 12 and 3. A part that is not a number gives 0. The sub-account is taken
    // from the end, so it matches characters 4 to 6 when the id has six characters.
    gruppo = id.mid(0, 1).toInt();
    conto = id.mid(1, 2).toInt();
    sotto = id.right(3).toInt();
}

QString SetGapsIDconto(const QString &id)
{
    return id.left(1) + QLatin1Char('.') + id.mid(1, 2) + QLatin1Char('.') + id.right(3);
}

PresenzaConto presenzaSottoconto(const QString &id)
{
    if (valoreCifre(id.right(3)) < 1) {
        FaMyAlert(QStringLiteral("Codice sottoconto errato."));
        return PresenzaConto::Assente;
    }
    const auto r = rigaConto(id);
    if (!r)
        return PresenzaConto::Illeggibile;
    // The row is counted whatever its enabled flag, which is why a disabled account is present.
    return r->righe() > 0 ? PresenzaConto::Presente : PresenzaConto::Assente;
}

QString CntrlSottoconto(const QString &id, bool avvisa, int modo)
{
    if (valoreCifre(id.right(3)) < 1) {
        FaMyAlert(QStringLiteral("Codice sottoconto errato."));
        return QString();
    }
    const auto r = rigaConto(id);
    if (!r)
        return QString();  // the query failed (the link has reported it): not "missing"
    // The plain row is used rather than rigaAbilitata, which would make a disabled account look
    // missing. The text for a disabled one is returned even when `avvisa` is false, so a result
    // that is not empty does not prove the account usable.
    if (trovata(r)) {
        if (r->testo(0, r->indiceColonna(QStringLiteral("codbilcee"))).trimmed() == DISAB)
            return QStringLiteral("Il conto risulta disabilitato dall'utente. Indisponibile.");
        return modo == 1 ? r->testo(0, r->indiceColonna(QStringLiteral("descr"))) : id;
    }
    if (avvisa)
        FaMyAlert(msg(QStringLiteral("msg_contoerrato")));
    return QString();
}

QString GetSoloDescrconto(const QString &id)
{
    const auto r = rigaAbilitata(id, {QStringLiteral("descr")});
    return r.trovata() ? r.testo(0).trimmed() : QString();
}

bool GetContoCassaBanca(const QString &id)
{
    const auto r = rigaAbilitata(id, {QStringLiteral("cassabanca")});
    return r.trovata() && r.logico(0);
}

bool GetDatiSottoC(const QString &id, bool &cassabanca, bool &saldineg, double &deducirpef, QString &descr,
                   bool &gestcassa)
{
    // The last five digits cover account and sub-account: "400000" gives 0 and is refused, while
    // "412000" gives 12000 and passes.
    if (valoreCifre(id.right(5)) < 1) {
        FaMyAlert(msg(QStringLiteral("msg_contoerrato")));
        return false;
    }
    const auto r = rigaAbilitata(id, {QStringLiteral("cassabanca"), QStringLiteral("saldineg"),
                                      QStringLiteral("deducirpef"), QStringLiteral("descr"), QStringLiteral("gestcassa")});
    if (!r.trovata())
        return false;
    cassabanca = r.logico(0);
    saldineg = r.logico(1);
    deducirpef = r.numero(2);
    descr = r.testo(3);
    gestcassa = r.logico(4);
    return true;
}

bool GetCodiciConto(const QString &id, QString &classe, double &deducirpef, bool &cassabanca, bool &gestcassa,
                    bool &saldineg)
{
    // Unlike GetDatiSottoC, this does not check the form of the id, so a group row can be read and
    // an unknown id raises no message.
    const auto r = rigaAbilitata(id, {QStringLiteral("classe"), QStringLiteral("deducirpef"),
                                      QStringLiteral("cassabanca"), QStringLiteral("gestcassa"), QStringLiteral("saldineg")});
    if (!r.trovata())
        return false;
    classe = r.testo(0);
    deducirpef = r.numero(1);
    cassabanca = r.logico(2);
    gestcassa = r.logico(3);
    saldineg = r.logico(4);
    return true;
}

QString GetIdConto(const QString &testo)
{
    if (testo.size() != 8 || !odbzelnor)
        return QString();
    auto r = odbzelnor->eseguiquery({QStringLiteral("pconti")}, {QStringLiteral("id"), QStringLiteral("descr")},
                                    QStringLiteral("codbilcee <> ?"), std::nullopt, {DISAB});
    if (!r)
        return QString();
    for (int i = 0; i < r->righe(); ++i) {
        // The description is padded or cut to eight characters: "Cassa" becomes "Cassa" and three
        // blanks, so the text must come padded the same way.
        if (r->testo(i, 1).leftJustified(8, u' ', true) == testo)
            return r->testo(i, 0);
    }
    return QString();
}

QString GetCodClasseCto(const QString &id)
{
    // "412003" looks up "400000", the row of its group.
    const auto r = rigaAbilitata(id.left(1) + QStringLiteral("00000"), {QStringLiteral("classe")});
    return r.trovata() ? r.testo(0) : QStringLiteral(" ");
}

namespace {

// The class of the enabled row as GetCodClasseCompe gives it; `gestcassa` gets the row's
// `gestcassa` when the row is there.
QString classeCompe(const QString &id, std::optional<bool> *gestcassa)
{
    const auto r = rigaAbilitata(id, {QStringLiteral("classe"), QStringLiteral("gestcassa")});
    if (!r.trovata())
        return QStringLiteral(" ");
    // Set just when an enabled row exists, so an optional left empty tells the caller that there
    // was none.
    if (gestcassa)
        *gestcassa = r.logico(1);
    QString classe = r.testo(0);
    // The categories are read for class "A" alone; other classes cost no second query.
    if (classe == QLatin1String("A") && !GetContiAcquisto(id).isEmpty())
        classe = QStringLiteral("A1");
    return classe;
}

} // namespace

QString GetCodClasseCompe(const QString &id) { return classeCompe(id, nullptr); }

QString GetCodClasseCompe(const QString &id, const ContiImpostazioni &conti, bool &cassa)
{
    std::optional<bool> gestcassa;
    const QString classe = classeCompe(id, &gestcassa);
    if (!gestcassa)
        return classe;  // no enabled row: `cassa` as it was
    const QString cercato = id.trimmed();
    bool designato = false;
    for (const QString *conto : {&conti.antnimp, &conti.cnap, &conti.ritsubita, &conti.riteffett, &conti.ritprevi,
                                 &conti.altrerit})
        designato = designato || conto->trimmed() == cercato;
    // For an account outside the six, `cassa` becomes false even when its row has `gestcassa` set.
    cassa = designato && *gestcassa;
    return classe;
}

QString GetContiAcquisto(const QString &id)
{
    if (!odbzelnor)
        return QString();
    const auto r = unaVolta(QStringLiteral("acquisto|") + id, [&]() -> std::shared_ptr<const Risultato> {
        return odbzelnor->eseguiquery({QStringLiteral("catbeni")}, {QStringLiteral("codcat")},
                                      QStringLiteral("acquisto = ?"), std::nullopt, {id});
    });
    // Two categories naming the same account give "", as do none and a failed read.
    return r && r->righe() == 1 ? QStringLiteral("A1") : QString();
}

std::optional<int> ControllaCatbeni(const QString &codcat)
{
    if (!odbzelnor)
        return std::nullopt;
    auto r = odbzelnor->eseguiquery({QStringLiteral("catbeni")}, {QStringLiteral("codcat")},
                                    QStringLiteral("codcat = ?"), std::nullopt, {codcat});
    if (!r)
        return std::nullopt;
    return r->righe();
}

bool ControllaContoExp(const QString &id)
{
    if (!odbzelnor)
        return false;
    auto r = odbzelnor->eseguiquery({QStringLiteral("contiexp")}, {QStringLiteral("contons")},
                                    QStringLiteral("contons = ?"), std::nullopt, {id.trimmed()});
    if (!r)
        return false;  // not known to be free: refused
    if (r->righe() > 0) {
        FaMyAlert(QStringLiteral("Il conto è già indicato in tabella."));
        return false;
    }
    return true;
}

} // namespace tavrin
