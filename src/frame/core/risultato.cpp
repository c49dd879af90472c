/*
 * Holds a result set in memory, one typed vector per column, and shows it through a filter and an
 * order. Rows enter through carica or aggiungi and are kept by stored row number; readers ask by
 * visible position, which fisica turns into a stored row. A change to the rows, the filter or the
 * controlling index ends in invalida, which marks the visible sequence stale, and ricalcola
 * rebuilds it at the next read that needs it. The current row is also remembered as a stored row,
 * so it can be found again after a rebuild.
 */
#include "frame/core/risultato.h"

#include <QSqlQuery>

#include <algorithm>
#include <numeric>

namespace tavrin {

namespace {

// "yyyy-mm-dd" read without QDate::fromString, which is slow in a loop; anything else is the
// empty date.
QDate leggiData(QStringView s)
{
    // The fixed offsets below need ten characters. Longer text is accepted and its tail ignored,
    // so "2024-03-05 10:30" gives 5 March 2024.
    if (s.size() < 10)
        return QDate();
    const QChar *c = s.data();
    // Reads n digits starting at position da; out is written only when all of them are digits.
    auto cifre = [c](int da, int n, int &out) {
        int v = 0;
        for (int k = da; k < da + n; ++k) {
            const ushort u = c[k].unicode();
            if (u < '0' || u > '9')
                return false;
            v = v * 10 + (u - '0');
        }
        out = v;
        return true;
    };
    int a = 0, m = 0, g = 0;
    if (c[4] != u'-' || c[7] != u'-' || !cifre(0, 4, a) || !cifre(5, 2, m) || !cifre(8, 2, g))
        return QDate();
    // An impossible day such as 2024-02-30 passes the digit checks, but QDate makes it an invalid
    // date.
    return QDate(a, m, g);
}

QDate inData(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.isNull())
        return QDate();
    return leggiData(v.toString());
}

// Text counts as true only in the listed spellings, after trimming and in either letter case;
// other text, "" included, is false. Values that are neither bool nor text are true when their
// whole number is not 0.
bool inLogico(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::QString: {
        const QString s = v.toString().trimmed().toUpper();
        return s == QLatin1String("1") || s == QLatin1String("T") || s == QLatin1String("TRUE") ||
               s == QLatin1String(".T.") || s == QLatin1String("S");
    }
    default:
        return v.toLongLong() != 0;
    }
}

// Reads the values of a QSqlQuery, converted to the columns' kinds.
class LettoreQuery : public LettoreRighe {
public:
    // Keeps a reference, so the query must outlive the reader. It leaves tipoDaiValori at its
    // default, so carica never widens a column read this way.
    explicit LettoreQuery(QSqlQuery &q) : q_(q) {}
    bool prossima() override { return q_.next(); }
    QString testo(int k) override { return q_.value(k).toString(); }
    qint64 intero(int k) override { return q_.value(k).toLongLong(); }
    double numero(int k) override { return q_.value(k).toDouble(); }
    QDate data(int k) override { return inData(q_.value(k)); }
    bool logico(int k) override { return inLogico(q_.value(k)); }

private:
    QSqlQuery &q_;
};

// Three-way comparison giving -1, 0 or 1 from operator< alone, so that the sign can be turned for
// descending keys.
template <typename T> int tre(const T &a, const T &b) { return a < b ? -1 : (b < a ? 1 : 0); }

} // namespace

QDate dataDaTesto(QStringView testo) { return leggiData(testo); }

TipoColonna tipoDaDichiarato(const QString &tipoSql)
{
    QString t = tipoSql.trimmed().toUpper();
    // Only what follows the last dot names the type, so a qualified "X.INTEGER" is judged as
    // "INTEGER".
    const int punto = t.lastIndexOf(u'.');
    if (punto >= 0)
        t = t.mid(punto + 1);
    // The date names must match whole, so "DATETIME" falls through to Testo, while the kinds below
    // match on a part: "NUMERIC(10,2)" is Numero and "BIGINT" is Intero.
    if (t == QLatin1String("DATE") || t == QLatin1String("DATA"))
        return TipoColonna::Data;
    if (t.startsWith(QLatin1String("LOGICAL")) || t.startsWith(QLatin1String("LOGICO")) ||
        t.startsWith(QLatin1String("BOOL")))
        return TipoColonna::Logico;
    if (t.contains(QLatin1String("INT")))
        return TipoColonna::Intero;
    if (t.startsWith(QLatin1String("REAL")) || t.startsWith(QLatin1String("DOUBLE")) ||
        t.startsWith(QLatin1String("FLOAT")) || t.startsWith(QLatin1String("NUMERIC")) ||
        t.startsWith(QLatin1String("DECIMAL")))
        return TipoColonna::Numero;
    return TipoColonna::Testo;
}

