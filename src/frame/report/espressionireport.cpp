#include "frame/report/espressionireport.h"
#include "frame/report/aiutireport.h"
#include "frame/report/sorgenterighe.h"

#include <QDate>
#include <QMap>
#include <QRegularExpression>
#include <QStringView>
#include <chrono>

namespace tavrin {

namespace {

qint64 adesso()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() + 1;
}

// A date as "yyyy-MM-dd", as Qt::ISODate writes it; written by hand for the years of four
// digits, the only ones the books hold.
QString dataIso(const QDate &d)
{
    if (!d.isValid())
        return QString();
    int anno = 0, mese = 0, giorno = 0;
    d.getDate(&anno, &mese, &giorno);
    if (anno < 1 || anno > 9999)
        return d.toString(Qt::ISODate);
    const char16_t t[10] = {char16_t(u'0' + anno / 1000),       char16_t(u'0' + anno / 100 % 10),
                            char16_t(u'0' + anno / 10 % 10),    char16_t(u'0' + anno % 10),
                            u'-',                               char16_t(u'0' + mese / 10),
                            char16_t(u'0' + mese % 10),         u'-',
                            char16_t(u'0' + giorno / 10),       char16_t(u'0' + giorno % 10)};
    return QString(reinterpret_cast<const QChar *>(t), 10);
}

// A name as a JavaScript string literal, every character escaped: a name from a layout or a
// column never becomes code.
QString letterale(const QString &nome)
{
    QString s = QStringLiteral("\"");
    for (const QChar c : nome)
        s += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return s + QLatin1Char('"');
}

// JavaScript that reads `dove` into the variable `o` and, when it holds no object, puts a new
// one there.
QString oggetto(const QString &dove)
{
    return QStringLiteral("o = %1; if (o === null || (typeof o !== 'object' && typeof o !== 'function')) { o = {}; %1 = o; } ")
        .arg(dove);
}

QJSValue valoreJs(QJSEngine &motore, const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate: return QJSValue(dataIso(v.toDate()));
    case QMetaType::Bool: return QJSValue(v.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double: return QJSValue(v.toDouble());
    case QMetaType::QString: return QJSValue(v.toString());
    default: return motore.toScriptValue(v.toString());
    }
}

// Names the engine offers beyond what the layouts need; removed from the sandbox.
const char *const superflui[] = {"URL", "URLSearchParams", "SharedArrayBuffer", "Atomics", "Promise"};

} // namespace

EspressioniReport::EspressioniReport(const QVariantMap &parametri, const QString &stampatoil,
                                     const QString &stampatoilSoloData)
{
    valutacur_ = parametri.value(QStringLiteral("valutacur")).toInt();
    aiuti_ = std::make_unique<AiutiReport>(valutacur_);
    QJSValue globale = motore_.globalObject();
    for (const char *nome : superflui)
        globale.deleteProperty(QString::fromLatin1(nome));

    QJSValue env = motore_.newObject();
    for (auto it = parametri.begin(); it != parametri.end(); ++it)
        env.setProperty(it.key(), valoreJs(motore_, it.value()));
    const QJSValue piede = motore_.evaluate(QStringLiteral(
        "(function(a, b) { return function(solodata) { return solodata ? b : a; }; })"));
    env.setProperty(QStringLiteral("stampatoil"), piede.call({QJSValue(stampatoil), QJSValue(stampatoilSoloData)}));
    const QJSValue congela = motore_.evaluate(QStringLiteral("Object.freeze"));
    globale.setProperty(QStringLiteral("oreportenv"), congela.call({env}));

    // The helpers call the C++ object through a closure: the expressions see plain functions.
    QJSEngine::setObjectOwnership(aiuti_.get(), QJSEngine::CppOwnership);
    const QJSValue ponte = motore_.evaluate(QStringLiteral(
        "(function(a) { return {"
        " lire: function(x) { return a.lire(Number(x)); },"
        " euro: function(x) { return a.euro(Number(x)); },"
        " importo: function(x) { return a.importo(Number(x)); },"
        " data: function(x) { return a.data(x === undefined || x === null ? '' : x); },"
        " numero: function(x, d) { return a.numero(Number(x), d === undefined ? 0 : Number(d)); }"
        " }; })"));
    const QJSValue funzioni = ponte.call({motore_.newQObject(aiuti_.get())});
    for (const char *nome : {"lire", "euro", "importo", "data", "numero"})
        globale.setProperty(QString::fromLatin1(nome), funzioni.property(QString::fromLatin1(nome)));

    // The period of the print, from the parameters data_da and data_a.
    globale.setProperty(QStringLiteral("periodo"),
                        motore_.evaluate(QStringLiteral(
                            "(function(d, e) { return function() {"
                            " var da = d(e.data_da), a = d(e.data_a);"
                            " return da && a ? 'Periodo dal ' + da + ' al ' + a : da ? 'Dal ' + da : a ? 'Fino al ' + a : '';"
                            " }; })"))
                            .call({funzioni.property(QStringLiteral("data")), globale.property(QStringLiteral("oreportenv"))}));
    globale.setProperty(QStringLiteral("row"), motore_.newObject());
    globale.setProperty(QStringLiteral("pagina"), 1);
    totale_ = motore_.newObject();
    totale_.setProperty(QStringLiteral("righe"), 0);
    globale.setProperty(QStringLiteral("totale"), totale_);
    gruppi_ = motore_.newObject();
    globale.setProperty(QStringLiteral("gruppo"), gruppi_);

    sorvegliante_ = std::thread([this] { sorveglia(); });
}

