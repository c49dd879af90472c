/*
 * Moves journal entries from one party to another and looks after the settings file of the
 * optional procedures, two independent jobs. A transfer reads both cards and the giver's headers
 * inside one transaction, then rewrites the headers one by one and commits; leaving early at any
 * point leaves the data as it was. The settings functions all reach the same INI file through
 * `fileprocedureopzionali` and read it afresh at each question, so a change counts at once. The
 * folder override is shared by the whole process.
 */
#include "registry/core/trasferimento.h"
#include "frame/core/database_link.h"
#include "frame/core/password.h"
#include "frame/core/risultato.h"
#include "frame/core/transazione.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace tavrin {

namespace {

// The receiver's data that the headers take, in the order of the headers' fields below.
const QStringList &campiDestinatario()
{
    // Must match `campitestata` position by position, since the values are bound by index: `indir`
    // goes to `indirizzo`, `naz` to `nazione`, `id_pondra` to `pondra_id`. A field added to or
    // moved in one list needs the same change in the other.
    static const QStringList c{QStringLiteral("tipoclifo"), QStringLiteral("denom"),   QStringLiteral("indir"),
                               QStringLiteral("citta"),     QStringLiteral("cap"),     QStringLiteral("prov"),
                               QStringLiteral("naz"),       QStringLiteral("codfisc"), QStringLiteral("partiva"),
                               QStringLiteral("id_pondra")};
    return c;
}
const QStringList &campitestata()
{
    static const QStringList c{QStringLiteral("tipoclifo"), QStringLiteral("denom"),   QStringLiteral("indirizzo"),
                               QStringLiteral("citta"),     QStringLiteral("cap"),     QStringLiteral("prov"),
                               QStringLiteral("nazione"),   QStringLiteral("codfisc"), QStringLiteral("partiva"),
                               QStringLiteral("pondra_id")};
    return c;
}

// The nature is part of the key because the same code may be looked up as a customer or as a
// supplier. Callers must have checked that `odbzelnor` exists.
std::unique_ptr<Risultato> scheda(int codice, int natura, const QStringList &campi)
{
    return odbzelnor->eseguiquery({QStringLiteral("anagcf")}, campi, QStringLiteral("codclifo = ? AND natclifo = ?"),
                                  std::nullopt, {codice, natura});
}

} // namespace

std::optional<QString> denominazionesoggetto(int codice, int natura)
{
    if (codice <= 0)
        return QString();
    if (!odbzelnor)
        return std::nullopt;
    const auto r = scheda(codice, natura, {QStringLiteral("denom")});
    if (!r)
        return std::nullopt;
    return r->righe() > 0 ? r->testo(0, 0) : QString();
}

RisultatoTrasferimento trasferiscipartite(const RichiestaTrasferimento &r)
{
    // The outcome starts as `Errore`, so each bare `return esito` below reports a failure.
    RisultatoTrasferimento esito;
    if (!odbzelnor)
        return esito;
    if (r.ricevente <= 0 || r.cedente <= 0 || (r.natura != 1 && r.natura != 2)) {
        esito.esito = EsitoTrasferimento::CodiceInesistente;
        return esito;
    }
    Transazione t(*odbzelnor);
    if (!t.aperta())
        return esito;
    // Both cards read again inside the transaction: a code changed or deleted since it was typed
    // never gives the entries an empty snapshot.
    const auto ricevente = scheda(r.ricevente, r.natura, campiDestinatario());
    const auto cedente = scheda(r.cedente, r.natura, {QStringLiteral("codclifo")});
    // A failed query is an error, while a query that finds no row means a code that does not
    // exist; the two tests must stay apart.
    if (!ricevente || !cedente)
        return esito;
    if (ricevente->righe() == 0 || cedente->righe() == 0) {
        esito.esito = EsitoTrasferimento::CodiceInesistente;
        return esito;
    }
    QString condizione = QStringLiteral("codcliforn = ? AND settore = ? AND substr(codpartita, 1, 1) <> 'X'");
    // The sides are numbered the other way round from the natures: customers (1) have entries of
    // side 2, suppliers (2) of side 1.
    QVariantList valori{r.cedente, r.natura == 1 ? 2 : 1};
    if (r.dal.isValid()) {
        // The start date itself is included. The condition and its value are added together to
        // keep the placeholders in step.
        condizione += QStringLiteral(" AND datareg >= ?");
        valori << r.dal;
    }
    const auto testate = odbzelnor->eseguiquery({QStringLiteral("partcapo")},
                                                {QStringLiteral("numreg"), QStringLiteral("codcliforn"),
                                                 QStringLiteral("datareg")},
                                                condizione, QStringList{QStringLiteral("numreg")}, valori);
    if (!testate)
        return esito;
    if (testate->righe() == 0) {
        esito.esito = EsitoTrasferimento::Nessuna;
        return esito;
    }
    // The placeholders run in the order receiver's code, ten registry fields, `numreg`. The values
    // must follow it: `dati` holds the first eleven and each pass of the loop adds the twelfth.
    QStringList assegna{QStringLiteral("codcliforn = ?")};
    for (const QString &c : campitestata())
        assegna << c + QStringLiteral(" = ?");
    const QString sql = QStringLiteral("UPDATE %1.partcapo SET %2 WHERE numreg = ?")
                            .arg(odbzelnor->schema(), assegna.join(QStringLiteral(", ")));
    QVariantList dati{r.ricevente};
    for (int i = 0; i < campiDestinatario().size(); ++i)
        dati << ricevente->valore(0, i);
    for (int i = 0; i < testate->righe(); ++i) {
        int righe = 0;
        // Exactly one row must change for each number; 0 or 2 would mean that the header is gone
        // or the number is not unique, and the whole transfer is given up.
        if (!odbzelnor->eseguicomando(sql, dati + QVariantList{testate->intero(i, 0)}, &righe) || righe != 1)
            return esito;  // rolled back: every header stays with the giver
    }
    // The count of entries is set only after the commit, so it never reports headers that were not
    // saved.
    if (!t.commit())
        return esito;
    esito.esito = EsitoTrasferimento::Trasferite;
    esito.partite = testate->righe();
    return esito;
}

