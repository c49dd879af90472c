#include "frame/report/espressionireport.h"
#include "frame/report/aiutireport.h"
#include "frame/report/sorgenterighe.h"

#include <QJSEngine>
#include <QMap>
#include <QRegularExpression>
#include <QStringView>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tavrin {

namespace {

qint64 adesso()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() + 1;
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

// Names the engine offers beyond what the layouts need; removed from the sandbox.
const char *const superflui[] = {"URL", "URLSearchParams", "SharedArrayBuffer", "Atomics", "Promise"};

} // namespace

// The script engine and what lives with it: the helpers' object, the functions that write the
// row and the totals, the compiled expressions, and the watch that interrupts a long run.
struct EspressioniReport::Motore {
    Motore(const QVariantMap &parametri, const AmbienteNativo &ambiente, int limite);
    ~Motore();
    void sorveglia();
    // An expression as a function of no arguments; undefined, with the engine's message in
    // errore, when it does not compile.
    QJSValue compila(const QString &espressione, QString &errore);
    QJSValue funzione(const QString &testo);
    void nomiTotali(const QStringList &totali, const QStringList &gruppi);

    QJSEngine motore;
    std::unique_ptr<AiutiReport> aiuti;
    std::vector<QJSValue> compilate;  // by handle; undefined until compiled
    QJSValue gruppi;
    QJSValue totale;
    // Compiled once and called for every row: they write the properties by name in JavaScript,
    // where the engine keeps the names, instead of one lookup of each name per call.
    QJSValue scriviRiga;
    QStringList colonneRiga;
    QJSValue scriviTotali;
    QJSValueList argomentiTotali;

    std::atomic<int> limite;
    quint64 corse = 0;                // evaluations begun
    std::atomic<quint64> inCorso{0};  // the number of the running evaluation; 0: none runs
    std::atomic<bool> interrotto{false};
    bool fine = false;
    std::mutex mutex;
    std::condition_variable sveglia;
    std::thread sorvegliante;
};

EspressioniReport::Motore::Motore(const QVariantMap &parametri, const AmbienteNativo &ambiente, int limiteIniziale)
    : limite(limiteIniziale)
{
    aiuti = std::make_unique<AiutiReport>(ambiente.valutacur);
    QJSValue globale = motore.globalObject();
    for (const char *nome : superflui)
        globale.deleteProperty(QString::fromLatin1(nome));

    QJSValue env = motore.newObject();
    for (auto it = parametri.begin(); it != parametri.end(); ++it)
        env.setProperty(it.key(), valoreDaVariant(it.value()).js());
    const QJSValue piede = motore.evaluate(QStringLiteral(
        "(function(a, b) { return function(solodata) { return solodata ? b : a; }; })"));
    env.setProperty(QStringLiteral("stampatoil"),
                    piede.call({QJSValue(ambiente.stampatoil), QJSValue(ambiente.stampatoilSoloData)}));
    const QJSValue congela = motore.evaluate(QStringLiteral("Object.freeze"));
    globale.setProperty(QStringLiteral("oreportenv"), congela.call({env}));

    // The helpers call the C++ object through a closure: the expressions see plain functions.
    QJSEngine::setObjectOwnership(aiuti.get(), QJSEngine::CppOwnership);
    const QJSValue ponte = motore.evaluate(QStringLiteral(
        "(function(a) { return {"
        " lire: function(x) { return a.lire(Number(x)); },"
        " euro: function(x) { return a.euro(Number(x)); },"
        " importo: function(x) { return a.importo(Number(x)); },"
        " data: function(x) { return a.data(x === undefined || x === null ? '' : x); },"
        " numero: function(x, d) { return a.numero(Number(x), d === undefined ? 0 : Number(d)); }"
        " }; })"));
    const QJSValue funzioni = ponte.call({motore.newQObject(aiuti.get())});
    for (const char *nome : {"lire", "euro", "importo", "data", "numero"})
        globale.setProperty(QString::fromLatin1(nome), funzioni.property(QString::fromLatin1(nome)));

    // The period of the print, from the parameters data_da and data_a.
    globale.setProperty(QStringLiteral("periodo"),
                        motore.evaluate(QStringLiteral(
                            "(function(d, e) { return function() {"
                            " var da = d(e.data_da), a = d(e.data_a);"
                            " return da && a ? 'Periodo dal ' + da + ' al ' + a : da ? 'Dal ' + da : a ? 'Fino al ' + a : '';"
                            " }; })"))
                            .call({funzioni.property(QStringLiteral("data")), globale.property(QStringLiteral("oreportenv"))}));
    globale.setProperty(QStringLiteral("row"), motore.newObject());
    globale.setProperty(QStringLiteral("pagina"), ambiente.pagina);
    totale = motore.newObject();
    totale.setProperty(QStringLiteral("righe"), 0);
    globale.setProperty(QStringLiteral("totale"), totale);
    gruppi = motore.newObject();
    globale.setProperty(QStringLiteral("gruppo"), gruppi);
    if (ambiente.totaliNominati)
        nomiTotali(ambiente.nomiTotali, ambiente.nomiGruppi);

    sorvegliante = std::thread([this] { sorveglia(); });
}