EspressioniReport::~EspressioniReport()
{
    {
        std::lock_guard<std::mutex> l(mutex_);
        fine_ = true;
    }
    sveglia_.notify_all();
    sorvegliante_.join();
}

void EspressioniReport::sorveglia()
{
    // The run is timed from when the watch first sees it, at most one wake-up after it began:
    // the evaluations themselves read no clock.
    std::unique_lock<std::mutex> l(mutex_);
    quint64 vista = 0;
    qint64 dal = 0;
    while (!fine_) {
        sveglia_.wait_for(l, std::chrono::milliseconds(20));
        const quint64 corsa = inCorso_.load();
        if (corsa != vista) {
            vista = corsa;
            dal = adesso();
        } else if (corsa != 0 && !interrotto_ && adesso() - dal > limite_) {
            interrotto_ = true;
            motore_.setInterrupted(true);
        }
    }
}

int EspressioniReport::compila(const QString &espressione, QString &errore)
{
    const QJSValue f =
        motore_.evaluate(QStringLiteral("(function() { return (\n") + espressione + QStringLiteral("\n); })"));
    if (f.isError() || !f.isCallable()) {
        errore = f.toString();
        return -1;
    }
    compilate_.append(f);
    return int(compilate_.size()) - 1;
}

bool EspressioniReport::valuta(int handle, QJSValue &risultato, QString &errore, bool riga, bool totali)
{
    inCorso_ = ++corse_;
    // Under the watch too: what an expression left in `row` runs while it is written.
    if (riga && rigaCambiata_) {
        scriviRiga();
        rigaCambiata_ = false;
    }
    if (totali && totaliCambiati_) {
        argomentiTotali_.resize(2);
        for (const double v : std::as_const(valoriTotali_))
            argomentiTotali_.append(QJSValue(v));
        scriviTotali_.call(argomentiTotali_);
        totaliCambiati_ = false;
    }
    risultato = compilate_[handle].call();
    bool interrotto = false;
    {
        std::lock_guard<std::mutex> l(mutex_);
        inCorso_ = 0;
        interrotto = interrotto_;
        if (interrotto) {
            motore_.setInterrupted(false);
            interrotto_ = false;
        }
    }
    if (interrotto) {
        errore = QStringLiteral("l'espressione non termina ed è stata interrotta");
        return false;
    }
    if (risultato.isError()) {
        errore = risultato.toString();
        return false;
    }
    return true;
}

QJSValue EspressioniReport::funzione(const QString &testo)
{
    const QJSValue f = motore_.evaluate(testo);
    Q_ASSERT(f.isCallable());
    return f;
}

