#include "library/core/conti.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"

#include <QHash>

#include <memory>

namespace tavrin {

namespace {

const QString DISAB = QStringLiteral("DISAB");

// The lookups answered while a ContiLettiUnaVolta lives, by kind, fields and id.
QHash<QString, std::shared_ptr<const Risultato>> *letti = nullptr;

// The result of `leggi`, run once per `chiave` while a ContiLettiUnaVolta lives. A failed read
// is not kept.
template <class Lettura>
std::unique_ptr<Risultato> unaVolta(const QString &chiave, Lettura &&leggi)
{
    if (letti) {
        const auto it = letti->constFind(chiave);
        if (it != letti->constEnd())
            return std::make_unique<Risultato>(**it);
    }
    std::unique_ptr<Risultato> r = leggi();
    if (letti && r)
        letti->insert(chiave, std::make_shared<const Risultato>(*r));
    return r;
}

// The enabled `pconti` row of the id with the given fields; null or empty when missing.
std::unique_ptr<Risultato> rigaAbilitata(const QString &id, const QStringList &campi)
{
    if (!odbzelnor)
        return nullptr;
    return unaVolta(campi.join(u',') + u'|' + id, [&] {
        return odbzelnor->eseguiquery({QStringLiteral("pconti")}, campi, QStringLiteral("id = ? AND codbilcee <> ?"),
                                      std::nullopt, {id, DISAB});
    });
}

bool trovata(const std::unique_ptr<Risultato> &r) { return r && r->righe() > 0; }

// The value of a run of digits; -1 when the text holds anything else or nothing.
int valoreCifre(const QString &testo)
{
    bool ok = false;
    const int v = testo.trimmed().toInt(&ok);
    return ok ? v : -1;
}

} // namespace

ContiLettiUnaVolta::ContiLettiUnaVolta()
{
    if (!letti) {
        letti = new QHash<QString, std::shared_ptr<const Risultato>>;
        propria_ = true;
    }
}

ContiLettiUnaVolta::~ContiLettiUnaVolta()
{
    if (propria_) {
        delete letti;
        letti = nullptr;
    }
}

void TraduciIDConto(const QString &id, int &gruppo, int &conto, int &sotto)
{
    gruppo = id.mid(0, 1).toInt();
    conto = id.mid(1, 2).toInt();
    sotto = id.right(3).toInt();
}

QString SetGapsIDconto(const QString &id)
{
    return id.left(1) + QLatin1Char('.') + id.mid(1, 2) + QLatin1Char('.') + id.right(3);
}

namespace {

// The chart row of a sub-account with its description and reclassification code; null when the
// read failed.
std::unique_ptr<Risultato> rigaSottoconto(const QString &id)
{
    if (!odbzelnor)
        return nullptr;
    return unaVolta(QStringLiteral("sottoconto|") + id, [&] {
        return odbzelnor->eseguiquery({QStringLiteral("pconti")},
                                      {QStringLiteral("descr"), QStringLiteral("codbilcee")}, QStringLiteral("id = ?"),
                                      std::nullopt, {id});
    });
}

} // namespace

PresenzaConto presenzaSottoconto(const QString &id)
{
    if (valoreCifre(id.right(3)) < 1) {
        FaMyAlert(QStringLiteral("Codice sottoconto errato."));
        return PresenzaConto::Assente;
    }
    const auto r = rigaSottoconto(id);
    if (!r)
        return PresenzaConto::Illeggibile;
    return r->righe() > 0 ? PresenzaConto::Presente : PresenzaConto::Assente;
}

QString CntrlSottoconto(const QString &id, bool avvisa, int modo)
{
    if (valoreCifre(id.right(3)) < 1) {
        FaMyAlert(QStringLiteral("Codice sottoconto errato."));
        return QString();
    }
    auto r = rigaSottoconto(id);
    if (!r)
        return QString();  // the query failed (the link has reported it): not "missing"
    if (trovata(r)) {
        if (r->testo(0, 1).trimmed() == DISAB)
            return QStringLiteral("Il conto risulta disabilitato dall'utente. Indisponibile.");
        return modo == 1 ? r->testo(0, 0) : id;
    }
    if (avvisa)
        FaMyAlert(msg(QStringLiteral("msg_contoerrato")));
    return QString();
}

QString GetSoloDescrconto(const QString &id)
{
    auto r = rigaAbilitata(id, {QStringLiteral("descr")});
    return trovata(r) ? r->testo(0, 0).trimmed() : QString();
}

bool GetContoCassaBanca(const QString &id)
{
    auto r = rigaAbilitata(id, {QStringLiteral("cassabanca")});
    return trovata(r) && r->logico(0, 0);
}

bool GetDatiSottoC(const QString &id, bool &cassabanca, bool &saldineg, double &deducirpef, QString &descr,
                   bool &gestcassa)
{
    if (valoreCifre(id.right(5)) < 1) {
        FaMyAlert(msg(QStringLiteral("msg_contoerrato")));
        return false;
    }
    auto r = rigaAbilitata(id, {QStringLiteral("cassabanca"), QStringLiteral("saldineg"), QStringLiteral("deducirpef"),
                                QStringLiteral("descr"), QStringLiteral("gestcassa")});
    if (!trovata(r))
        return false;
    cassabanca = r->logico(0, 0);
    saldineg = r->logico(0, 1);
    deducirpef = r->numero(0, 2);
    descr = r->testo(0, 3);
    gestcassa = r->logico(0, 4);
    return true;
}

bool GetCodiciConto(const QString &id, QString &classe, double &deducirpef, bool &cassabanca, bool &gestcassa,
                    bool &saldineg)
{
    auto r = rigaAbilitata(id, {QStringLiteral("classe"), QStringLiteral("deducirpef"), QStringLiteral("cassabanca"),
                                QStringLiteral("gestcassa"), QStringLiteral("saldineg")});
    if (!trovata(r))
        return false;
    classe = r->testo(0, 0);
    deducirpef = r->numero(0, 1);
    cassabanca = r->logico(0, 2);
    gestcassa = r->logico(0, 3);
    saldineg = r->logico(0, 4);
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
        if (r->testo(i, 1).leftJustified(8, u' ', true) == testo)
            return r->testo(i, 0);
    }
    return QString();
}

