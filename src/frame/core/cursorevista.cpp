/*
 * Buffers the rows of a view: reads them with a SELECT built from its definition, lets callers
 * change, add and mark rows, then writes the differences back inside a savepoint. A row holds its
 * values as read beside the current ones, and comparing them decides what is written. Written rows
 * stay pending until the link reports how the transaction ended: a commit makes the written values
 * the new baseline and removes deleted rows, a rollback leaves the edits ready to be saved again.
 * The columns must be known, from leggiStruttura or requery, before rows are added.
 */
#include "frame/core/cursorevista.h"
#include "frame/core/cursoriaperti.h"
#include "frame/core/errori.h"
#include "frame/core/database_link.h"
#include "frame/core/numeri.h"
#include "frame/core/risultato.h"
#include "frame/core/transazione.h"

#include <QDate>
#include <QSqlField>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>

namespace tavrin {

namespace {

const QString prefisso = QStringLiteral("czelnor.");
const QString savepoint = QStringLiteral("sc_scrittura");

// Row ids start at 1 and are unique across the cursors of the process. chiusura finds rows by
// them, since positions shift when rows are removed.
quint64 nuovoUid()
{
    static std::atomic<quint64> ultimo{0};
    return ++ultimo;
}

// How the buffer holds a value of a column without a definition, by the one mapping of value
// types to column kinds: whole numbers and logicals as integers, numbers with decimals as
// doubles, dates and texts as text ("yyyy-mm-dd" for a date); a type of no kind stays as given.
enum class Genere { Intero, Numero, Testo, Altro };

Genere genere(const QMetaType &t)
{
    const std::optional<TipoColonna> tipo = tipoDaMetaNoto(t.id());
    if (!tipo)
        return Genere::Altro;
    switch (*tipo) {
    case TipoColonna::Intero:
    case TipoColonna::Logico:
        return Genere::Intero;
    case TipoColonna::Numero:
        return Genere::Numero;
    case TipoColonna::Data:
    case TipoColonna::Testo:
        return Genere::Testo;
    }
    return Genere::Altro;
}

} // namespace

// Builds the text digit by digit. An invalid date gives an empty string that is not null, the form
// an empty date is written in.
QString testoData(const QDate &d)
{
    if (!d.isValid())
        return QStringLiteral("");
    int a = 0, m = 0, g = 0;
    d.getDate(&a, &m, &g);
    QString t(10, u'-');
    QChar *c = t.data();
    // Fills the year from its last digit backwards: 2024 puts 4 at position 3, then 2, 0 and 2.
    // The dashes at 4 and 7 remain from the initial fill.
    for (int i = 3; i >= 0; --i, a /= 10)
        c[i] = QChar(u'0' + a % 10);
    c[5] = QChar(u'0' + m / 10);
    c[6] = QChar(u'0' + m % 10);
    c[8] = QChar(u'0' + g / 10);
    c[9] = QChar(u'0' + g % 10);
    return t;
}

namespace {

// Reads "yyyy-mm-dd" ("" is the empty date); false for any other text.
bool leggiTestoData(const QString &s, QDate &d)
{
    if (s.isEmpty()) {
        d = QDate();
        return true;
    }
    if (s.size() != 10 || s[4] != u'-' || s[7] != u'-')
        return false;
    int v[3] = {0, 0, 0};
    // Start and length of year, month and day in the text: "2024-03-07" is read as four digits
    // from 0, two from 5 and two from 8.
    const int da[3] = {0, 5, 8}, n[3] = {4, 2, 2};
    for (int k = 0; k < 3; ++k)
        for (int i = da[k]; i < da[k] + n[k]; ++i) {
            const char16_t u = s[i].unicode();
            if (u < u'0' || u > u'9')
                return false;
            v[k] = v[k] * 10 + (u - u'0');
        }
    d = QDate(v[0], v[1], v[2]);
    // Digits in the right places are not enough: "2024-02-30" gets this far and is refused here,
    // with `d` left invalid.
    return d.isValid();
}

QString testoDi(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("yyyy-MM-dd")) : QString();
    return v.toString();
}

// PostgreSQL ends a transaction at its first failed statement: a read inside one runs under a
// savepoint, so that its failure (a table held by another workstation) undoes only itself and
// the read can be repeated.
template <typename Passo> bool sottoSavepoint(database_link &link, Passo &&passo)
{
    // Without a server or an open transaction there is nothing to protect, so the read runs
    // directly.
    if (!link.clientserver() || !link.transazioneAperta())
        return passo();
    Savepoint sp(link, QStringLiteral("sc_lettura"), QStringLiteral("requery"));
    if (!sp.aperto())
        return false;
    // The savepoint must also be released for the read to count: if the release fails the result
    // is false, although the step itself succeeded.
    if (passo())
        return sp.rilascia();
    sp.annulla();
    return false;
}

} // namespace