QVariant valoreVuoto(TipoColonna tipo)
{
    switch (tipo) {
    case TipoColonna::Testo:
        return QString(QLatin1String(""));
    case TipoColonna::Intero:
        return qint64(0);
    case TipoColonna::Numero:
        return 0.0;
    case TipoColonna::Data:
        return QDate();
    case TipoColonna::Logico:
        return false;
    }
    return {};
}

QVariant convertiValore(const QVariant &v, TipoColonna tipo)
{
    // An invalid value stops here for every kind; a null one goes on only for Testo, whose case
    // below handles it.
    if (!v.isValid() || (v.isNull() && tipo != TipoColonna::Testo))
        return valoreVuoto(tipo);
    switch (tipo) {
    case TipoColonna::Testo:
        // Dates are written in the layout that leggiData reads, so a date with a four-digit year
        // survives being turned to text and back.
        if (v.metaType().id() == QMetaType::QDate)
            return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("yyyy-MM-dd")) : QString();
        return v.isNull() ? QString(QLatin1String("")) : v.toString();
    case TipoColonna::Intero:
        return v.toLongLong();
    case TipoColonna::Numero:
        return v.toDouble();
    case TipoColonna::Data:
        return inData(v);
    case TipoColonna::Logico:
        return inLogico(v);
    }
    return {};
}

// ---- RigaRisultato

QVariant RigaRisultato::valore(int colonna) const { return r_.valoreFisico(fisica_, colonna); }
// An unknown column gives an invalid QVariant, which the typed readers below turn into "", 0, the
// null date or false. They convert by QVariant's own rules, without inData or inLogico.
QVariant RigaRisultato::valore(const QString &colonna) const
{
    const int c = r_.indiceColonna(colonna);
    return c < 0 ? QVariant() : r_.valoreFisico(fisica_, c);
}
QString RigaRisultato::testo(const QString &colonna) const { return valore(colonna).toString(); }
qint64 RigaRisultato::intero(const QString &colonna) const { return valore(colonna).toLongLong(); }
double RigaRisultato::numero(const QString &colonna) const { return valore(colonna).toDouble(); }
QDate RigaRisultato::data(const QString &colonna) const { return valore(colonna).toDate(); }
bool RigaRisultato::logico(const QString &colonna) const { return valore(colonna).toBool(); }

// ---- Risultato

Risultato::Risultato(const QString &nome, const QList<ColonnaRisultato> &colonne) : nome_(nome)
{
    for (const ColonnaRisultato &c : colonne)
        aggiungiColonna(c.nome, c.tipo);
}

// Copies the stored values, the filter, the indexes and the current row; only the copy becomes
// writable, and later changes to it do not reach this result.
Risultato Risultato::copiaModificabile() const
{
    Risultato copia(*this);
    copia.modificabile_ = true;
    return copia;
}

QList<ColonnaRisultato> Risultato::colonne() const
{
    QList<ColonnaRisultato> out;
    for (const Colonna &c : colonne_)
        out.append({c.nome, c.tipo});
    return out;
}

int Risultato::indiceColonna(const QString &nome) const
{
    // The cache is keyed by the exact spelling asked for, so "Codice" and "CODICE" get an entry
    // each for the same position. Being mutable, it is written even by const readers, so one
    // result must not be read from two threads without a lock.
    const auto trovata = posizioni_.constFind(nome);
    if (trovata != posizioni_.constEnd())
        return *trovata;
    for (size_t k = 0; k < colonne_.size(); ++k)
        if (colonne_[k].nome.compare(nome, Qt::CaseInsensitive) == 0) {
            posizioni_.insert(nome, int(k));
            return int(k);
        }
    // A miss is not cached, because aggiungiColonna may add that name later.
    return -1;
}

