// A workstation that imports the family's issued invoices of a range of numbers, each one held
// a moment inside its transaction so that two of them started together meet:
//
//   postazione_fatture --sqlite FILE FAMIGLIA DA A
//
// Prints "importati K" at the end, and every message it was shown. Exit codes: 2 wrong
// arguments, 3 no company, 4 no family archive, 0 otherwise.
#include "frame/core/arrayazienda.h"
#include "frame/core/messaggi.h"
#include "registry/core/importafatture.h"
#include "testsupport/azienda/postazioneprocesso.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

using namespace tavrin;

namespace {

// The default answers, every message printed.
class RisposteStampate : public RisponditoreAvvisi {
public:
    QString rispondi(const QString &testo, int, const QString &predefinito, bool) override
    {
        std::printf("avviso %s\n", qPrintable(QString(testo).replace(u'\n', u' ')));
        std::fflush(stdout);
        return predefinito;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    int esito = 0;
    auto p = test::apriPostazioneAnno("postazione_fatture", a, 6, "--sqlite FILE FAMIGLIA DA A", 2012, esito);
    if (!p)
        return esito;
    RisposteStampate risposte;
    impostaRisponditore(&risposte);
    database_link famiglia;
    if (!test::apriFamigliaPostazione("postazione_fatture", famiglia, a[3]))
        return 4;
    CriteriFatture c;
    c.da = a[4];
    c.a = a[5];
    c.codnimp = QStringLiteral("F1");
    const EsitoImportFatture e = importafatture(c, {}, [](int) {
        QThread::msleep(150);
        return true;
    });
    std::printf("importati %d\n", e.importati);
    std::fflush(stdout);
    odbpondra = nullptr;
    return 0;
}
