// The link's statements: queries into result cursors, commands and views.
#include "frame/core/database_link_interno.h"


#include <QDate>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

namespace tavrin {

using namespace interno_link;

namespace {

// A new cursor name: "_" and nine letters and digits, different at every call of the run.
QString nomeUnicoCursore()
{
    static quint64 contatore = 0;
    return QLatin1Char('_') + QString::number(++contatore, 36).toUpper().rightJustified(9, u'0');
}
QVariant valoreSql(const QVariant &v) { return database_link::valoreParametro(v); }

// A statement without parameters runs as it is (PostgreSQL prepares no definitions); one with
// parameters is prepared and gets them bound in order.
bool preparaEdEsegui(QSqlQuery &q, const QString &istruzione, const QVariantList &parametri)
{
    if (parametri.isEmpty())
        return q.exec(istruzione);
    if (!q.prepare(istruzione))
        return false;
    for (const QVariant &v : parametri)
        q.addBindValue(valoreSql(v));
    return q.exec();
}

// Resets a statement when its user is done with it: a kept SQLite statement that is not reset
// would hold the database's read lock.
struct Rilascia {
    QSqlQuery &q;
    ~Rilascia() { q.finish(); }
};


// Reads an SQLite result: the first row from the query, which has already stepped to it; the
// others straight from the statement, without building a QVariant for every value.
class LettoreSQLite : public LettoreRighe {
public:
    // `daiValori`: the columns whose kind was taken from the first row's value.
    LettoreSQLite(QSqlQuery &q, sqlite3_stmt *stmt, std::vector<char> daiValori)
        : q_(q), stmt_(stmt), daiValori_(std::move(daiValori)), soloMancanti_(daiValori_.size(), 1)
    {
    }

    bool tipoDaiValori(int k) const override { return daiValori_[size_t(k)] != 0; }
    std::optional<TipoColonna> allarga(int k, TipoColonna attuale) override
    {
        // The first row gave the column its kind.
        const int tipo = daQuery_ ? (q_.value(k).isNull() ? SQLITE_NULL : SQLITE_TEXT) : sqlite3_column_type(stmt_, k);
        if (tipo == SQLITE_NULL)
            return std::nullopt;
        const bool mancanti = soloMancanti_[size_t(k)] != 0;
        soloMancanti_[size_t(k)] = 0;
        if (daQuery_)
            return std::nullopt;
        if (tipo == SQLITE_FLOAT && (attuale == TipoColonna::Intero || (mancanti && attuale == TipoColonna::Testo)))
            return TipoColonna::Numero;
        if (tipo == SQLITE_INTEGER && mancanti && attuale == TipoColonna::Testo)
            return TipoColonna::Intero;
        return std::nullopt;
    }

    bool prossima() override
    {
        if (primaRiga_) {
            primaRiga_ = false;
            return q_.next();
        }
        if (esito_ != SQLITE_ROW)
            return false;
        daQuery_ = false;
        esito_ = sqlite3_step(stmt_);
        return esito_ == SQLITE_ROW;
    }
    // Texts are decoded from the engine's own UTF-8: asking SQLite for UTF-16 makes it convert
    // every value into a buffer of its own first.
    QString testo(int k) override
    {
        if (daQuery_)
            return q_.value(k).toString();
        const char *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, k));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, k)) : QString();
    }
    qint64 intero(int k) override { return daQuery_ ? q_.value(k).toLongLong() : sqlite3_column_int64(stmt_, k); }
    double numero(int k) override { return daQuery_ ? q_.value(k).toDouble() : sqlite3_column_double(stmt_, k); }
    QDate data(int k) override
    {
        if (daQuery_)
            return convertiValore(q_.value(k), TipoColonna::Data).toDate();
        const char *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, k));
        return p ? dataDaTesto(QString::fromUtf8(p, sqlite3_column_bytes(stmt_, k))) : QDate();
    }
    bool logico(int k) override
    {
        if (daQuery_)
            return convertiValore(q_.value(k), TipoColonna::Logico).toBool();
        return sqlite3_column_int64(stmt_, k) != 0;
    }
    // The engine's error when the rows stopped before the end.
    bool fallito(QSqlError &errore) const
    {
        if (daQuery_ || esito_ == SQLITE_DONE)
            return false;
        errore = QSqlError(QStringLiteral("Lettura delle righe non riuscita"),
                           QString::fromUtf8(sqlite3_errstr(esito_)), QSqlError::StatementError,
                           QString::number(esito_));
        return true;
    }