// Only the vector that matches the column's kind is filled; the other four stay empty. That vector
// must hold one entry per stored row, which is why a column added late is padded to righeFisiche_.
int Risultato::aggiungiColonna(const QString &nome, TipoColonna tipo)
{
    Colonna c;
    c.nome = nome;
    c.tipo = tipo;
    colonne_.push_back(std::move(c));
    Colonna &nuova = colonne_.back();
    const size_t n = size_t(righeFisiche_);
    switch (tipo) {
    case TipoColonna::Testo: nuova.t.assign(n, QString()); break;
    case TipoColonna::Intero: nuova.i.assign(n, 0); break;
    case TipoColonna::Numero: nuova.n.assign(n, 0.0); break;
    case TipoColonna::Data: nuova.d.assign(n, QDate()); break;
    case TipoColonna::Logico: nuova.l.assign(n, 0); break;
    }
    return int(colonne_.size()) - 1;
}

// Takes the total number of rows, not the number to add; it sets aside capacity and leaves the
// sizes as they are.
void Risultato::riserva(size_t n)
{
    for (Colonna &c : colonne_) {
        switch (c.tipo) {
        case TipoColonna::Testo: c.t.reserve(n); break;
        case TipoColonna::Intero: c.i.reserve(n); break;
        case TipoColonna::Numero: c.n.reserve(n); break;
        case TipoColonna::Data: c.d.reserve(n); break;
        case TipoColonna::Logico: c.l.reserve(n); break;
        }
    }
}

void Risultato::caricaDaQuery(QSqlQuery &q)
{
    LettoreQuery lettore(q);
    // QSqlQuery::size() is -1 when the driver cannot tell the number of rows; carica then skips
    // the reservation and the vectors grow as they go.
    carica(lettore, q.size());
}

void Risultato::carica(LettoreRighe &lettore, qsizetype righePreviste)
{
    if (righePreviste > 0)
        riserva(size_t(righeFisiche_) + size_t(righePreviste));
    const int nc = numeroColonne();
    std::vector<char> variabile(size_t(nc), 0);
    // Asked once per column before the loop, so columns of a fixed kind cost no call to allarga on
    // each row.
    for (int k = 0; k < nc; ++k)
        variabile[size_t(k)] = lettore.tipoDaiValori(k) ? 1 : 0;
    while (lettore.prossima()) {
        for (int k = 0; k < nc; ++k) {
            if (variabile[size_t(k)]) {
                // Widening must come before the value is read and stored. At this point column k
                // still has exactly righeFisiche_ entries, since the count rises only after the
                // whole row, so convertiColonna sees just the finished rows: integers 3 and 4
                // become 3.0 and 4.0 before a 4.5 is added.
                if (const std::optional<TipoColonna> t = lettore.allarga(k, colonne_[size_t(k)].tipo))
                    convertiColonna(k, *t);
            }
            Colonna &c = colonne_[size_t(k)];
            switch (c.tipo) {
            case TipoColonna::Testo: {
                // A text equal to the one above shares its storage: the header fields of a join
                // repeat on every line of the header.
                QString t = lettore.testo(k);
                // QString is implicitly shared, so assigning the stored text drops the fresh copy
                // and keeps a single buffer for the whole run of equal values.
                if (!c.t.empty() && c.t.back() == t)
                    t = c.t.back();
                c.t.push_back(std::move(t));
                break;
            }
            case TipoColonna::Intero: c.i.push_back(lettore.intero(k)); break;
            case TipoColonna::Numero: c.n.push_back(lettore.numero(k)); break;
            case TipoColonna::Data: c.d.push_back(lettore.data(k)); break;
            case TipoColonna::Logico: c.l.push_back(lettore.logico(k) ? 1 : 0); break;
            }
        }
        ++righeFisiche_;
    }
    // The order matters: invalida makes the sequence take in the new rows, then vai(0) picks the
    // first row that is visible under the filter and index, or eof when there is none.
    invalida();
    vai(0);
}

