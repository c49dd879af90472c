// The methods of the fiscal-code and VAT-number class declared by the frame.
#include "frame/core/codfisc_partiva.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "registry/core/comuni.h"

namespace tavrin {

namespace {

const QString LETTEREMESE = QStringLiteral("ABCDEHLMPRST");
// The tax office's letters standing for the digits 0 to 9 in a code changed because another
// person had the same one.
const QString LETTEREOMOCODIA = QStringLiteral("LMNPQRSTUV");
// The positions (0-based) whose digits may be replaced by those letters.
constexpr int POSIZIONIOMOCODIA[] = {6, 7, 9, 10, 12, 13, 14};

// Odd-position values of the check character, A to Z (a digit d counts as the (d+1)-th letter).
constexpr int DISPARI[26] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18, 20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};

bool consonante(QChar c) { return QStringLiteral("BCDFGHJKLMNPQRSTVWXYZ").contains(c.toUpper()); }
bool vocale(QChar c) { return QStringLiteral("AEIOU").contains(c.toUpper()); }

// The characters of the text that pass the test, in order and with their case kept.
QString filtra(const QString &testo, bool (*passa)(QChar))
{
    QString r;
    for (QChar c : testo)
        if (passa(c))
            r += c;
    return r;
}

// Accented vowels of a name count as their plain vowel, as the tax office counts them.
QString senzaAccenti(const QString &testo)
{
    static const QString accentate = QStringLiteral("ÀÈÉÌÒÙàèéìòù");
    static const QString piane = QStringLiteral("AEEIOUaeeiou");
    QString r = testo;
    for (QChar &c : r) {
        const qsizetype i = accentate.indexOf(c);
        if (i >= 0)
            c = piane.at(i);
    }
    return r;
}

// Three letters of a name part: the consonants, then the vowels, then "X".
QString treLettere(const QString &consonanti, const QString &vocali)
{
    return (consonanti + vocali + QStringLiteral("XXX")).left(3);
}

// The number at the start of the text: its leading digits; 0 when it starts with a non-digit.
int numeroIniziale(const QString &testo)
{
    int n = 0;
    for (QChar c : testo) {
        if (!c.isDigit())
            break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

} // namespace

bool codfisc_partiva::checkpartiva(const QString &partiva, bool novuota) const
{
    const QString p = partiva.trimmed();
    if (p.isEmpty())
        return !novuota;
    if (p.size() != 11)
        return false;
    auto cifra = [&](int i) { return p.at(i).isDigit() && p.at(i).unicode() < 128 ? p.at(i).digitValue() : 0; };
    int somma = 0;
    for (int i = 0; i < 10; i += 2)
        somma += cifra(i);
    for (int i = 1; i < 10; i += 2) {
        int doppio = cifra(i) * 2;
        if (doppio > 9)
            doppio -= 9;
        somma += doppio;
    }
    int controllo = 10 - somma % 10;
    if (controllo == 10)
        controllo = 0;
    return cifra(10) == controllo;
}

QString codfisc_partiva::consonanti(const QString &testo) const { return filtra(testo, consonante); }

QString codfisc_partiva::vocali(const QString &testo) const { return filtra(testo, vocale); }

QString codfisc_partiva::controllo(const QString &testo) const
{
    const QString t = testo.toUpper();
    int somma = 0;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        int indice = 0;  // a character that is neither a letter nor a digit counts as "0"
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            indice = c.unicode() - 'A';
        else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            indice = c.unicode() - '0';
        const bool dispari = i % 2 == 0;  // positions from 1
        somma += dispari ? DISPARI[indice] : indice;
    }
    return QString(QChar(char16_t(u'A' + somma % 26)));
}

bool codfisc_partiva::consistenza(const QString &codfisc) const
{
    if (codfisc.isEmpty())
        return false;
    return codfisc.right(1) == controllo(codfisc.left(codfisc.size() - 1));
}

QString codfisc_partiva::calcola_codfisc(QString &cognome, QString &nome, const QDate &datanasc, int sesso,
                                        const QString &comune) const
{
    cognome = cognome.toUpper();
    nome = nome.toUpper();
    if (!datanasc.isValid()) {
        FaMyAlert(QStringLiteral("Dati insufficienti o errati."));
        return QString();
    }
    const QString c1 = senzaAccenti(cognome);
    const QString n1 = senzaAccenti(nome);
    QString codice = treLettere(consonanti(c1), vocali(c1));
    const QString consn = consonanti(n1);
    if (consn.size() >= 4)
        codice += QString(consn.at(0)) + consn.at(2) + consn.at(3);
    else
        codice += treLettere(consn, vocali(n1));
    codice += QStringLiteral("%1").arg(datanasc.year() % 100, 2, 10, QLatin1Char('0'));
    codice += LETTEREMESE.at(datanasc.month() - 1);
    codice += QStringLiteral("%1").arg(datanasc.day() + (sesso == 1 ? 0 : 40), 2, 10, QLatin1Char('0'));
    const std::optional<QString> luogo = codiceComune(comune);
    if (!luogo) {
        IOErr();
        return QString();
    }
    if (luogo->isEmpty()) {
        FaMyAlert(QStringLiteral("Il Comune indicato non è presente in archivio."));
        return QString();
    }
    codice += luogo->leftJustified(4, QLatin1Char(' '), true);
    return codice + controllo(codice);
}

bool codfisc_partiva::inverti_codfisc(const QString &codfisc, QDate &datanasc, int &sesso, QString &comune) const
{
    if (codfisc.size() < 16)
        return false;
    QString codice = codfisc;
    for (int p : POSIZIONIOMOCODIA) {
        const qsizetype cifra = LETTEREOMOCODIA.indexOf(codice.at(p));
        if (cifra >= 0)
            codice[p] = QChar(char16_t(u'0' + cifra));
    }
    const qsizetype mese = LETTEREMESE.indexOf(codice.at(8));
    if (mese < 0)
        return false;
    const int aa = numeroIniziale(codice.mid(6, 2));
    const int anno = aa >= QDate::currentDate().year() % 100 ? 1900 + aa : 2000 + aa;
    int giorno = numeroIniziale(codice.mid(9, 2));
    int s = 1;
    if (giorno > 40) {
        s = 2;
        giorno -= 40;
    }
    const QDate data(anno, int(mese) + 1, giorno);
    datanasc = data.isValid() ? data : QDate();
    sesso = s;
    const std::optional<QString> luogo = nomeComune(codice.mid(11, 4));
    if (!luogo)
        IOErr();
    comune = luogo.value_or(QString());
    return true;
}

} // namespace tavrin
