// Opening a company as the login opens it (the link to its file, the layout's update check, the
// check of the tables' headers, the password read against the users, the company data of the
// year) on a company of 500,000 journal lines against the same opening on one of 10,000 lines,
// both made in the same way, in alternating order each repetition: the opening must not grow
// with the year's lines. After each opening the checks are looked at: the update check passed,
// no table reported damaged, the supervisor recognised, the year found.
//
// Each company is a new SQLite company of kind 2 for 2012 with its supervisor, filled with plain
// prepared INSERTs: a chart of 445 rows and entries of five lines (annobench.h).
#include "annobench.h"
#include "confronto.h"

#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/password.h"
#include "frame/core/utenti.h"
#include "schema/core/aggiornamentoarchivio.h"
#include "schema/core/nuovaazienda.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace tavrin;

namespace {

const QString LOGIN = QStringLiteral("admin");
const QString PASSWORD = QStringLiteral("Prova-2012");

QTemporaryDir *cartella = nullptr;

// The company of `righe` lines in its own folder; its file, empty when it was not made.
QString creaAzienda(int righe)
{
    const QString sotto = cartella->filePath(QStringLiteral("a%1").arg(righe));
    if (!QDir().mkpath(sotto) || !creaAziendaConSupervisore(sotto, 2, LOGIN, hashPassword(PASSWORD), 2012))
        return {};
    const QString file = QDir(sotto).filePath(FILE_AZIENDA);
    database_link link;
    if (!link.connettidatabase(file, false, false) || !annobench::riempi(link, righe / 5))
        return {};
    link.disconnettidatabase();
    return file;
}

// The opening of the company as the login does it; true when every step passed.
bool apri(const QString &file)
{
    database_link link;
    if (!link.connettidatabase(file, false, false))
        return false;
    AggiornamentoArchivio::Esito esito;
    QString motivo;
    bool ok = AggiornamentoArchivio::aggiorna(link, esito, motivo);
    ok = link.testdbfs() && ok;
    const EsitoAccesso accesso = verificaAccesso(link, LOGIN, PASSWORD);
    ok = ok && !accesso.letturaFallita && accesso.utente;
    {
        datigen dati;
        odbzelnor = &link;
        odatigen = &dati;
        dati.caricadatigen();
        dati.puntaesercizio(2012);
        ok = ok && dati.datigenerali.righe() == 1 && dati.datiesercizio.righe() == 1;
        odatigen = nullptr;
        odbzelnor = nullptr;
    }
    link.disconnettidatabase();
    return ok;
}

void BM_AperturaAzienda(benchmark::State &state)
{
    constexpr int piccola = 10000, grande = 500000;
    static const QString filePiccola = creaAzienda(piccola), fileGrande = creaAzienda(grande);
    if (!confronto::verifica(state, !filePiccola.isEmpty() && !fileGrande.isEmpty(), "aziende di prova non preparate"))
        return;
    confronto::Confronto conf("apertura_500000_righe", "apertura_10000_righe");
    const auto lato = [&](const QString &file) {
        return confronto::cronometra(state, [&] { return apri(file); }, "apertura non riuscita");
    };
    const auto grandeLato = [&] { return lato(fileGrande); };
    const auto piccolaLato = [&] { return lato(filePiccola); };
    // A first opening of each, checked but out of the count: both files were just written.
    grandeLato();
    piccolaLato();
    for (auto _ : state) {
        conf.ripetizione(grandeLato, piccolaLato);
        if (state.error_occurred())
            break;
    }
    state.counters["file_grande_MB"] = double(QFileInfo(fileGrande).size()) / 1e6;
    state.counters["file_piccola_MB"] = double(QFileInfo(filePiccola).size()) / 1e6;
    conf.pubblica(state, grande, "al massimo 1,3");
}

BENCHMARK(BM_AperturaAzienda)->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registraSchema();
    registraViste();
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    cartella = &dir;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    cartella = nullptr;
    return confronto::concludi("apertura di un'azienda di 500.000 righe contro una di 10.000 righe:");
}