void Risultato::convertiColonna(int colonna, TipoColonna tipo)
{
    Colonna &c = colonne_[size_t(colonna)];
    if (c.tipo == tipo)
        return;
    // The old values are taken out first, because clearing the vectors destroys the only copy.
    std::vector<QVariant> valori;
    valori.reserve(size_t(righeFisiche_));
    for (int r = 0; r < righeFisiche_; ++r)
        valori.push_back(valoreFisico(r, colonna));
    c.t.clear();
    c.i.clear();
    c.n.clear();
    c.d.clear();
    c.l.clear();
    // The kind must be set before the values are put back: impostaFisico converts to c.tipo and
    // writes into that kind's vector, which has to be at full size already.
    c.tipo = tipo;
    const int righe = righeFisiche_;
    switch (tipo) {
    case TipoColonna::Testo: c.t.resize(size_t(righe)); break;
    case TipoColonna::Intero: c.i.resize(size_t(righe)); break;
    case TipoColonna::Numero: c.n.resize(size_t(righe)); break;
    case TipoColonna::Data: c.d.resize(size_t(righe)); break;
    case TipoColonna::Logico: c.l.resize(size_t(righe)); break;
    }
    for (int r = 0; r < righe; ++r)
        impostaFisico(r, colonna, valori[size_t(r)]);
    invalida();
}

// Does no range check: callers must pass an existing stored row and column. The cast on Logico
// makes the QVariant hold a bool instead of the stored char.
QVariant Risultato::valoreFisico(int f, int colonna) const
{
    const Colonna &c = colonne_[size_t(colonna)];
    switch (c.tipo) {
    case TipoColonna::Testo: return c.t[size_t(f)];
    case TipoColonna::Intero: return c.i[size_t(f)];
    case TipoColonna::Numero: return c.n[size_t(f)];
    case TipoColonna::Data: return c.d[size_t(f)];
    case TipoColonna::Logico: return bool(c.l[size_t(f)]);
    }
    return {};
}

// Converts the value to the column's kind but checks neither range nor modificabile_ and does not
// call invalida; all three are left to the callers.
void Risultato::impostaFisico(int f, int colonna, const QVariant &valore)
{
    Colonna &c = colonne_[size_t(colonna)];
    const QVariant v = convertiValore(valore, c.tipo);
    switch (c.tipo) {
    case TipoColonna::Testo: c.t[size_t(f)] = v.toString(); break;
    case TipoColonna::Intero: c.i[size_t(f)] = v.toLongLong(); break;
    case TipoColonna::Numero: c.n[size_t(f)] = v.toDouble(); break;
    case TipoColonna::Data: c.d[size_t(f)] = v.toDate(); break;
    case TipoColonna::Logico: c.l[size_t(f)] = v.toBool() ? 1 : 0; break;
    }
}

// Every column grows by one entry together with the row count, which keeps the vectors equally
// long.
void Risultato::aggiungiVuotaFisica()
{
    for (Colonna &c : colonne_) {
        switch (c.tipo) {
        case TipoColonna::Testo: c.t.emplace_back(); break;
        case TipoColonna::Intero: c.i.push_back(0); break;
        case TipoColonna::Numero: c.n.push_back(0.0); break;
        case TipoColonna::Data: c.d.emplace_back(); break;
        case TipoColonna::Logico: c.l.push_back(0); break;
        }
    }
    ++righeFisiche_;
}

// Stored rows after f move down by one, so any stored row number held elsewhere must be corrected
// by the caller, as cancella does for the current row.
void Risultato::cancellaFisica(int f)
{
    for (Colonna &c : colonne_) {
        switch (c.tipo) {
        case TipoColonna::Testo: c.t.erase(c.t.begin() + f); break;
        case TipoColonna::Intero: c.i.erase(c.i.begin() + f); break;
        case TipoColonna::Numero: c.n.erase(c.n.begin() + f); break;
        case TipoColonna::Data: c.d.erase(c.d.begin() + f); break;
        case TipoColonna::Logico: c.l.erase(c.l.begin() + f); break;
        }
    }
    --righeFisiche_;
}

