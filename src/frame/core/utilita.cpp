/*
 * Supplies small shared routines: run-unique names, the workstation's identity, numbered
 * placeholders in texts, and the filling, resizing and searching of variant arrays. They mostly
 * stand alone; what they share is the numbering of elements from 1, the type letters that
 * valoreIniziale turns into a starting value for both resizing functions, and elementiUguali,
 * through which the searches in variant arrays go. The state that lasts between calls is the name
 * counter, gamultireturn and the flags of arraybutfondo.
 */
#include "frame/core/utilita.h"
#include "frame/core/risultato.h"

#include "frame/core/globali.h"
#include "frame/core/numeri.h"

#include <QDate>
#include <QRandomGenerator>
#include <QSysInfo>
#include <algorithm>
#include <atomic>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace tavrin {

Vettore gamultireturn{QVariant(false)};

namespace {

constexpr int cifreNome = 9;
constexpr quint64 nomiPossibili = 101559956668416ULL;  // 36^9

// Position in the run's sequence of names: a random start, so that two runs sharing a temporary
// folder do not walk the same names, then one step per call.
quint64 prossimoNumeroNome()
{
    static const quint64 inizio = QRandomGenerator::system()->bounded(nomiPossibili);
    static std::atomic<quint64> passi{0};
    // The remainder keeps the number below 36^9, so it fits nine base-36 digits. The atomic step
    // gives threads calling at once different numbers.
    return (inizio + passi.fetch_add(1, std::memory_order_relaxed)) % nomiPossibili;
}

QVariant valoreIniziale(const QString &tipi, int numero)
{
    // `numero` counts from 1. Past the end of the letters it reads as "L", which ends in the
    // default case.
    const QChar lettera = numero <= tipi.size() ? tipi.at(numero - 1) : QChar(u'L');
    switch (lettera.unicode()) {
    case u'C':
        return QString();
    case u'N':
        return 0.0;
    case u'D':
        return QDate();
    default:
        return false;
    }
}

bool numerico(const QVariant &v)
{
    const TipoColonna t = tipoDaMeta(v.typeId());
    return t == TipoColonna::Intero || t == TipoColonna::Numero;
}

bool testuale(const QVariant &v)
{
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QChar;
}

// Exact equality of two elements: texts in length and content, numbers by value, dates and
// logicals by value; values of different kinds never match.
bool elementiUguali(const QVariant &a, const QVariant &b)
{
    if (testuale(a) && testuale(b))
        return a.toString() == b.toString();
    // An integer 3 and a double 3.0 match here; the type comparison below would keep them apart.
    if (numerico(a) && numerico(b))
        return ugualeEsatto(a.toDouble(), b.toDouble());
    if (a.typeId() != b.typeId())
        return false;
    return a == b;
}

} // namespace

QString NomeUnico()
{
    static constexpr char cifre[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    quint64 numero = prossimoNumeroNome();
    QString nome(cifreNome + 1, u'0');
    nome[0] = u'_';
    // Fills from the right, least significant digit first: 37 is 1 * 36 + 1 and gives
    // "_000000011". Unused places keep their "0".
    for (int i = cifreNome; i >= 1; --i) {
        nome[i] = QChar::fromLatin1(cifre[numero % 36]);
        numero /= 36;
    }
    return nome;
}

QString NetUserName()
{
    for (const char *variabile : {"USER", "LOGNAME", "USERNAME"}) {
        const QString nome = qEnvironmentVariable(variabile).trimmed();
        if (!nome.isEmpty())
            return nome;
    }
#ifdef Q_OS_UNIX
    // Reached when none of the variables holds a name: the account of the process's effective
    // user.
    if (const passwd *pw = getpwuid(geteuid()))
        return QString::fromLocal8Bit(pw->pw_name).trimmed();
#endif
    return QString();
}

QString NetComputerName()
{
    return QSysInfo::machineHostName().trimmed();
}

QString SostituisciStringa(QString &testo, const QStringList &valori)
{
    const int quanti = std::min<int>(valori.size(), 5);
    // One pass per placeholder, in order, so a value that itself contains "#2" is filled in by the
    // next pass: "#1" with the values "#2" and "x" becomes "x".
    for (int i = 0; i < quanti; ++i)
        testo.replace(QLatin1Char('#') + QString::number(i + 1), valori.at(i));
    return testo;
}

QString SostituisciStringa(const QString &testo, const QStringList &valori)
{
    QString copia = testo;
    return SostituisciStringa(copia, valori);
}

int StringToArray(const QString &testo, Vettore &array, QChar separatore)
{
    // Returns before clear(), so the earlier contents survive a blank text. "a,,b" gives three
    // pieces, the middle one empty.
    if (testo.trimmed().isEmpty())
        return 0;
    const QStringList pezzi = testo.split(separatore, Qt::KeepEmptyParts);
    array.clear();
    array.reserve(pezzi.size());
    for (const QString &pezzo : pezzi)
        array.append(pezzo);
    return int(pezzi.size());
}

int DimArray_Righe(Vettore &array, int righe, const QString &tipi)
{
    righe = std::max(righe, 0);
    const int prima = int(array.size());
    if (righe < prima)
        array.resize(righe);
    // Letters go by position in the whole array, not among the new elements: growing from 2 to 4
    // with "CNDL" uses "D" and "L".
    for (int numero = prima + 1; numero <= righe; ++numero)
        array.append(valoreIniziale(tipi, numero));
    return righe - prima;
}

int DimArray_Colonne(Matrice &array, int colonne, const QString &tipi)
{
    colonne = std::max(colonne, 0);
    // The first row stands for the old width in the result, but the loop measures each row by
    // itself, so rows of unequal length come out equal.
    const int prima = array.isEmpty() ? 0 : int(array.first().size());
    for (QVariantList &riga : array) {
        if (colonne < riga.size())
            riga.resize(colonne);
        for (int numero = int(riga.size()) + 1; numero <= colonne; ++numero)
            riga.append(valoreIniziale(tipi, numero));
    }
    return colonne - prima;
}

int CercaElementoArray(const Matrice &array, int colonna, const QVariant &valore)
{
    if (colonna < 1)
        return 0;
    for (int i = 0; i < array.size(); ++i) {
        const QVariantList &riga = array.at(i);
        // A row too short to have the column is passed over.
        if (colonna <= riga.size() && elementiUguali(riga.at(colonna - 1), valore))
            return i + 1;
    }
    return 0;
}

int CercaElementoArray(const Vettore &array, int, const QVariant &valore)
{
    for (int i = 0; i < array.size(); ++i) {
        if (elementiUguali(array.at(i), valore))
            return i + 1;
    }
    return 0;
}

int CercaElementoArray(const QStringList &array, int, const QString &valore)
{
    // indexOf gives -1 for no match, which becomes 0.
    return int(array.indexOf(valore)) + 1;
}

bool ctrlnum(const QString &testo)
{
    const QString pulito = testo.trimmed();
    return std::all_of(pulito.begin(), pulito.end(),
                       [](QChar c) { return c >= u'0' && c <= u'9'; });
}

void PulisciButFondo()
{
    arraybutfondo.fill(false);
}

bool TastoMovimentoPuro(int codice)
{
    switch (codice) {
    case 13:
    case 9:
    case 5:
    case 24:
    case 4:
    case 19:
        return true;
    default:
        return false;
    }
}

void AllocaMultiReturn(int quanti)
{
    gamultireturn = Vettore(std::max(quanti, 0), QVariant(false));
}

} // namespace tavrin