namespace {
// Holding the folder in a function's static variable builds it at first use, whatever the order in
// which other files' globals are set up.
QString &cartellaprocedure()
{
    static QString c;
    return c;
}
} // namespace

void impostacartellaprocedure(const QString &cartella) { cartellaprocedure() = cartella; }

QString fileprocedureopzionali()
{
    const QString c = cartellaprocedure().isEmpty()
                          ? QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                          : cartellaprocedure();
    return QDir(c).filePath(QStringLiteral("procedure.ini"));
}

ProcedureOpzionali leggiprocedureopzionali()
{
    ProcedureOpzionali p;
    // Without a file there are no firms and no hash, so nothing is offered and no password
    // matches.
    if (!QFile::exists(fileprocedureopzionali()))
        return p;
    QSettings s(fileprocedureopzionali(), QSettings::IniFormat);
    // Blank items are dropped and the others trimmed: "123, ,456 " gives "123" and "456".
    for (const QString &v : s.value(QStringLiteral("procopzpiva")).toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!v.trimmed().isEmpty())
            p.partiteiva << v.trimmed();
    p.hash = s.value(QStringLiteral("procopzpw")).toString();
    return p;
}

bool scriviprocedureopzionali(const QStringList &partiteiva, const QString &password)
{
    const QString file = fileprocedureopzionali();
    QDir().mkpath(QFileInfo(file).absolutePath());
    QString hash;
    // The hash is computed before the file is opened, so if hashing fails the previous list and
    // hash remain.
    if (!password.isEmpty()) {
        hash = hashPassword(password);
        if (hash.isEmpty())
            return false;
    }
    {
        QSettings s(file, QSettings::IniFormat);
        s.setValue(QStringLiteral("procopzpiva"), partiteiva.join(QLatin1Char(',')));
        if (hash.isEmpty())
            s.remove(QStringLiteral("procopzpw"));
        else
            s.setValue(QStringLiteral("procopzpw"), hash);
        // QSettings delays its writing; the status tells of a write error only after `sync`.
        s.sync();
        if (s.status() != QSettings::NoError)
            return false;
    }
    // Only the owner reads the hash.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

bool procedureofferte(const QString &partivaditta)
{
    const QString p = partivaditta.trimmed();
    // The match is on the whole number, and a firm without one is refused before the file is read.
    return !p.isEmpty() && leggiprocedureopzionali().partiteiva.contains(p);
}

bool passwordprocedure(const QString &digitata)
{
    const QString hash = leggiprocedureopzionali().hash;
    // The empty hash is refused first, so it never reaches `verificaPassword`.
    return !hash.isEmpty() && verificaPassword(hash, digitata);
}

} // namespace tavrin