private:
    QSqlQuery &q_;
    sqlite3_stmt *stmt_;
    bool primaRiga_ = true;
    bool daQuery_ = true;
    int esito_ = SQLITE_ROW;
    std::vector<char> daiValori_;
    std::vector<char> soloMancanti_;  // no value of the column read yet, only missing ones
};
bool nomeValido(const QString &nome)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(nome).hasMatch();
}
// CREATE, ALTER or DROP: a statement after which the tables may not be as they were.
bool cambiaLeTabelle(const QString &istruzione)
{
    const QStringView testo = QStringView(istruzione).trimmed();
    for (const char *parola : {"CREATE", "ALTER", "DROP"})
        if (testo.startsWith(QLatin1String(parola), Qt::CaseInsensitive))
            return true;
    return false;
}
} // namespace

QSqlQuery &database_link::eseguiIstruzione(std::optional<QSqlQuery> &locale, const QString &istruzione,
                                           const QVariantList &parametri, bool &eseguita, ColonneNote **note)
{
    if (note)
        *note = nullptr;
    // The statement of this run only, made when no kept one serves.
    const auto nuova = [&]() -> QSqlQuery & {
        locale.emplace(connessioneSql());
        locale->setForwardOnly(true);
        locale->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        return *locale;
    };
    if (parametri.isEmpty() || motore() != Motore::SQLite) {
        // A statement that changes the tables lets the kept ones go first: the driver keeps the
        // columns of a statement as first prepared and cannot take a table that has changed.
        if (motore() == Motore::SQLite && cambiaLeTabelle(istruzione))
            preparate_.clear();
        eseguita = preparaEdEsegui(nuova(), istruzione, parametri);
        return *locale;
    }
    auto it = preparate_.find(istruzione);
    if (it == preparate_.end()) {
        // Statements built from varying texts would grow the store without end.
        if (preparate_.size() >= 256)
            preparate_.clear();
        QSqlQuery &q = nuova();
        if (!q.prepare(istruzione)) {
            eseguita = false;
            return q;
        }
        it = preparate_.emplace(istruzione, Preparata{std::make_unique<QSqlQuery>(std::move(q)), nullptr}).first;
    }
    QSqlQuery &q = *it->second.query;
    for (int i = 0; i < parametri.size(); ++i)
        q.bindValue(i, valoreSql(parametri.at(i)));
    eseguita = q.exec();
    if (eseguita) {
        if (note) {
            if (!it->second.colonne)
                it->second.colonne = std::make_unique<ColonneNote>();
            *note = it->second.colonne.get();
        }
        return q;
    }
    // Prepared again at its next run; the caller reads the error from `locale`.
    locale.emplace(std::move(q));
    preparate_.erase(it);
    return *locale;
}
// ---- queries

QString database_link::creaquery(const QStringList &tabelle, const QStringList &campi, const QString &condizione,
                                 const std::optional<QStringList> &ordinamento) const
{
    const QString prefisso = schema() + QLatin1Char('.');
    QStringList qualificate;
    qualificate.reserve(tabelle.size());
    for (const QString &t : tabelle)
        qualificate << prefisso + t;
    QString testo = QStringLiteral("SELECT ") + campi.join(QLatin1String(", ")) + QStringLiteral(" FROM ") +
                    qualificate.join(QLatin1String(", "));
    if (!condizione.isEmpty())
        testo += QStringLiteral(" WHERE ") + condizione;
    if (ordinamento)
        testo += QStringLiteral(" ORDER BY ") + ordinamento->join(QLatin1String(", "));
    return testo;
}

std::unique_ptr<Risultato> database_link::eseguiquery(const QStringList &tabelle, const QStringList &campi,
                                                      const QString &condizione,
                                                      const std::optional<QStringList> &ordinamento,
                                                      const QVariantList &parametri)
{
    return esegui(creaquery(tabelle, campi, condizione, ordinamento), nomeUnicoCursore(), parametri);
}

std::unique_ptr<Risultato> database_link::eseguiquery2(const QString &istruzione, QString &nomecursore,
                                                       const QVariantList &parametri)
{
    if (nomecursore.isEmpty())
        nomecursore = nomeUnicoCursore();
    return esegui(istruzione, nomecursore, parametri);
}

std::unique_ptr<Risultato> database_link::eseguiquery2(const QString &istruzione, const QVariantList &parametri)
{
    QString nome;
    return eseguiquery2(istruzione, nome, parametri);
}

Risultato &database_link::rendiquerymodificabile(Risultato &risultato) const
{
    risultato.impostaModificabile(true);
    return risultato;
}

