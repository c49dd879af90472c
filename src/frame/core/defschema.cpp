#include "frame/core/defschema.h"
#include "frame/core/errori.h"
#include "frame/core/numeri.h"

#include <QDate>
#include <QDateTime>

#include <cmath>
#include <limits>

namespace tavrin {

namespace {

const QString FORMATO_DATA = QStringLiteral("yyyy-MM-dd");

// An empty text that binds as '' and never as NULL.
QString nonNullo(const QString &testo) { return testo.isNull() ? QStringLiteral("") : testo; }

bool uguali(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString virgolette(const QString &nome) { return QLatin1Char('"') + nome + QLatin1Char('"'); }

QDate leggiData(const QVariant &valore)
{
    switch (valore.typeId()) {
    case QMetaType::QDate:
        return valore.toDate();
    case QMetaType::QDateTime:
        return valore.toDateTime().date();
    default:
        break;
    }
    const QString testo = valore.toString().trimmed();
    if (testo.isEmpty())
        return {};
    QDate d = QDate::fromString(testo.left(10), FORMATO_DATA);
    return d;
}

int interoLimitato(double v)
{
    if (!std::isfinite(v))
        return 0;
    const double r = std::round(v);  // halves away from zero
    if (r >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (r <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

int leggiIntero(const QVariant &valore)
{
    switch (valore.typeId()) {
    case QMetaType::Bool:
        return valore.toBool() ? 1 : 0;
    case QMetaType::Double:
    case QMetaType::Float:
        return interoLimitato(valore.toDouble());
    case QMetaType::QString: {
        bool ok = false;
        const QString testo = valore.toString().trimmed();
        const qlonglong n = testo.toLongLong(&ok);
        if (ok)
            return interoLimitato(static_cast<double>(n));
        const double d = testo.toDouble(&ok);
        return ok ? interoLimitato(d) : 0;
    }
    default: {
        bool ok = false;
        const qlonglong n = valore.toLongLong(&ok);
        return ok ? interoLimitato(static_cast<double>(n)) : 0;
    }
    }
}

bool leggiLogico(const QVariant &valore)
{
    switch (valore.typeId()) {
    case QMetaType::Bool:
        return valore.toBool();
    case QMetaType::QString: {
        const QString t = valore.toString().trimmed().toUpper();
        return t == QLatin1String("1") || t == QLatin1String("T") || t == QLatin1String("TRUE")
               || t == QLatin1String(".T.") || t == QLatin1String("S");
    }
    default:
        return valore.toLongLong() != 0;
    }
}

} // namespace

// ---------------------------------------------------------------- fields

QVariant DefCampo::valoreVuoto() const
{
    switch (tipo) {
    case TipoCampo::Carattere:
    case TipoCampo::Memo:
        return QString();
    case TipoCampo::Intero:
        return 0;
    case TipoCampo::Doppio:
        return 0.0;
    case TipoCampo::Data:
        return QDate();
    case TipoCampo::Logico:
        return false;
    }
    return {};
}

QVariant DefCampo::valoreVuotoMemorizzato() const
{
    switch (tipo) {
    case TipoCampo::Carattere:
    case TipoCampo::Memo:
    case TipoCampo::Data:
        return nonNullo(QString());
    case TipoCampo::Intero:
    case TipoCampo::Logico:
        return 0;
    case TipoCampo::Doppio:
        return 0.0;
    }
    return {};
}

QString DefCampo::tipoSql(Motore motore) const
{
    const bool pg = motore == Motore::PostgreSQL;
    switch (tipo) {
    case TipoCampo::Carattere:
        return QStringLiteral("VARCHAR(%1)").arg(lunghezza);
    case TipoCampo::Intero:
    case TipoCampo::Logico:
        return QStringLiteral("INTEGER");
    case TipoCampo::Doppio:
        return pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
    case TipoCampo::Data:
        // Byte order keeps "" before every date and the dates in calendar order.
        return pg ? QStringLiteral("VARCHAR(10) COLLATE \"C\"") : QStringLiteral("VARCHAR(10)");
    case TipoCampo::Memo:
        return QStringLiteral("TEXT");
    }
    return {};
}

QString DefCampo::predefinitoSql() const
{
    switch (tipo) {
    case TipoCampo::Carattere:
    case TipoCampo::Memo:
    case TipoCampo::Data:
        return QStringLiteral("''");
    case TipoCampo::Intero:
    case TipoCampo::Logico:
        return QStringLiteral("0");
    case TipoCampo::Doppio:
        return QStringLiteral("0");
    }
    return {};
}

QString DefCampo::descrizioneTipo() const
{
    switch (tipo) {
    case TipoCampo::Carattere:
        return QStringLiteral("char(%1)").arg(lunghezza);
    case TipoCampo::Intero:
        return QStringLiteral("integer");
    case TipoCampo::Doppio:
        return QStringLiteral("double(%1)").arg(decimali);
    case TipoCampo::Data:
        return QStringLiteral("date");
    case TipoCampo::Logico:
        return QStringLiteral("logical");
    case TipoCampo::Memo:
        return QStringLiteral("memo");
    }
    return {};
}

// ---------------------------------------------------------------- tables

const DefCampo *DefTabella::campo(const QString &n) const
{
    const int i = posizioneCampo(n);
    return i < 0 ? nullptr : &campi[i];
}

int DefTabella::posizioneCampo(const QString &n) const
{
    for (int i = 0; i < campi.size(); ++i)
        if (uguali(campi[i].nome, n))
            return i;
    return -1;
}

QStringList DefTabella::nomiCampi() const
{
    QStringList nomi;
    for (const DefCampo &c : campi)
        nomi << c.nome;
    return nomi;
}

QList<DefIndice> DefTabella::indici() const
{
    QList<DefIndice> tutti;
    if (!chiavePrimaria.isEmpty())
        tutti << DefIndice{chiavePrimaria, {chiavePrimaria}, true};
    tutti << tag << univoci;
    return tutti;
}

// ---------------------------------------------------------------- registry

RegistroSchema &RegistroSchema::istanza()
{
    static RegistroSchema r;
    return r;
}

const RegistroSchema::Schema *RegistroSchema::trovaSchema(const QString &nome) const
{
    for (const Schema &s : schemi_)
        if (uguali(s.nome, nome))
            return &s;
    return nullptr;
}

void RegistroSchema::registra(const QString &schema, const DefTabella &tabella)
{
    ++versione_;
    Schema *s = const_cast<Schema *>(trovaSchema(schema));
    if (!s) {
        schemi_.append(Schema{schema.toLower(), {}});
        s = &schemi_.last();
    }
    for (DefTabella &t : s->tabelle) {
        if (uguali(t.nome, tabella.nome)) {
            t = tabella;
            return;
        }
    }
    s->tabelle.append(tabella);
}

const DefTabella *RegistroSchema::tabella(const QString &nome, const QString &schema) const
{
    QString nomeSchema = schema;
    QString nomeTabella = nome.trimmed();
    const int punto = nomeTabella.indexOf(QLatin1Char('.'));
    if (punto >= 0) {
        nomeSchema = nomeTabella.left(punto);
        nomeTabella = nomeTabella.mid(punto + 1);
    }
    const Schema *s = trovaSchema(nomeSchema);
    if (!s)
        return nullptr;
    for (const DefTabella &t : s->tabelle)
        if (uguali(t.nome, nomeTabella))
            return &t;
    return nullptr;
}

const DefCampo *RegistroSchema::campo(const QString &tab, const QString &nomeCampo, const QString &schema) const
{
    const DefTabella *t = tabella(tab, schema);
    return t ? t->campo(nomeCampo) : nullptr;
}

QList<const DefTabella *> RegistroSchema::tabelle(const QString &schema) const
{
    QList<const DefTabella *> elenco;
    if (const Schema *s = trovaSchema(schema))
        for (const DefTabella &t : s->tabelle)
            elenco << &t;
    return elenco;
}

QStringList RegistroSchema::schemi() const
{
    QStringList nomi;
    for (const Schema &s : schemi_)
        nomi << s.nome;
    return nomi;
}

// ---------------------------------------------------------------- DDL

QString nomeQualificato(const QString &schema, const QString &nome)
{
    return schema.isEmpty() ? nome : schema + QLatin1Char('.') + nome;
}

QString ddlColonna(const DefCampo &c, Motore motore)
{
    return QStringLiteral("%1 %2 NOT NULL DEFAULT %3").arg(virgolette(c.nome), c.tipoSql(motore), c.predefinitoSql());
}

QString ddlAggiungiColonna(const DefTabella &t, const DefCampo &c, Motore motore, const QString &schema)
{
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(nomeQualificato(schema, t.nome), ddlColonna(c, motore));
}

QString ddlTabella(const DefTabella &t, Motore motore, const QString &schema)
{
    QStringList colonne;
    for (const DefCampo &c : t.campi)
        colonne << ddlColonna(c, motore);
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(nomeQualificato(schema, t.nome), colonne.join(QStringLiteral(", ")));
}

QString ddlIndice(const DefTabella &t, const DefIndice &indice, Motore motore, const QString &schema)
{
    QStringList campi;
    for (const QString &c : indice.campi)
        campi << virgolette(c);
    const QString nomeIndice = t.nomeIndiceSql(indice);
    // SQLite names the index's schema and leaves the table bare; PostgreSQL puts the index in
    // the table's schema.
    const QString indiceSql = motore == Motore::SQLite ? nomeQualificato(schema, nomeIndice) : nomeIndice;
    const QString tabellaSql = motore == Motore::SQLite ? t.nome : nomeQualificato(schema, t.nome);
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(indice.univoco ? QStringLiteral("UNIQUE ") : QString(), indiceSql, tabellaSql,
             campi.join(QStringLiteral(", ")));
}

QString ddlEliminaIndice(const QString &nomeIndiceSql, Motore motore, const QString &schema)
{
    Q_UNUSED(motore);
    return QStringLiteral("DROP INDEX %1").arg(nomeQualificato(schema, nomeIndiceSql));
}

QStringList ddlCompleto(const DefTabella &t, Motore motore, const QString &schema)
{
    QStringList istruzioni{ddlTabella(t, motore, schema)};
    for (const DefIndice &i : t.indici())
        istruzioni << ddlIndice(t, i, motore, schema);
    return istruzioni;
}

// ---------------------------------------------------------------- values

QString tagliaTesto(const QString &testo, int n)
{
    QString risultato = testo;
    if (n >= 0 && risultato.size() > n) {
        // Count code points, so that a surrogate pair is never split.
        int unita = 0;
        int punti = 0;
        while (unita < risultato.size() && punti < n) {
            unita += risultato.at(unita).isHighSurrogate() && unita + 1 < risultato.size() ? 2 : 1;
            ++punti;
        }
        risultato.truncate(unita);
    }
    int fine = risultato.size();
    // Read through at(): the text stays shared with the caller's until it is really cut.
    while (fine > 0 && risultato.at(fine - 1) == QLatin1Char(' '))
        --fine;
    risultato.truncate(fine);
    return risultato;
}

QVariant normalizzaScrittura(const DefCampo &campo, const QVariant &valore)
{
    if (!valore.isValid() || valore.isNull())
        return campo.valoreVuotoMemorizzato();
    switch (campo.tipo) {
    case TipoCampo::Carattere:
        return nonNullo(tagliaTesto(valore.toString(), campo.lunghezza));
    case TipoCampo::Memo:
        return nonNullo(valore.toString());
    case TipoCampo::Intero:
        return leggiIntero(valore);
    case TipoCampo::Doppio: {
        bool ok = false;
        const double d = valore.typeId() == QMetaType::Bool ? (valore.toBool() ? 1.0 : 0.0)
                                                            : valore.toDouble(&ok);
        if (valore.typeId() != QMetaType::Bool && !ok)
            return 0.0;
        return arrotondaDecimali(d, campo.decimali);
    }
    case TipoCampo::Data: {
        const QDate d = leggiData(valore);
        return d.isValid() ? d.toString(FORMATO_DATA) : nonNullo(QString());
    }
    case TipoCampo::Logico:
        return leggiLogico(valore) ? 1 : 0;
    }
    return valore;
}

bool numeroScrivibile(const DefCampo &campo, const QVariant &valore)
{
    if (campo.tipo != TipoCampo::Doppio && campo.tipo != TipoCampo::Intero)
        return true;
    if (!valore.isValid() || valore.isNull() || valore.typeId() == QMetaType::Bool)
        return true;
    bool ok = false;
    if (valore.typeId() == QMetaType::QString) {
        const QString testo = valore.toString().trimmed();
        if (testo.isEmpty())
            return true;
        testo.toDouble(&ok);
        return ok;
    }
    valore.toDouble(&ok);
    return ok;
}

void impostaErroreNumero(const DefCampo &campo, const QVariant &valore)
{
    impostaErrore(ERR_CONTINUA, QStringLiteral("Il valore \"%1\" del campo %2 non è un numero: non registrato.")
                                    .arg(valore.toString().left(40), campo.nome));
}

QVariant normalizzaLettura(const DefCampo &campo, const QVariant &valore)
{
    if (!valore.isValid() || valore.isNull())
        return campo.valoreVuoto();
    switch (campo.tipo) {
    case TipoCampo::Carattere:
    case TipoCampo::Memo:
        return valore.toString();
    case TipoCampo::Intero:
        return leggiIntero(valore);
    case TipoCampo::Doppio:
        return valore.toDouble();
    case TipoCampo::Data:
        return leggiData(valore);
    case TipoCampo::Logico:
        return leggiLogico(valore);
    }
    return valore;
}

} // namespace tavrin