// With no filter and no index, visible position and stored row are the same number, so no sequence
// is kept and the position is set at once. Otherwise the sequence is only marked stale, so a run
// of writes costs one rebuild at the next read. Callers must set correnteFisica_ before calling.
void Risultato::invalida()
{
    identita_ = !filtro_ && tagCorrente_.isEmpty();
    sporca_ = !identita_;
    if (identita_) {
        sequenza_.clear();
        corrente_ = correnteFisica_ < 0 ? righeFisiche_ : correnteFisica_;
    }
}

// With stored values 30, 10, 20 and a filter for 20 and above, the sequence is 0, 2; an ascending
// index turns it into 2, 0. If stored row 0 is current, its position becomes 1.
void Risultato::ricalcola() const
{
    if (!sporca_)
        return;
    sequenza_.clear();
    sequenza_.reserve(size_t(righeFisiche_));
    // The filter sees the row by its stored number, which is read without the sequence that is
    // still being built here.
    for (int f = 0; f < righeFisiche_; ++f)
        if (!filtro_ || filtro_(RigaRisultato(*this, f)))
            sequenza_.push_back(f);
    if (!tagCorrente_.isEmpty()) {
        const std::vector<Chiave> chiavi = indici_.value(tagCorrente_);
        // The sequence starts in stored order and the sort is stable, so rows with equal keys stay
        // in stored order.
        std::stable_sort(sequenza_.begin(), sequenza_.end(),
                         [&](int a, int b) { return confronta(a, b, chiavi) < 0; });
    }
    sporca_ = false;
    // Position past the end unless the current stored row is found. A row hidden by the filter
    // reads as eof, but correnteFisica_ is kept, so it becomes current again once the filter lets
    // it through.
    corrente_ = int(sequenza_.size());
    if (correnteFisica_ >= 0) {
        const auto it = std::find(sequenza_.begin(), sequenza_.end(), correnteFisica_);
        if (it != sequenza_.end())
            corrente_ = int(it - sequenza_.begin());
    }
}

int Risultato::righe() const
{
    if (identita_)
        return righeFisiche_;
    ricalcola();
    return int(sequenza_.size());
}

int Risultato::rigaCorrente() const
{
    // corrente_ is worked out by ricalcola, so reading it while the sequence is stale would give
    // the old position.
    if (!identita_)
        ricalcola();
    return corrente_;
}

// Expects a position from 0 to righe() - 1; it is not checked here.
int Risultato::fisica(int riga) const
{
    if (identita_)
        return riga;
    ricalcola();
    return sequenza_[size_t(riga)];
}

QVariant Risultato::valore(int riga, int colonna) const
{
    if (riga < 0 || riga >= righe() || colonna < 0 || colonna >= numeroColonne())
        return {};
    return valoreFisico(fisica(riga), colonna);
}
QVariant Risultato::valore(int riga, const QString &colonna) const
{
    const int c = indiceColonna(colonna);
    return c < 0 ? QVariant() : valore(riga, c);
}
// This and the next four readers take the value straight from the vector when the kind matches,
// without building a QVariant; otherwise they go through valore and convert. The column index is
// used before any check, so it must be valid.
QString Risultato::testo(int riga, int colonna) const
{
    const Colonna &c = colonne_[size_t(colonna)];
    return c.tipo == TipoColonna::Testo ? c.t[size_t(fisica(riga))] : valore(riga, colonna).toString();
}
qint64 Risultato::intero(int riga, int colonna) const
{
    const Colonna &c = colonne_[size_t(colonna)];
    return c.tipo == TipoColonna::Intero ? c.i[size_t(fisica(riga))] : valore(riga, colonna).toLongLong();
}
double Risultato::numero(int riga, int colonna) const
{
    const Colonna &c = colonne_[size_t(colonna)];
    return c.tipo == TipoColonna::Numero ? c.n[size_t(fisica(riga))] : valore(riga, colonna).toDouble();
}
QDate Risultato::data(int riga, int colonna) const
{
    const Colonna &c = colonne_[size_t(colonna)];
    // A text column holding "2024-03-05" can be read as a date here, because inData parses it.
    return c.tipo == TipoColonna::Data ? c.d[size_t(fisica(riga))] : inData(valore(riga, colonna));
}
bool Risultato::logico(int riga, int colonna) const
{
    const Colonna &c = colonne_[size_t(colonna)];
    return c.tipo == TipoColonna::Logico ? bool(c.l[size_t(fisica(riga))]) : inLogico(valore(riga, colonna));
}

