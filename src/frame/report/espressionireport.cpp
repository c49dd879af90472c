#include "frame/report/espressionireport.h"
#include "frame/report/aiutireport.h"
#include "frame/report/sorgenterighe.h"

#include <QDate>
#include <chrono>

namespace tavrin {

namespace {

qint64 adesso()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() + 1;
}

QJSValue valoreJs(QJSEngine &motore, const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        return QJSValue(d.isValid() ? d.toString(Qt::ISODate) : QString());
    }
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
    std::unique_lock<std::mutex> l(mutex_);
    while (!fine_) {
        sveglia_.wait_for(l, std::chrono::milliseconds(20));
        const qint64 inizio = inizio_.load();
        if (inizio != 0 && !interrotto_ && adesso() - inizio > limite_) {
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

bool EspressioniReport::valuta(int handle, QJSValue &risultato, QString &errore)
{
    inizio_ = adesso();
    risultato = compilate_[handle].call();
    bool interrotto = false;
    {
        std::lock_guard<std::mutex> l(mutex_);
        inizio_ = 0;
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

void EspressioniReport::impostaRiga(const SorgenteRighe &righe, int riga)
{
    QJSValue row = motore_.globalObject().property(QStringLiteral("row"));
    if (!row.isObject()) {
        row = motore_.newObject();
        motore_.globalObject().setProperty(QStringLiteral("row"), row);
    }
    for (int c = 0; c < righe.numeroColonne(); ++c)
        row.setProperty(righe.nomeColonna(c), valoreJs(motore_, righe.valore(riga, c)));
}

void EspressioniReport::impostaPagina(int pagina)
{
    motore_.globalObject().setProperty(QStringLiteral("pagina"), pagina);
}

void EspressioniReport::impostaTotaliReport(const QVariantMap &totali)
{
    for (auto it = totali.begin(); it != totali.end(); ++it)
        totale_.setProperty(it.key(), valoreJs(motore_, it.value()));
}

void EspressioniReport::impostaTotaliGruppo(const QString &gruppo, const QVariantMap &totali)
{
    QJSValue g = gruppi_.property(gruppo);
    if (!g.isObject()) {
        g = motore_.newObject();
        gruppi_.setProperty(gruppo, g);
    }
    for (auto it = totali.begin(); it != totali.end(); ++it)
        g.setProperty(it.key(), valoreJs(motore_, it.value()));
}

} // namespace tavrin