// Records the failure in the link with the operation that met it, and returns its number so that
// the caller can tell a busy archive from other errors. An empty table name leaves the object that
// the link worked out from the error.
int registraErroreSql(database_link &link, const QSqlError &errore, const QString &operazione, const QString &tabella)
{
    ErroreMotore e = link.mappaErrore(errore);
    e.operazione = operazione;
    if (!tabella.isEmpty())
        e.oggetto = tabella;
    link.registraErroreEsterno(e);
    return e.numero;
}

CursoreVista::CursoreVista(const DefVista &vista, const QString &nome)
    : vista_(vista), nome_(nome.isEmpty() ? vista.nome.toLower() : nome), dati_(std::make_shared<Dati>())
{
    registraCursoreAperto(this);
}

CursoreVista::~CursoreVista()
{
    // Taken off the list before the rest is torn down, so that nobody going through the open
    // cursors meets one half closed.
    rimuoviCursoreAperto(this);
    chiudi();
}

// The cursor comes back without columns or rows: requery or leggiStruttura must follow. An unknown
// view gives a null pointer.
std::unique_ptr<CursoreVista> CursoreVista::apri(const QString &nomeVista, const QString &nome)
{
    const DefVista *d = trovaVista(nomeVista);
    if (!d)
        return nullptr;
    return std::make_unique<CursoreVista>(*d, nome);
}

void CursoreVista::chiudi()
{
    preparate_.clear();
    connessionePreparate_.clear();
    // A new buffer replaces the old one instead of emptying it. Callbacks of pending saves hold a
    // weak reference to the old buffer, and this is how they learn that their rows are gone.
    dati_ = std::make_shared<Dati>();
    corrente_ = 0;
    aperto_ = false;
}

QString CursoreVista::testoQuery() const { return testoSelect(false); }