bool Risultato::vai(int riga)
{
    // Asking for righe() first brings the sequence up to date; a rebuild pending after this point
    // would overwrite the position set below.
    const int n = righe();
    if (riga < 0 || riga >= n) {
        corrente_ = n;
        // Both halves of the current row must say eof: with a stored row left here, the next
        // rebuild would bring the pointer back to it.
        correnteFisica_ = -1;
        return false;
    }
    corrente_ = riga;
    correnteFisica_ = fisica(riga);
    return true;
}

// At eof the next position is out of range too, so repeated calls stay at eof and keep answering
// false.
bool Risultato::successivo() { return vai(rigaCorrente() + 1); }

QVariant Risultato::valore(const QString &colonna) const
{
    const int c = indiceColonna(colonna);
    return c < 0 ? QVariant() : valore(c);
}

QVariant Risultato::valore(int colonna) const
{
    // The eof test also covers a current row that the filter hides, and it keeps the -1 of
    // correnteFisica_ from being used as an index.
    if (eof() || colonna < 0 || colonna >= numeroColonne())
        return {};
    return valoreFisico(correnteFisica_, colonna);
}

bool Risultato::aggiungi()
{
    if (!modificabile_)
        return false;
    aggiungiVuotaFisica();
    // The new row is stored last and made current by its stored number. Under an index it may
    // appear anywhere in the sequence, and a filter that rejects it leaves the result at eof.
    correnteFisica_ = righeFisiche_ - 1;
    invalida();
    return true;
}

bool Risultato::aggiungi(const QVariantList &valori)
{
    if (!aggiungi())
        return false;
    // Writes by stored row, so the values arrive even if the filter would hide the row while it is
    // still empty. Surplus values are ignored and columns without a value stay empty.
    for (int k = 0; k < std::min(int(valori.size()), numeroColonne()); ++k)
        impostaFisico(correnteFisica_, k, valori[k]);
    invalida();
    return true;
}

bool Risultato::sostituisci(const QString &colonna, const QVariant &valore)
{
    const int c = indiceColonna(colonna);
    if (c < 0 || eof())
        return false;
    return sostituisci(rigaCorrente(), c, valore);
}

bool Risultato::sostituisci(int riga, int colonna, const QVariant &valore)
{
    if (!modificabile_ || riga < 0 || riga >= righe() || colonna < 0 || colonna >= numeroColonne())
        return false;
    impostaFisico(fisica(riga), colonna, valore);
    // The written value may move the row in the index order or hide it. With keys 1, 2, 3, setting
    // the first to 9 puts it last and moves the others up, so a loop by position would skip one.
    invalida();
    return true;
}

bool Risultato::cancella()
{
    if (eof())
        return false;
    return cancella(rigaCorrente());
}

bool Risultato::cancella(int riga)
{
    if (!modificabile_ || riga < 0 || riga >= righe())
        return false;
    const int f = fisica(riga);
    // The row to make current is chosen before the deletion, while the sequence still matches the
    // stored rows. Deleting the current row picks the next visible one, or -1 for eof if it was
    // the last; deleting another row leaves the current one alone.
    int prossima = -1;
    if (correnteFisica_ == f) {
        if (riga + 1 < righe())
            prossima = fisica(riga + 1);
    } else {
        prossima = correnteFisica_;
    }
    cancellaFisica(f);
    // Rows stored after f have moved down by one: with sequence 0, 2 and the current row 0
    // deleted, the next is stored row 2, which is now 1.
    correnteFisica_ = prossima > f ? prossima - 1 : prossima;
    invalida();
    return true;
}

// Columns, filter, indexes and controlling order remain, so the result can be loaded again with
// the same layout.
void Risultato::svuota()
{
    for (Colonna &c : colonne_) {
        c.t.clear();
        c.i.clear();
        c.n.clear();
        c.d.clear();
        c.l.clear();
    }
    righeFisiche_ = 0;
    correnteFisica_ = -1;
    invalida();
}

// The filter is kept and run again at each rebuild, so whatever it captures by reference must live
// as long as it is set.
void Risultato::filtra(Filtro filtro)
{
    filtro_ = std::move(filtro);
    invalida();
}