QString GetCodClasseCto(const QString &id)
{
    auto r = rigaAbilitata(id.left(1) + QStringLiteral("00000"), {QStringLiteral("classe")});
    return trovata(r) ? r->testo(0, 0) : QStringLiteral(" ");
}

QString GetCodClasseCompe(const QString &id, bool *cassa)
{
    auto r = rigaAbilitata(id, {QStringLiteral("classe"), QStringLiteral("gestcassa")});
    if (!trovata(r))
        return QStringLiteral(" ");
    if (cassa) {
        *cassa = r->logico(0, 1);
        bool designato = false;
        if (odatigen) {
            for (const char *campo : {"antnimp", "cnap", "ritsubita", "riteffett", "ritprevi", "altrerit"})
                designato = designato ||
                            odatigen->impostazione(QString::fromLatin1(campo)).toString().trimmed() == id.trimmed();
        }
        if (!designato)
            *cassa = false;
    }
    QString classe = r->testo(0, 0);
    if (classe == QLatin1String("A") && !GetContiAcquisto(id).isEmpty())
        classe = QStringLiteral("A1");
    return classe;
}

QString GetContiAcquisto(const QString &id)
{
    if (!odbzelnor)
        return QString();
    auto r = unaVolta(QStringLiteral("acquisto|") + id, [&] {
        return odbzelnor->eseguiquery({QStringLiteral("catbeni")}, {QStringLiteral("codcat")},
                                      QStringLiteral("acquisto = ?"), std::nullopt, {id});
    });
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