EspressioniReport::Motore::~Motore()
{
    {
        std::lock_guard<std::mutex> l(mutex);
        fine = true;
    }
    sveglia.notify_all();
    sorvegliante.join();
}

void EspressioniReport::Motore::sorveglia()
{
    // The run is timed from when the watch first sees it, at most one wake-up after it began:
    // the evaluations themselves read no clock.
    std::unique_lock<std::mutex> l(mutex);
    quint64 vista = 0;
    qint64 dal = 0;
    while (!fine) {
        sveglia.wait_for(l, std::chrono::milliseconds(20));
        const quint64 corsa = inCorso.load();
        if (corsa != vista) {
            vista = corsa;
            dal = adesso();
        } else if (corsa != 0 && !interrotto && adesso() - dal > limite) {
            interrotto = true;
            motore.setInterrupted(true);
        }
    }
}

QJSValue EspressioniReport::Motore::compila(const QString &espressione, QString &errore)
{
    const QJSValue f = motore.evaluate(QStringLiteral("(function() { return (\n") + espressione + QStringLiteral("\n); })"));
    if (f.isError() || !f.isCallable()) {
        errore = f.toString();
        return QJSValue();
    }
    return f;
}

QJSValue EspressioniReport::Motore::funzione(const QString &testo)
{
    const QJSValue f = motore.evaluate(testo);
    Q_ASSERT(f.isCallable());
    return f;
}

void EspressioniReport::Motore::nomiTotali(const QStringList &totali, const QStringList &nomiGruppi)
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
    for (const QString &g : nomiGruppi)
        corpo += oggetto(QStringLiteral("G[%1]").arg(letterale(g))) + proprieta(QStringLiteral("o"));
    QStringList argomenti{QStringLiteral("t"), QStringLiteral("G")};
    for (int v = 0; v < argomento; ++v)
        argomenti << QStringLiteral("v%1").arg(v);
    scriviTotali = funzione(QStringLiteral("(function(%1) { %2})").arg(argomenti.join(QLatin1Char(',')), corpo));
    argomentiTotali = {totale, gruppi};
}

EspressioniReport::EspressioniReport(const QVariantMap &parametri, const QString &stampatoil,
                                     const QString &stampatoilSoloData)
    : parametri_(parametri)
{
    ambiente_.valutacur = parametri.value(QStringLiteral("valutacur")).toInt();
    for (auto it = parametri.begin(); it != parametri.end(); ++it)
        ambiente_.parametri.insert(it.key(), valoreDaVariant(it.value()));
    // The engine's `stampatoil` takes the place of a parameter of that name.
    ambiente_.parametri.remove(QStringLiteral("stampatoil"));
    ambiente_.stampatoil = stampatoil;
    ambiente_.stampatoilSoloData = stampatoilSoloData;
}

EspressioniReport::~EspressioniReport() = default;

EspressioniReport::Motore &EspressioniReport::motore()
{
    if (!motore_) {
        motore_ = std::make_unique<Motore>(parametri_, ambiente_, limite_);
        motore_->compilate.resize(compilate_.size());
    }
    return *motore_;
}

void EspressioniReport::impostaLimite(int millisecondi)
{
    limite_ = millisecondi;
    if (motore_)
        motore_->limite = millisecondi;
}

void EspressioniReport::raccogli()
{
    if (motore_)
        motore_->motore.collectGarbage();
}

bool EspressioniReport::nativa(const QString &espressione) { return EspressioneNativa::leggi(espressione) != nullptr; }

int EspressioniReport::compila(const QString &espressione, QString &errore)
{
    Compilata c;
    c.testo = espressione;
    c.nativa = EspressioneNativa::leggi(espressione);
    QJSValue f;
    if (!c.nativa) {
        f = motore().compila(espressione, errore);
        if (f.isUndefined())
            return -1;
        soloMotore_ = soloMotore_ || !analizza(espressione).innocua;
    }
    compilate_.push_back(std::move(c));
    if (motore_)
        motore_->compilate.push_back(f);
    return int(compilate_.size()) - 1;
}