bool Risultato::risolviChiavi(const QList<ChiaveOrdine> &chiavi, std::vector<Chiave> &out) const
{
    out.clear();
    for (const ChiaveOrdine &k : chiavi) {
        const int c = indiceColonna(k.colonna);
        if (c < 0)
            return false;
        out.push_back({c, k.discendente});
    }
    return true;
}

// The first key that differs decides, with its sign turned when descending; 0 means equal on every
// key. Text is compared with regard to letter case.
int Risultato::confronta(int a, int b, const std::vector<Chiave> &chiavi) const
{
    for (const Chiave &k : chiavi) {
        const Colonna &c = colonne_[size_t(k.colonna)];
        int r = 0;
        switch (c.tipo) {
        case TipoColonna::Testo: r = c.t[size_t(a)].compare(c.t[size_t(b)]); break;
        case TipoColonna::Intero: r = tre(c.i[size_t(a)], c.i[size_t(b)]); break;
        case TipoColonna::Numero: r = tre(c.n[size_t(a)], c.n[size_t(b)]); break;
        case TipoColonna::Data: r = tre(c.d[size_t(a)].toJulianDay(), c.d[size_t(b)].toJulianDay()); break;
        case TipoColonna::Logico: r = tre(c.l[size_t(a)], c.l[size_t(b)]); break;
        }
        if (r != 0)
            return k.discendente ? -r : r;
    }
    return 0;
}

// Compares one stored value with a sought one, first converting the latter to the column's kind,
// so a date column can be searched with "2024-03-05". The sign follows the key's direction as in
// confronta; cerca relies on the two agreeing.
int Risultato::confrontaValore(int f, const Chiave &k, const QVariant &valore) const
{
    const Colonna &c = colonne_[size_t(k.colonna)];
    const QVariant v = convertiValore(valore, c.tipo);
    int r = 0;
    switch (c.tipo) {
    case TipoColonna::Testo: r = c.t[size_t(f)].compare(v.toString()); break;
    case TipoColonna::Intero: r = tre(c.i[size_t(f)], v.toLongLong()); break;
    case TipoColonna::Numero: r = tre(c.n[size_t(f)], v.toDouble()); break;
    case TipoColonna::Data: r = tre(c.d[size_t(f)].toJulianDay(), v.toDate().toJulianDay()); break;
    case TipoColonna::Logico: r = tre(int(c.l[size_t(f)]), v.toBool() ? 1 : 0); break;
    }
    return k.discendente ? -r : r;
}

bool Risultato::ordina(const QList<ChiaveOrdine> &chiavi)
{
    std::vector<Chiave> k;
    if (!risolviChiavi(chiavi, k))
        return false;
    // ordine lists the old stored rows in their new order. Values 30, 10, 20 give 1, 2, 0, and a
    // current row 0 ends up at position 2, where 0 stands in that list.
    std::vector<int> ordine(static_cast<size_t>(righeFisiche_));
    std::iota(ordine.begin(), ordine.end(), 0);
    std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) { return confronta(a, b, k) < 0; });
    int nuovaCorrente = -1;
    for (Colonna &c : colonne_) {
        // Each old row occurs once in ordine, so moving its value out is sound; every column must
        // go through the same permutation or the rows would mix.
        auto permuta = [&ordine](auto &vettore) {
            std::remove_reference_t<decltype(vettore)> nuovo;
            nuovo.reserve(vettore.size());
            for (int f : ordine)
                nuovo.push_back(std::move(vettore[size_t(f)]));
            vettore.swap(nuovo);
        };
        switch (c.tipo) {
        case TipoColonna::Testo: permuta(c.t); break;
        case TipoColonna::Intero: permuta(c.i); break;
        case TipoColonna::Numero: permuta(c.n); break;
        case TipoColonna::Data: permuta(c.d); break;
        case TipoColonna::Logico: permuta(c.l); break;
        }
    }
    if (correnteFisica_ >= 0)
        nuovaCorrente = int(std::find(ordine.begin(), ordine.end(), correnteFisica_) - ordine.begin());
    correnteFisica_ = nuovaCorrente;
    // A controlling index stays in force after the sort, so the new stored order then shows only
    // among rows with equal keys.
    invalida();
    return true;
}