void EspressioniReport::impostaRiga(const SorgenteRighe &righe, int riga)
{
    righe_ = &righe;
    riga_ = riga;
    rigaCambiata_ = true;
}

QJSValue EspressioniReport::valoreRiga(int colonna)
{
    return valoreJs(motore_, righe_->valore(riga_, colonna));
}

QVariant EspressioniReport::valoreRigaGrezzo(int colonna) const
{
    return righe_->valore(riga_, colonna);
}

void EspressioniReport::scriviRiga()
{
    const SorgenteRighe &righe = *righe_;
    const int riga = riga_;
    const int n = righe.numeroColonne();
    if (colonneRiga_.size() != n || scriviRiga_.isUndefined() ||
        [&] {
            for (int c = 0; c < n; ++c)
                if (colonneRiga_.at(c) != righe.nomeColonna(c))
                    return true;
            return false;
        }()) {
        // The global `row` (made an object again when an expression put something else there),
        // then every column in order.
        colonneRiga_.clear();
        QString corpo = QStringLiteral("var ") + oggetto(QStringLiteral("g.row"));
        QStringList argomenti{QStringLiteral("g")};
        for (int c = 0; c < n; ++c) {
            colonneRiga_ << righe.nomeColonna(c);
            argomenti << QStringLiteral("a%1").arg(c);
            corpo += QStringLiteral("o[%1] = a%2; ").arg(letterale(righe.nomeColonna(c))).arg(c);
        }
        scriviRiga_ = funzione(QStringLiteral("(function(%1) { %2})").arg(argomenti.join(QLatin1Char(',')), corpo));
    }
    QJSValueList valori;
    valori.reserve(n + 1);
    valori << motore_.globalObject();
    for (int c = 0; c < n; ++c)
        valori << valoreJs(motore_, righe.valore(riga, c));
    scriviRiga_.call(valori);
}

void EspressioniReport::impostaPagina(int pagina)
{
    motore_.globalObject().setProperty(QStringLiteral("pagina"), pagina);
}

void EspressioniReport::nomiTotali(const QStringList &totali, const QStringList &gruppi)
{
    // One object's properties in the order of their names; a total named "righe" replaces the
    // count. `primo` is the argument of the count, the totals' follow it.
    int argomento = 0;
    const auto proprieta = [&](const QString &dove) {
        QMap<QString, int> nomi;
        const int primo = argomento;
        nomi.insert(QStringLiteral("righe"), primo);
        for (int t = 0; t < totali.size(); ++t)
            nomi.insert(totali.at(t), primo + 1 + t);
        argomento += 1 + int(totali.size());
        QString s;
        for (auto it = nomi.cbegin(); it != nomi.cend(); ++it)
            s += QStringLiteral("%1[%2] = v%3; ").arg(dove, letterale(it.key())).arg(it.value());
        return s;
    };
    QString corpo = QStringLiteral("var o; ") + proprieta(QStringLiteral("t"));
    for (const QString &g : gruppi)
        corpo += oggetto(QStringLiteral("G[%1]").arg(letterale(g))) + proprieta(QStringLiteral("o"));
    QStringList argomenti{QStringLiteral("t"), QStringLiteral("G")};
    for (int v = 0; v < argomento; ++v)
        argomenti << QStringLiteral("v%1").arg(v);
    scriviTotali_ = funzione(QStringLiteral("(function(%1) { %2})").arg(argomenti.join(QLatin1Char(',')), corpo));
    argomentiTotali_ = {totale_, gruppi_};
}

void EspressioniReport::impostaTotali(const QList<double> &valori)
{
    // Handed to the engine only before an expression that reads them.
    valoriTotali_.resize(0);
    valoriTotali_.append(valori);
    totaliCambiati_ = true;
}