std::unique_ptr<Risultato> database_link::esegui(const QString &istruzione, const QString &nome,
                                                 const QVariantList &parametri)
{
    lasterror_ = 0;
    if (rifiutaSeFallita() || !aperto())
        return nullptr;
    std::unique_ptr<Risultato> risultato;
    QList<QPair<int, QPair<quint32, int>>> daCercare;
    const bool ok = eseguiPasso(QStringLiteral("eseguiquery"), [&](QSqlError &errore) {
        risultato.reset();
        daCercare.clear();
        std::optional<QSqlQuery> locale;
        bool eseguita = false;
        ColonneNote *note = nullptr;
        QSqlQuery &q = eseguiIstruzione(locale, istruzione, parametri, eseguita, &note);
        const Rilascia rilascia{q};
        if (!eseguita) {
            errore = q.lastError();
            return false;
        }
        QList<ColonnaRisultato> colonne;
        sqlite3_stmt *stmt = nullptr;
        std::vector<char> daiValori;
        if (motore() == Motore::SQLite) {
            stmt = puntatoreDa<sqlite3_stmt>(q.result()->handle(), "sqlite3_stmt*");
            if (!colonneNote(q, stmt, note, colonne, daiValori)) {
                const QSqlRecord rec = q.record();
                colonne.reserve(rec.count());
                daiValori.assign(size_t(rec.count()), 0);
                for (int i = 0; i < rec.count(); ++i) {
                    bool dalValore = false;
                    colonne.append({rec.fieldName(i), tipoSQLite(stmt, i, rec.field(i).metaType().id(), &dalValore)});
                    daiValori[size_t(i)] = dalValore ? 1 : 0;
                }
                annotaColonne(q, stmt, note, colonne, daiValori);
            }
        } else {
            tipiPostgreSQL(q, colonne, daCercare);
        }
        risultato = std::make_unique<Risultato>(nome, colonne);
        bool fallito = false;
        if (stmt) {
            LettoreSQLite lettore(q, stmt, std::move(daiValori));
            risultato->carica(lettore);
            fallito = lettore.fallito(errore);
        } else {
            risultato->caricaDaQuery(q);
        }
        if (!fallito && q.lastError().isValid()) {
            errore = q.lastError();
            fallito = true;
        }
        if (fallito)
            risultato.reset();
        return !fallito;
    }, QString(), [&] { return tabelleDi(istruzione); });
    if (!ok)
        return nullptr;
    if (!daCercare.isEmpty())
        completaTipiPostgreSQL(*risultato, daCercare);
    return risultato;
}
bool database_link::eseguicomando(const QString &istruzione, const QVariantList &parametri, int *righe)
{
    lasterror_ = 0;
    if (rifiutaSeFallita() || !aperto())
        return false;
    if (clientserver_ && !riapriSeCaduta())
        return false;
    QSqlError errore;
    const bool ok = protetto(
        [&](QSqlError &e) {
            std::optional<QSqlQuery> locale;
            bool eseguita = false;
            QSqlQuery &q = eseguiIstruzione(locale, istruzione, parametri, eseguita);
            const Rilascia rilascia{q};
            if (eseguita) {
                if (righe)
                    *righe = q.numRowsAffected();
                return true;
            }
            e = q.lastError();
            return false;
        },
        errore);
    if (!ok && segnalaCaduta())
        return false;
    if (!ok) {
        ErroreMotore e = mappaErrore(errore);
        e.operazione = QStringLiteral("eseguicomando");
        const QString tabelle = tabelleDi(istruzione);
        if (!tabelle.isEmpty())
            e.oggetto = tabelle;
        registraErrore(e);
        verificaTransazione(e);
    }
    return ok;
}

bool database_link::creaview(const QString &nome, const QStringList &tabelle, const QStringList &campi,
                             const QString &condizione, const std::optional<QStringList> &ordinamento)
{
    lasterror_ = 0;
    if (rifiutaSeFallita() || !aperto() || !nomeValido(nome) || condizione.contains(u'?'))
        return false;
    const QString vista = schema() + QLatin1Char('.') + nome;
    const QString testo = creaquery(tabelle, campi, condizione, ordinamento);
    return eseguiPasso(QStringLiteral("creaview"), [&](QSqlError &e) {
        return sql(QStringLiteral("DROP VIEW IF EXISTS ") + vista, e) &&
               sql(QStringLiteral("CREATE VIEW ") + vista + QStringLiteral(" AS ") + testo, e);
    }, QString(), [&] { return vista; });
}
} // namespace tavrin