void Risultato::indicizza(const QString &tag, const QList<ChiaveOrdine> &chiavi)
{
    std::vector<Chiave> k;
    risolviChiavi(chiavi, k);
    // An index is just its list of keys, with no row positions, so writes need not maintain it;
    // ricalcola sorts by it when needed. Tags are kept in upper case, and defining one again
    // replaces it.
    indici_.insert(tag.toUpper(), k);
    tagCorrente_ = tag.toUpper();
    invalida();
}

bool Risultato::usaIndice(const QString &tag)
{
    // The empty tag passes without a lookup, since it stands for the stored order.
    if (!tag.isEmpty() && !indici_.contains(tag.toUpper()))
        return false;
    tagCorrente_ = tag.toUpper();
    invalida();
    return true;
}

bool Risultato::cerca(const QVariantList &chiave)
{
    if (tagCorrente_.isEmpty()) {
        vai(righe());
        return false;
    }
    const std::vector<Chiave> chiavi = indici_.value(tagCorrente_);
    // Fewer values than keys search on the leading keys alone, and surplus values are ignored.
    // With no values every row matches, so the first visible row is found.
    const size_t usate = std::min(size_t(chiave.size()), chiavi.size());
    // The binary search reads sequenza_ directly, so it must first be rebuilt and sorted by these
    // same keys.
    ricalcola();
    auto confrontaRiga = [&](int f) {
        for (size_t k = 0; k < usate; ++k) {
            const int r = confrontaValore(f, chiavi[k], chiave[qsizetype(k)]);
            if (r != 0)
                return r;
        }
        return 0;
    };
    // Finds the first row that does not come before the sought key. Among keys 10, 20, 20, 30,
    // seeking 20 stops at position 1, the first match; seeking 25 stops at 30, which differs, so
    // the result goes to eof.
    const auto it = std::partition_point(sequenza_.begin(), sequenza_.end(),
                                         [&](int f) { return confrontaRiga(f) < 0; });
    if (it == sequenza_.end() || confrontaRiga(*it) != 0) {
        vai(righe());
        return false;
    }
    return vai(int(it - sequenza_.begin()));
}

// Adds the visible rows without moving the current one; an unknown column gives 0, and text that
// is not a number adds 0.
double Risultato::somma(const QString &colonna, const Filtro &condizione) const
{
    const int c = indiceColonna(colonna);
    if (c < 0)
        return 0.0;
    double totale = 0.0;
    const int n = righe();
    for (int r = 0; r < n; ++r) {
        const int f = fisica(r);
        if (!condizione || condizione(RigaRisultato(*this, f)))
            totale += valoreFisico(f, c).toDouble();
    }
    return totale;
}

int Risultato::conta(const Filtro &condizione) const
{
    const int n = righe();
    if (!condizione)
        return n;
    int quante = 0;
    for (int r = 0; r < n; ++r)
        if (condizione(RigaRisultato(*this, fisica(r))))
            ++quante;
    return quante;
}

// An empty answer lets the caller tell a type of no kind from real text, a difference that
// tipoDaMeta drops.
std::optional<TipoColonna> tipoDaMetaNoto(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return TipoColonna::Intero;
    case QMetaType::Double:
    case QMetaType::Float:
        return TipoColonna::Numero;
    case QMetaType::Bool:
        return TipoColonna::Logico;
    case QMetaType::QDate:
        return TipoColonna::Data;
    case QMetaType::QString:
    case QMetaType::QDateTime:
        return TipoColonna::Testo;
    default:
        return std::nullopt;
    }
}

TipoColonna tipoDaMeta(int id) { return tipoDaMetaNoto(id).value_or(TipoColonna::Testo); }

void Risultato::visita(const std::function<void(const RigaRisultato &)> &azione, const Filtro &condizione) const
{
    // The number of rows is taken once, so azione must not add, delete or refilter rows of this
    // result while the visit runs. The row it receives refers to this result and lasts only for
    // the call.
    const int n = righe();
    for (int r = 0; r < n; ++r) {
        const RigaRisultato riga(*this, fisica(r));
        if (!condizione || condizione(riga))
            azione(riga);
    }
}

} // namespace tavrin