namespace {

bool inizioNome(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'$';
}

bool parteNome(QChar c) { return inizioNome(c) || (c >= u'0' && c <= u'9'); }

bool cifra(QChar c) { return c >= u'0' && c <= u'9'; }

// The names an expression may start from: the sandbox's, the plain literals and functions of
// the language that change nothing. `variabile`: its value changes during a print.
struct NomeNoto {
    const char16_t *nome;
    bool variabile;
};
constexpr NomeNoto nomiNoti[] = {
    {u"row", true},         {u"pagina", true},     {u"totale", true},   {u"gruppo", true},
    {u"Math", true},  // Math.random
    {u"oreportenv", false}, {u"periodo", false},   {u"lire", false},    {u"euro", false},
    {u"importo", false},    {u"data", false},      {u"numero", false},  {u"Number", false},
    {u"String", false},     {u"parseInt", false},  {u"parseFloat", false}, {u"isNaN", false},
    {u"isFinite", false},   {u"true", false},      {u"false", false},   {u"null", false},
    {u"undefined", false},  {u"NaN", false},       {u"Infinity", false}, {u"typeof", false},
};

// Properties through which an object reaches the language's constructors, and so anything.
constexpr const char16_t *proprietaVietate[] = {u"constructor",      u"__proto__",        u"prototype",
                                                 u"__defineGetter__", u"__defineSetter__", u"__lookupGetter__",
                                                 u"__lookupSetter__"};

// The comparisons written with "=": every other run of = ! < > holding one assigns.
bool confronto(QStringView operatore)
{
    while (operatore.endsWith(u'!'))
        operatore.chop(1);
    return operatore == u"==" || operatore == u"===" || operatore == u"!=" || operatore == u"!==" ||
           operatore == u"<=" || operatore == u">=";
}

// The operands of an expression, already found harmless, that is a sum of texts, row fields
// (maybe cut by `.substr` with whole numbers), `pagina`, `totale.NOME` and `gruppo.GRUPPO.NOME`;
// empty for any other.
QList<TermineEspressione> termini(const QString &t)
{
    const qsizetype n = t.size();
    qsizetype i = 0;
    const auto spazi = [&] {
        while (i < n && t.at(i).isSpace())
            ++i;
    };
    const auto segno = [&](QChar c) {
        spazi();
        if (i < n && t.at(i) == c) {
            ++i;
            return true;
        }
        return false;
    };
    const auto nome = [&](QString &fuori) {
        spazi();
        const qsizetype inizio = i;
        if (i < n && inizioNome(t.at(i)))
            while (i < n && parteNome(t.at(i)))
                ++i;
        fuori = t.mid(inizio, i - inizio);
        return !fuori.isEmpty();
    };
    const auto intero = [&](int &fuori) {
        spazi();
        const qsizetype inizio = i;
        while (i < n && cifra(t.at(i)) && i - inizio < 9)
            ++i;
        // Not a longer number, nor one with a leading 0 (an octal one to the engine).
        if (i == inizio || (i < n && (parteNome(t.at(i)) || t.at(i) == u'.')) || (i - inizio > 1 && t.at(inizio) == u'0'))
            return false;
        fuori = QStringView(t).mid(inizio, i - inizio).toInt();
        return true;
    };
    QList<TermineEspressione> fuori;
    do {
        spazi();
        TermineEspressione termine;
        if (i < n && (t.at(i) == u'\'' || t.at(i) == u'"')) {
            // No escapes: the analysis let through only plain texts.
            const qsizetype chiude = t.indexOf(t.at(i), i + 1);
            if (chiude < 0)
                return {};
            termine.nome = t.mid(i + 1, chiude - i - 1);
            i = chiude + 1;
        } else {
            QString primo;
            if (!nome(primo))
                return {};
            if (primo == u"row") {
                termine.tipo = TermineEspressione::Tipo::Campo;
                if (!segno(u'.') || !nome(termine.nome))
                    return {};
                const qsizetype dopo = i;
                QString metodo;
                if (segno(u'.') && nome(metodo) && metodo == u"substr" && segno(u'(')) {
                    termine.taglia = true;
                    if (!intero(termine.inizio))
                        return {};
                    if (segno(u',') && !intero(termine.lunghezza))
                        return {};
                    if (!segno(u')'))
                        return {};
                } else {
                    i = dopo;
                }
            } else if (primo == u"pagina") {
                termine.tipo = TermineEspressione::Tipo::Pagina;
            } else if (primo == u"totale") {
                termine.tipo = TermineEspressione::Tipo::Totale;
                if (!segno(u'.') || !nome(termine.nome))
                    return {};
            } else if (primo == u"gruppo") {
                termine.tipo = TermineEspressione::Tipo::TotaleGruppo;
                if (!segno(u'.') || !nome(termine.gruppo) || !segno(u'.') || !nome(termine.nome))
                    return {};
            } else {
                return {};
            }
        }
        fuori.append(termine);
    } while (segno(u'+'));
    spazi();
    if (i < n)
        return {};
    return fuori;
}

} // namespace