// For a view with an account field "conto" the text starts "SELECT t.*, p.descr FROM", with pconti
// joined on p.id = t.conto. The description must stay last, because impostaColonne recognises it
// by position. Being an inner join, it leaves out rows whose account is not in the chart.
QString CursoreVista::testoSelect(bool soloStruttura) const
{
    QString sql = QStringLiteral("SELECT t.*");
    const bool join = !vista_.campoContoDescr.isEmpty();
    if (join)
        sql += QStringLiteral(", p.descr");
    sql += QStringLiteral(" FROM ") + prefisso + vista_.tabella + QStringLiteral(" t");
    if (join)
        sql += QStringLiteral(" JOIN ") + prefisso + QStringLiteral("pconti p ON p.id = t.") + vista_.campoContoDescr;
    // A condition that is false for all rows returns the columns alone. The view's own condition
    // is left out, so no parameters need binding.
    if (soloStruttura)
        return sql + QStringLiteral(" WHERE 0 = 1");
    if (!vista_.condizione.isEmpty())
        sql += QStringLiteral(" WHERE ") + vista_.condizione;
    if (!vista_.ordine.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + vista_.ordine;
    return sql;
}

// The values follow the order of the view's parameters, which must match the order of the
// placeholders in its condition, as they are bound by position.
QVariantList CursoreVista::valoriParametri() const
{
    QVariantList v;
    for (const QString &p : vista_.parametri)
        v.append(valoreGlobals(p));
    return v;
}

// Rebuilds the column list from what the query returned and marks, from the view's definition,
// which columns identify a row, which are compared to detect other people's changes and which may
// be updated.
bool CursoreVista::impostaColonne(const QSqlRecord &record)
{
    std::vector<Colonna> colonne;
    QHash<QString, int> perNome;
    const bool join = !vista_.campoContoDescr.isEmpty();
    const int n = record.count();
    for (int i = 0; i < n; ++i) {
        Colonna c;
        c.nome = record.fieldName(i).toLower();
        // Some drivers may return a qualified name; what follows the last dot is kept, so
        // "t.conto" becomes "conto".
        const int punto = c.nome.lastIndexOf(u'.');
        if (punto >= 0)
            c.nome = c.nome.mid(punto + 1);
        c.tipo = record.field(i).metaType();
        // The joined description is the last column and belongs to pconti. With this flag false it
        // is never a key, compared, updated or inserted.
        c.tabella = !(join && i == n - 1);
        const DefCampo *def = RegistroSchema::istanza().campo(c.tabella ? vista_.tabella : QStringLiteral("pconti"), c.nome);
        if (def) {
            c.haDefinizione = true;
            c.campo = *def;
        }
        c.chiave = c.tabella && (vista_.tuttiChiave() || vista_.chiavi.contains(c.nome, Qt::CaseInsensitive));
        c.confronto = c.tabella && vista_.confronto.contains(c.nome, Qt::CaseInsensitive);
        c.aggiornabile = c.tabella && !vista_.nonAggiornabili.contains(c.nome, Qt::CaseInsensitive);
        // When a name occurs twice, the later column is the one found by name.
        perNome.insert(c.nome, i);
        colonne.push_back(c);
    }
    colonne_ = std::move(colonne);
    perNome_ = std::move(perNome);
    // The INSERT text and the empty row both derive from the columns. Left over from an earlier
    // set, they would no longer match the number or order of the values.
    testoInsert_.clear();
    vuoti_.clear();
    return true;
}

// On a busy archive whose wait ran out, outside a transaction, msg_archoccupato asks whether to
// try again.
bool CursoreVista::leggiStruttura(database_link &link)
{
    for (;;) {
        if (link.rifiutaSeFallita())
            return false;
        // Set inside the lambda and read after it, because the loop needs the error number to
        // decide whether asking the user makes sense.
        int errore = ERR_NESSUNO;
        const bool letta = sottoSavepoint(link, [&] {
            QSqlQuery q(link.connessioneSql());
            if (!q.exec(testoSelect(true))) {
                errore = registraErroreSql(link, q.lastError(), QStringLiteral("leggistruttura"), prefisso + vista_.tabella);
                return false;
            }
            impostaColonne(q.record());
            aperto_ = true;
            return true;
        });
        if (letta)
            return true;
        link.verificaDopoErrore();
        // The engine's wait on a busy archive ran out (another workstation writing for long):
        // outside a transaction the user is asked whether to wait again, as for every other read.
        if (!erroreOccupato(errore) || !link.riprovaSeOccupato())
            return false;
    }
}

// Replaces the buffer with a fresh read, and unsaved edits go with the old one. If preparing or
// executing the query fails, the columns and rows held so far are untouched.
bool CursoreVista::requery(database_link &link)
{
    if (link.rifiutaSeFallita())
        return false;
    if (sottoSavepoint(link, [&] { return leggi(link); }))
        return true;
    link.verificaDopoErrore();
    return false;
}

bool CursoreVista::leggi(database_link &link)
{
    QSqlQuery q(link.connessioneSql());
    // The rows are visited once from first to last, so the driver need not keep them for moving
    // back.
    q.setForwardOnly(true);
    const QString tabella = prefisso + vista_.tabella;
    if (!q.prepare(testoQuery())) {
        registraErroreSql(link, q.lastError(), QStringLiteral("requery"), tabella);
        return false;
    }
    for (const QVariant &v : valoriParametri())
        q.addBindValue(database_link::valoreParametro(v));
    if (!q.exec()) {
        registraErroreSql(link, q.lastError(), QStringLiteral("requery"), tabella);
        return false;
    }
    // The columns must be set before the rows are read, since adatta converts each value by its
    // column.
    impostaColonne(q.record());
    auto dati = std::make_shared<Dati>();
    const int n = numeroColonne();
    while (q.next()) {
        Riga r;
        r.uid = nuovoUid();
        r.originale.reserve(n);
        for (int i = 0; i < n; ++i)
            r.originale.append(adatta(i, q.value(i)));
        // The two lists share their storage until a field is set, so an unmodified row does not
        // hold its values twice.
        r.corrente = r.originale;
        dati->righe.push_back(std::move(r));
    }
    dati_ = std::move(dati);
    // On an empty result 0 equals the number of rows, which is the same "past the end" position
    // that vai sets.
    corrente_ = 0;
    aperto_ = true;
    return true;
}

int CursoreVista::indiceColonna(const QString &nome) const
{
    const auto it = perNome_.constFind(nome);
    // The name is tried as given first, which spares the conversion when it is already lower case
    // as the keys are; an unknown name gives -1.
    return it != perNome_.cend() ? *it : perNome_.value(nome.toLower(), -1);
}

int CursoreVista::righe() const { return int(dati_->righe.size()); }

bool CursoreVista::vai(int riga)
{
    if (riga < 0 || riga >= righe()) {
        // A failed move does not keep the old position: the current row goes past the end.
        corrente_ = righe();
        return false;
    }
    corrente_ = riga;
    return true;
}

QVariant CursoreVista::vuoto(int colonna) const
{
    const Colonna &c = colonne_[size_t(colonna)];
    if (c.haDefinizione)
        return c.campo.valoreVuoto();
    switch (genere(colonne_[size_t(colonna)].tipo)) {
    case Genere::Intero:
        return QVariant(qlonglong(0));
    case Genere::Numero:
        return QVariant(0.0);
    default:
        return QVariant(QStringLiteral(""));
    }
}

QVariant CursoreVista::daScrivere(int colonna, const QVariant &valore) const
{
    // The buffer holds every value already normalised (adatta): only the stored form of dates
    // and logicals differs from it.
    const Colonna &c = colonne_[size_t(colonna)];
    if (!c.haDefinizione)
        return valore;
    switch (c.campo.tipo) {
    case TipoCampo::Data:
        // A real date is written as text such as "2024-03-07", and an invalid one as an empty
        // text. Anything else goes through the general normalisation.
        return valore.typeId() == QMetaType::QDate ? QVariant(testoData(valore.toDate()))
                                                   : normalizzaScrittura(c.campo, valore);
    case TipoCampo::Carattere:
    case TipoCampo::Memo:
        if (valore.typeId() == QMetaType::QString && !valore.toString().isNull())
            return database_link::testoScrivibile(valore.toString());
        return normalizzaScrittura(c.campo, valore);
    case TipoCampo::Intero:
    case TipoCampo::Doppio:
        return valore;
    case TipoCampo::Logico:
        return normalizzaScrittura(c.campo, valore);
    }
    return valore;
}

// Brings a value to the one form the buffer uses for its column. Reads and imposta both pass
// through here, which is what makes comparing current and original values reliable.
QVariant CursoreVista::adatta(int colonna, const QVariant &valore) const
{
    // Values are kept as a read gives them, so that setting a field to what it holds (or to a
    // text that differs only by trailing blanks) changes nothing.
    const Colonna &c = colonne_[size_t(colonna)];
    if (c.haDefinizione) {
        // The common cases without a round trip through text.
        if (c.campo.tipo == TipoCampo::Data) {
            if (valore.typeId() == QMetaType::QDate)
                return valore.toDate().isValid() ? valore : QVariant(QDate());
            if (valore.typeId() == QMetaType::QString) {
                QDate d;
                // A text that is not a date in this form is not refused here: it falls through to
                // the general normalisation below.
                if (leggiTestoData(valore.toString(), d))
                    return d;
            }
        } else if (c.campo.tipo == TipoCampo::Carattere && valore.typeId() == QMetaType::QString) {
            // Cut to the field's length now, so that the buffer does not show characters the table
            // would not hold.
            const QString t = tagliaTesto(valore.toString(), c.campo.lunghezza);
            return t.isNull() ? QStringLiteral("") : t;
        } else if (c.campo.tipo == TipoCampo::Intero && valore.typeId() == QMetaType::Int) {
            return valore;
        } else if (c.campo.tipo == TipoCampo::Doppio && valore.typeId() == QMetaType::Double) {
            // Rounded to the field's decimals, as the write would store it.
            return QVariant(arrotondaDecimali(valore.toDouble(), c.campo.decimali));
        }
        // Going through the written form and back gives what a later read would return for this
        // value.
        return normalizzaLettura(c.campo, normalizzaScrittura(c.campo, valore));
    }
    // A null in a column without a definition becomes the column's empty value. Null texts are
    // left to the text case below, which makes them an empty string.
    if (valore.isNull() && valore.metaType().id() != QMetaType::QString)
        return vuoto(colonna);
    switch (genere(colonne_[size_t(colonna)].tipo)) {
    case Genere::Intero:
        // Decimals are rounded, not cut: 2.6 becomes 3.
        if (valore.metaType().id() == QMetaType::Double)
            return QVariant(qlonglong(qRound64(valore.toDouble())));
        return QVariant(valore.toLongLong());
    case Genere::Numero:
        return QVariant(valore.toDouble());
    case Genere::Testo: {
        const QString s = testoDi(valore);
        return QVariant(s.isNull() ? QStringLiteral("") : s);
    }
    case Genere::Altro:
        break;
    }
    // A column whose type the engine does not declare (SQLite expressions): numbers stay
    // numbers, everything else is text.
    switch (genere(valore.metaType())) {
    case Genere::Intero:
        return QVariant(valore.toLongLong());
    case Genere::Numero:
        return QVariant(valore.toDouble());
    default:
        return QVariant(testoDi(valore));
    }
}

QVariant CursoreVista::valore(int riga, int colonna) const
{
    // Out-of-range positions give an invalid QVariant. Access by name relies on this too, since an
    // unknown name arrives as column -1.
    if (riga < 0 || riga >= righe() || colonna < 0 || colonna >= numeroColonne())
        return QVariant();
    return dati_->righe[size_t(riga)].corrente.at(colonna);
}

QVariant CursoreVista::valore(int riga, const QString &colonna) const
{
    return valore(riga, indiceColonna(colonna));
}

QVariant CursoreVista::originale(int riga, const QString &colonna) const
{
    const int c = indiceColonna(colonna);
    if (riga < 0 || riga >= righe() || c < 0)
        return QVariant();
    return dati_->righe[size_t(riga)].originale.at(c);
}

// Puts a value in the buffer alone; nothing reaches the table before scrivi. False when the row or
// column does not exist or a number field is given a text that is not a number.
bool CursoreVista::imposta(int riga, const QString &colonna, const QVariant &v)
{
    const int c = indiceColonna(colonna);
    if (riga < 0 || riga >= righe() || c < 0)
        return false;
    // A number field never takes a text that is not a number as 0: the value stays as it was.
    // A value that is a number already needs no look.
    const bool numero = v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Double;
    if (!numero && colonne_[size_t(c)].haDefinizione && !numeroScrivibile(colonne_[size_t(c)].campo, v)) {
        impostaErroreNumero(colonne_[size_t(c)].campo, v);
        return false;
    }
    Riga &r = dati_->righe[size_t(riga)];
    r.corrente[c] = adatta(c, v);
    // In a new row the act of setting counts, not the value: putting 0 in a number that is already
    // 0 makes the row modified. In a row that was read, setting a field back to its original value
    // makes it unchanged again.
    if (r.nuova)
        r.editato[size_t(c)] = 1;
    return true;
}

int CursoreVista::aggiungi()
{
    // The empty row is built once for a set of columns and reused; impostaColonne clears it when
    // the columns are read again.
    if (vuoti_.size() != numeroColonne()) {
        vuoti_.clear();
        vuoti_.reserve(numeroColonne());
        for (int i = 0; i < numeroColonne(); ++i)
            vuoti_.append(vuoto(i));
    }
    Riga r;
    r.uid = nuovoUid();
    r.nuova = true;
    // Every new row starts from the same empty values, shared until a field is set.
    r.originale = vuoti_;
    r.corrente = vuoti_;
    r.editato.assign(size_t(numeroColonne()), 0);
    dati_->righe.push_back(std::move(r));
    corrente_ = righe() - 1;
    return corrente_;
}

bool CursoreVista::cancella(int riga)
{
    if (riga < 0 || riga >= righe())
        return false;
    // The row is just marked: it keeps its place and index until the deletion is committed, and
    // ripristina can take the mark back.
    dati_->righe[size_t(riga)].cancellata = true;
    return true;
}

void CursoreVista::ripristina(int riga)
{
    if (riga < 0 || riga >= righe())
        return;
    auto &righe = dati_->righe;
    Riga &r = righe[size_t(riga)];
    // A new row that was not written simply leaves the buffer. One that is pending must stay,
    // because the transaction may still commit it and chiusura has to find it; it goes back to its
    // empty values instead.
    if (r.nuova && !r.inAttesa) {
        righe.erase(righe.begin() + riga);
        // Keeps the current position on the same row when an earlier one is removed. If the
        // current row is the one removed, the position now shows the row after it.
        if (corrente_ > riga)
            --corrente_;
        return;
    }
    r.corrente = r.originale;
    r.cancellata = false;
    std::fill(r.editato.begin(), r.editato.end(), 0);
}

void CursoreVista::ripristinaTutto()
{
    // Goes backwards because ripristina can erase rows: the indices still to be visited are then
    // not shifted.
    for (int i = righe() - 1; i >= 0; --i)
        ripristina(i);
    if (corrente_ > righe())
        corrente_ = righe();
}

// The index must be valid: unlike its callers here, this method does not check it. The deletion
// mark comes first, so a new row that was deleted counts as deleted.
StatoRiga CursoreVista::stato(int riga) const
{
    const Riga &r = dati_->righe[size_t(riga)];
    if (r.cancellata)
        return StatoRiga::Cancellata;
    if (r.nuova) {
        for (char e : r.editato)
            if (e)
                return StatoRiga::NuovaModificata;
        return StatoRiga::NuovaVuota;
    }
    return r.corrente == r.originale ? StatoRiga::Invariata : StatoRiga::Modificata;
}

bool CursoreVista::nuovaEVuota(int riga) const
{
    return riga >= 0 && riga < righe() && stato(riga) == StatoRiga::NuovaVuota;
}

// New rows in which no field was set do not count as a change, so a blank line added to a grid
// does not by itself make the cursor look modified.
bool CursoreVista::cambiata(int riga) const
{
    if (riga < 0 || riga >= righe())
        return false;
    const StatoRiga s = stato(riga);
    return s != StatoRiga::Invariata && s != StatoRiga::NuovaVuota;
}

bool CursoreVista::campoCambiato(int riga, const QString &colonna) const
{
    const int c = indiceColonna(colonna);
    if (riga < 0 || riga >= righe() || c < 0)
        return false;
    const Riga &r = dati_->righe[size_t(riga)];
    // New rows have nothing meaningful to compare with, so their per-field marks answer; other
    // rows compare the two values.
    return r.nuova ? r.editato[size_t(c)] != 0 : r.corrente.at(c) != r.originale.at(c);
}

bool CursoreVista::qualcosaCambiato() const
{
    for (int i = 0; i < righe(); ++i)
        if (cambiata(i))
            return true;
    return false;
}

// Returns the statement for this text, prepared once and reused for later rows. The cache owns it,
// so the pointer holds until the cache is cleared, which chiudi does, as does a change of
// connection.
QSqlQuery *CursoreVista::preparata(database_link &link, const QSqlDatabase &db, const QString &sql, int &errore)
{
    if (connessionePreparate_ != db.connectionName()) {
        preparate_.clear();
        connessionePreparate_ = db.connectionName();
    }
    std::shared_ptr<QSqlQuery> &q = preparate_[sql];
    if (!q) {
        q = std::make_shared<QSqlQuery>(db);
        if (!q->prepare(sql)) {
            errore = registraErroreSql(link, q->lastError(), QStringLiteral("salvarecord"), prefisso + vista_.tabella);
            // The failed entry is removed, so that the next request prepares the statement again
            // instead of finding a broken one.
            q.reset();
            preparate_.remove(sql);
            return nullptr;
        }
    }
    return q.get();
}

bool CursoreVista::esegui(database_link &link, QSqlQuery &q, int &toccate, int &errore, bool finisci)
{
    if (!q.exec()) {
        errore = registraErroreSql(link, q.lastError(), QStringLiteral("salvarecord"), prefisso + vista_.tabella);
        q.finish();
        return false;
    }
    // Read before finish, after which the query is inactive and the count is no longer available.
    toccate = q.numRowsAffected();
    if (finisci)
        q.finish();
    return true;
}

bool CursoreVista::scriviRiga(Scrittura &w, Riga &r, bool &scritta, int &errore)
{
    scritta = false;
    // What the table holds now, as far as this buffer knows it.
    const bool esiste = r.inAttesa ? !r.attesaCancellata : !r.nuova;
    // A new row written earlier in this transaction and then edited exists, with `scritto` as its
    // base, so it gets an UPDATE and not a second INSERT. A row whose deletion is pending and was
    // then restored does not exist, so it is inserted again.
    const QVariantList &base = r.inAttesa ? r.scritto : r.originale;
    const QString tabella = prefisso + vista_.tabella;
    const int n = numeroColonne();

    if (!r.cancellata && !esiste) {
        if (!inserisci(w, r, errore))
            return false;
        scritta = true;
        return true;
    }

    // Finds the row by the values the table should hold, not the current ones, so a row whose key
    // was edited is still found. The comparison columns make the statement miss a row that someone
    // else changed; `forza` leaves them out, except those that are keys.
    auto dove = [&](QString &sql, QVariantList &valori) {
        QStringList parti;
        for (int i = 0; i < n; ++i) {
            const Colonna &c = colonne_[size_t(i)];
            if (c.chiave || (c.confronto && !w.forza)) {
                parti << c.nome + QStringLiteral(" = ?");
                valori << daScrivere(i, base.at(i));
            }
        }
        sql += QStringLiteral(" WHERE ") + parti.join(QStringLiteral(" AND "));
    };

    QString sql;
    QVariantList valori;
    if (r.cancellata) {
        // A new row deleted before it reached the table needs no statement.
        if (!esiste)
            return true;
        sql = QStringLiteral("DELETE FROM ") + tabella;
        dove(sql, valori);
    } else {
        QStringList assegna;
        for (int i = 0; i < n; ++i) {
            // Unchanged columns stay out of the UPDATE, so changes made to them by others are not
            // overwritten. Rows with different fields changed therefore give different statements,
            // each cached under its own text.
            if (!colonne_[size_t(i)].aggiornabile || r.corrente.at(i) == base.at(i))
                continue;
            assegna << colonne_[size_t(i)].nome + QStringLiteral(" = ?");
            valori << daScrivere(i, r.corrente.at(i));
        }
        // With nothing to assign, the row is not reported as written and does not become pending.
        if (assegna.isEmpty())
            return true;
        sql = QStringLiteral("UPDATE ") + tabella + QStringLiteral(" SET ") + assegna.join(QStringLiteral(", "));
        dove(sql, valori);
    }
    QSqlQuery *q = preparata(w.link, w.db, sql, errore);
    if (!q)
        return false;
    // The values were collected in the order of the placeholders: first those of SET, then those
    // of WHERE.
    for (int i = 0; i < valori.size(); ++i)
        q->bindValue(i, valori.at(i));
    int toccate = 0;
    if (!esegui(w.link, *q, toccate, errore))
        return false;
    // No row touched means that the row was deleted or, without `forza`, that a compared column
    // changed since it was read. It is treated as a failure, so the whole save is undone.
    if (toccate == 0) {
        impostaErrore(ERR_CONFLITTO,
                      QStringLiteral("Conflitto di aggiornamento: la riga di %1 non è più quella letta.")
                          .arg(vista_.tabella));
        errore = ERR_CONFLITTO;
        return false;
    }
    scritta = true;
    return true;
}

bool CursoreVista::inserisci(Scrittura &w, const Riga &r, int &errore)
{
    // The INSERT is prepared once for the whole save, its values bound in place.
    if (!w.insert) {
        w.insert = preparata(w.link, w.db, testoInsert(), errore);
        if (!w.insert)
            return false;
    }
    // The placeholders have their own counter, because the joined column is skipped. Columns that
    // may not be updated are still inserted.
    int k = 0;
    for (int i = 0; i < numeroColonne(); ++i)
        if (colonne_[size_t(i)].tabella)
            w.insert->bindValue(k++, daScrivere(i, r.corrente.at(i)));
    int toccate = 0;
    return esegui(w.link, *w.insert, toccate, errore, false);  // let go once, at the end of the save
}

// Lists the table's columns in the order in which inserisci binds them; the two must stay in step.
// For columns a and b the text ends in "(a, b) VALUES (?, ?)".
const QString &CursoreVista::testoInsert()
{
    if (testoInsert_.isEmpty()) {
        QStringList campi, segni;
        for (const Colonna &c : colonne_) {
            if (!c.tabella)
                continue;
            campi << c.nome;
            segni << QStringLiteral("?");
        }
        testoInsert_ = QStringLiteral("INSERT INTO ") + prefisso + vista_.tabella + QStringLiteral(" (") +
                       campi.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                       segni.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    return testoInsert_;
}

// Writes the given rows as a unit: one failure undoes them all and leaves the buffer's edits in
// place. The indices must be distinct, since a row becomes pending after the loop and a new row
// given twice would be inserted twice.
bool CursoreVista::scrivi(database_link &link, const QList<int> &righe, bool forza, int &errore)
{
    errore = ERR_NESSUNO;
    if (link.rifiutaSeFallita()) {
        errore = link.lasterror();
        return false;
    }
    Savepoint sp(link, savepoint, QStringLiteral("salvarecord"));
    if (!sp.aperto()) {
        errore = link.lasterror();
        return false;
    }
    // The connection is looked up once for the whole save, and the INSERT prepared at most once.
    Scrittura w{link, link.connessioneSql(), forza, nullptr};
    std::vector<int> scritte;
    scritte.reserve(size_t(righe.size()));
    bool ok = true;
    for (int riga : righe) {
        // Indices outside the buffer are skipped without an error. The method is called through
        // `this` because the parameter hides its name.
        if (riga < 0 || riga >= this->righe())
            continue;
        bool scritta = false;
        if (!scriviRiga(w, dati_->righe[size_t(riga)], scritta, errore)) {
            ok = false;
            break;
        }
        if (scritta)
            scritte.push_back(riga);
    }
    // The INSERT was kept open between rows; it is finished before the savepoint is released or
    // undone.
    if (w.insert)
        w.insert->finish();
    if (!ok) {
        sp.annulla();
        return false;
    }
    if (!sp.rilascia()) {
        errore = link.lasterror();
        return false;
    }
    if (scritte.empty())
        return true;
    std::vector<quint64> uid;
    uid.reserve(scritte.size());
    // Rows are marked after the savepoint is released, so a failed save leaves none pending.
    // `scritto` is a snapshot: edits made before the commit stay distinct from what the table
    // received.
    for (int riga : scritte) {
        Riga &r = dati_->righe[size_t(riga)];
        r.inAttesa = true;
        r.attesaCancellata = r.cancellata;
        r.scritto = r.corrente;
        uid.push_back(r.uid);
    }
    // The callback may run after the cursor was closed, read again or destroyed. The weak
    // reference is checked first, so `this` is not used once the buffer is gone, and a buffer that
    // has been replaced is ignored.
    std::weak_ptr<Dati> debole = dati_;
    link.allaChiusura([this, debole, uid](bool commit) {
        if (auto dati = debole.lock(); dati && dati == dati_)
            chiusura(commit, uid);
    });
    return true;
}

// Unchanged rows produce no statement, but a new row is inserted even when none of its fields was
// set; callers that do not want this must pick the rows themselves and use scrivi.
bool CursoreVista::scriviTutto(database_link &link, bool forza, int &errore)
{
    QList<int> tutte;
    for (int i = 0; i < righe(); ++i)
        tutte.append(i);
    return scrivi(link, tutte, forza, errore);
}

void CursoreVista::togli(const std::vector<char> &togliere)
{
    auto &righe = dati_->righe;
    // The rows whose deletion is committed leave the buffer; the current row stays on its row.
    std::vector<Riga> restano;
    restano.reserve(righe.size());
    int nuovaCorrente = -1;
    for (size_t i = 0; i < righe.size(); ++i) {
        if (togliere[i])
            continue;
        if (int(i) == corrente_)
            nuovaCorrente = int(restano.size());
        restano.push_back(std::move(righe[i]));
    }
    // The current row was removed or was past the end, so the position becomes the number of
    // remaining rows before it. With five rows, current 2 and rows 1 and 2 removed, just row 0
    // counts: the position is 1, where the former row 3 now stands.
    if (nuovaCorrente < 0) {
        int prima = 0;
        for (int i = 0; i < std::min(corrente_, int(righe.size())); ++i)
            prima += togliere[size_t(i)] ? 0 : 1;
        nuovaCorrente = prima;
    }
    righe = std::move(restano);
    corrente_ = nuovaCorrente;
}

// Runs when the transaction ends and settles the rows of one save, identified by id because rows
// may have moved or gone since.
void CursoreVista::chiusura(bool commit, const std::vector<quint64> &uid)
{
    auto &righe = dati_->righe;
    // The written rows are looked for where the next one in buffer order stands; only when one
    // is not there (rows reverted or given out of order) are all the positions taken once.
    QHash<quint64, int> posizione;
    size_t prossima = 0;
    // With ids 11, 12 and 13 in the buffer, a save of 11 and 12 is matched by stepping along. A
    // save of 13 alone misses at the first position, and the index of all positions is built. -1
    // means that the row has left the buffer.
    auto trova = [&](quint64 u) -> int {
        if (posizione.isEmpty() && prossima < righe.size() && righe[prossima].uid == u)
            return int(prossima++);
        if (posizione.isEmpty()) {
            posizione.reserve(int(righe.size()));
            for (int i = 0; i < int(righe.size()); ++i)
                posizione.insert(righe[size_t(i)].uid, i);
        }
        return posizione.value(u, -1);
    };
    std::vector<char> togliere(righe.size(), 0);
    bool daTogliere = false;
    for (quint64 u : uid) {
        const int posto = trova(u);
        if (posto < 0)
            continue;
        Riga &r = righe[size_t(posto)];
        // A row saved twice in one transaction is named by two callbacks. The first settles it;
        // without this check the second would replace its original values with the list already
        // emptied.
        if (!r.inAttesa)
            continue;
        r.inAttesa = false;
        // After a rollback the original values and the new or deleted marks are as before the
        // save, so saving again repeats the same statements.
        if (!commit)
            continue;
        if (r.attesaCancellata) {
            // Removal waits until the loop is over, since erasing here would shift the positions
            // already taken.
            togliere[size_t(posto)] = 1;
            daTogliere = true;
            continue;
        }
        // The baseline becomes what was written, not the current values: a field edited between
        // the save and the commit still shows as changed.
        r.originale = r.scritto;
        if (r.nuova) {
            // The two go together: the per-field marks are consulted just while the row is new.
            r.nuova = false;
            r.editato.clear();
        }
        r.scritto = QVariantList();  // let go without allocating an empty copy
    }
    if (daTogliere)
        togli(togliere);
}

} // namespace tavrin