bool EspressioniReport::valuta(int handle, QJSValue &risultato, QString &errore, bool riga, bool totali)
{
    const Compilata &c = compilate_[std::size_t(handle)];
    if (c.nativa && !soloMotore_) {
        ValoreJs v;
        if (c.nativa->valuta(ambiente_, v)) {
            risultato = v.js();
            return true;
        }
    }
    Motore &m = motore();
    QJSValue &f = m.compilate[std::size_t(handle)];
    if (f.isUndefined()) {
        // An expression read here, and so valid, that the engine runs for a value it met.
        f = m.compila(c.testo, errore);
        if (f.isUndefined())
            return false;
    }
    m.inCorso = ++m.corse;
    // Under the watch too: what an expression left in `row` runs while it is written.
    if (riga && rigaCambiata_ && ambiente_.righe) {
        scriviRiga(m);
        rigaCambiata_ = false;
    }
    if (totali && totaliCambiati_ && !m.scriviTotali.isUndefined()) {
        m.argomentiTotali.resize(2);
        for (const double v : std::as_const(ambiente_.valoriTotali))
            m.argomentiTotali.append(QJSValue(v));
        m.scriviTotali.call(m.argomentiTotali);
        totaliCambiati_ = false;
    }
    risultato = f.call();
    bool interrotto = false;
    {
        std::lock_guard<std::mutex> l(m.mutex);
        m.inCorso = 0;
        interrotto = m.interrotto;
        if (interrotto) {
            m.motore.setInterrupted(false);
            m.interrotto = false;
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

void EspressioniReport::impostaRiga(const SorgenteRighe &righe, int riga)
{
    if (&righe != ambiente_.righe) {
        ++ambiente_.generazioneRighe;
        QStringList colonne;
        for (int c = 0; c < righe.numeroColonne(); ++c)
            colonne << righe.nomeColonna(c);
        // The engine's `row` keeps what an earlier source's columns put there.
        for (const QString &n : std::as_const(colonneViste_))
            if (!colonne.contains(n))
                ambiente_.righeMiste = true;
        for (const QString &n : std::as_const(colonne))
            if (!colonneViste_.contains(n))
                colonneViste_ << n;
    }
    ambiente_.righe = &righe;
    ambiente_.riga = riga;
    rigaCambiata_ = true;
}

QJSValue EspressioniReport::valoreRiga(int colonna) const
{
    return valoreDaVariant(ambiente_.righe->valore(ambiente_.riga, colonna)).js();
}

QVariant EspressioniReport::valoreRigaGrezzo(int colonna) const
{
    return ambiente_.righe->valore(ambiente_.riga, colonna);
}

void EspressioniReport::scriviRiga(Motore &m)
{
    const SorgenteRighe &righe = *ambiente_.righe;
    const int riga = ambiente_.riga;
    const int n = righe.numeroColonne();
    if (m.colonneRiga.size() != n || m.scriviRiga.isUndefined() ||
        [&] {
            for (int c = 0; c < n; ++c)
                if (m.colonneRiga.at(c) != righe.nomeColonna(c))
                    return true;
            return false;
        }()) {
        // The global `row` (made an object again when an expression put something else there),
        // then every column in order.
        m.colonneRiga.clear();
        QString corpo = QStringLiteral("var ") + oggetto(QStringLiteral("g.row"));
        QStringList argomenti{QStringLiteral("g")};
        for (int c = 0; c < n; ++c) {
            m.colonneRiga << righe.nomeColonna(c);
            argomenti << QStringLiteral("a%1").arg(c);
            corpo += QStringLiteral("o[%1] = a%2; ").arg(letterale(righe.nomeColonna(c))).arg(c);
        }
        m.scriviRiga = m.funzione(QStringLiteral("(function(%1) { %2})").arg(argomenti.join(QLatin1Char(',')), corpo));
    }
    QJSValueList valori;
    valori.reserve(n + 1);
    valori << m.motore.globalObject();
    for (int c = 0; c < n; ++c)
        valori << valoreDaVariant(righe.valore(riga, c)).js();
    m.scriviRiga.call(valori);
}

void EspressioniReport::impostaPagina(int pagina)
{
    ambiente_.pagina = pagina;
    if (motore_)
        motore_->motore.globalObject().setProperty(QStringLiteral("pagina"), pagina);
}

void EspressioniReport::nomiTotali(const QStringList &totali, const QStringList &gruppi)
{
    ambiente_.totaliRinominati = ambiente_.totaliNominati;
    ambiente_.totaliNominati = true;
    ambiente_.totaliScritti = false;
    ambiente_.nomiTotali = totali;
    ambiente_.nomiGruppi = gruppi;
    ++ambiente_.generazioneTotali;
    if (motore_)
        motore_->nomiTotali(totali, gruppi);
}

void EspressioniReport::impostaTotali(const QList<double> &valori)
{
    // Handed to the engine only before an expression that reads them.
    ambiente_.valoriTotali.resize(0);
    ambiente_.valoriTotali.append(valori);
    ambiente_.totaliScritti = ambiente_.totaliNominati;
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
    return a;
}

} // namespace tavrin