AnalisiEspressione EspressioniReport::analizza(const QString &espressione)
{
    AnalisiEspressione a;
    const QString t = espressione.trimmed();
    const qsizetype n = t.size();
    bool riga = false, totali = false, variabile = false;
    for (qsizetype i = 0; i < n;) {
        const QChar c = t.at(i);
        if (c == u'\'' || c == u'"') {
            // A text without escapes, closed on its line.
            qsizetype j = i + 1;
            while (j < n && t.at(j) != c && t.at(j) != u'\\' && t.at(j) != u'\n' && t.at(j) != u'\r')
                ++j;
            if (j >= n || t.at(j) != c)
                return a;
            i = j + 1;
        } else if (cifra(c)) {
            // A number: digits and letters (1e5, 0x1f), one decimal point followed by a digit.
            qsizetype j = i;
            while (j < n && parteNome(t.at(j)))
                ++j;
            if (j + 1 < n && t.at(j) == u'.' && cifra(t.at(j + 1))) {
                ++j;
                while (j < n && parteNome(t.at(j)))
                    ++j;
            }
            i = j;
        } else if (inizioNome(c)) {
            qsizetype j = i;
            while (j < n && parteNome(t.at(j)))
                ++j;
            const QStringView nome = QStringView(t).mid(i, j - i);
            qsizetype k = i - 1;
            while (k >= 0 && t.at(k).isSpace())
                --k;
            const bool proprieta = k >= 0 && t.at(k) == u'.' && (k == 0 || t.at(k - 1) != u'.');
            if (proprieta) {
                for (const char16_t *v : proprietaVietate)
                    if (nome == QStringView(v))
                        return a;
            } else {
                const NomeNoto *noto = nullptr;
                for (const NomeNoto &m : nomiNoti)
                    if (nome == QStringView(m.nome))
                        noto = &m;
                if (!noto)
                    return a;
                variabile = variabile || noto->variabile;
                riga = riga || nome == u"row";
                totali = totali || nome == u"totale" || nome == u"gruppo";
            }
            i = j;
        } else if (c == u'=' || c == u'!' || c == u'<' || c == u'>') {
            qsizetype j = i;
            while (j < n && (t.at(j) == u'=' || t.at(j) == u'!' || t.at(j) == u'<' || t.at(j) == u'>'))
                ++j;
            const QStringView operatore = QStringView(t).mid(i, j - i);
            if (operatore.contains(u'=') && !confronto(operatore))
                return a;
            i = j;
        } else if (c == u'+' || c == u'-') {
            if (i + 1 < n && t.at(i + 1) == c)
                return a;
            ++i;
        } else if (c.isSpace() || QStringView(u".,:;?()&|*%^~{}").contains(c)) {
            ++i;
        } else {
            // Escapes, template texts, brackets, slashes (comments, patterns) and anything else.
            return a;
        }
    }
    a.innocua = true;
    a.leggeRiga = riga;
    a.leggeTotali = totali;
    a.costante = !variabile;
    static const QRegularExpression campo(QStringLiteral("^row\\.([A-Za-z_$][A-Za-z0-9_$]*)$"));
    const QRegularExpressionMatch m = campo.match(t);
    if (m.hasMatch() && m.captured(1) != QLatin1String("__proto__"))
        a.campo = m.captured(1);
    a.termini = termini(t);
    return a;
}

} // namespace tavrin
