// A workstation for the concurrency tests of the journal's postings, on a shared company database:
//
//   postazione_totali (--sqlite FILE | --pg SERVICE) (--partite | --protocolli | --salvataggi) SEME GIRI
//
// --partite:    stores entries of two lines (cash debit, fees credit), each with its totals added
//               in the entry's own transaction; prints "numreg centesimi" for every entry committed.
// --protocolli: takes the next purchase protocol of 2012 in a transaction of its own (the year's
//               row read for update, advanced, stored); prints every protocol committed.
// --salvataggi: saves through the entry save new movements of two lines (cash debit, fees
//               credit) that take a purchase protocol; prints "numreg protocollo centesimi" for
//               every entry stored.
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/sc_ids.h"
#include "frame/core/transazione.h"
#include "library/core/archiviopartite.h"
#include "journal/core/salvapartita.h"
#include "ledger/core/esercizio.h"
#include "library/core/totaliconti.h"
#include "testsupport/azienda/postazioneprocesso.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>
#include <optional>
#include <utility>
#include <QRandomGenerator>
#include <QTextStream>

using namespace tavrin;

namespace {

RigaPartita riga(const QString &conto, const QString &lato, double importo)
{
    RigaPartita r;
    r.gruppo = conto.left(1).toInt();
    r.conto = conto.mid(1, 2).toInt();
    r.sotto = conto.mid(3, 3).toInt();
    r.dareavere = lato;
    r.importo = importo;
    return r;
}

// One entry and its totals in one transaction; false when it was not committed.
bool registra(database_link &link, int numreg, int primaRiga, double importo)
{
    Partita p;
    p.testata.numreg = numreg;
    p.testata.datareg = QDate(2012, 6, 1);
    p.testata.settore = SETTORE_VENDITE;
    p.testata.codspesa = CODSPESA_MOVIMENTO;
    p.testata.pagcontest = true;
    p.testata.saldato = true;
    p.testata.valuta = 2;
    p.righe << riga(QStringLiteral("101001"), QStringLiteral("D"), importo)
            << riga(QStringLiteral("401001"), QStringLiteral("A"), importo);
    p.righe[0].id_movi = primaRiga;
    p.righe[1].id_movi = primaRiga + 1;
    VariazioniTotali totali;
    for (const RigaPartita &r : p.righe)
        totali.Contipartita(RigaPosting{.importo = r.importo,
                                        .lato = latoDi(r.dareavere),
                                        .conto = r.idConto(),
                                        .saldato = p.testata.saldatoPerCassa(),
                                        .pagamento = p.testata.tipo,
                                        .apertura = p.testata.diapertura,
                                        .classe = r.gruppo == 4 ? QStringLiteral("R") : QStringLiteral("A")});
    Transazione t(link);
    return t.aperta() && scriviTestataERighe(t, p) && totali.registra(t, 2012) && t.commit();
}

// The next purchase protocol, taken in its own transaction; 0 when it was not committed.
int protocollo(database_link &link)
{
    Transazione t(link);
    auto anno = leggiEsercizioPerAggiornare(t, 2012);
    if (!anno.ok || !anno.esercizio)
        return 0;
    Esercizio e = *anno.esercizio;
    ++e.ctprotacq;
    return scriviEsercizio(t, e) && t.commit() ? e.ctprotacq : 0;
}

// A movement that takes a purchase protocol, saved as the entry form saves it; its number and
// protocol, or nothing when it was not stored.
std::optional<std::pair<int, int>> salva(double importo)
{
    Partita p;
    p.testata.datareg = QDate(2012, 6, 1);
    p.testata.datasaldo = p.testata.datareg;
    p.testata.settore = SETTORE_ACQUISTI;
    p.testata.codspesa = CODSPESA_MOVIMENTO;
    p.testata.codpartita = QStringLiteral(" FC");
    p.testata.pagcontest = true;
    p.testata.saldato = true;
    p.testata.valuta = 2;
    p.testata.valutaorig = 2;
    p.testata.causale = QStringLiteral("Incasso");
    p.righe << riga(QStringLiteral("101001"), QStringLiteral("D"), importo)
            << riga(QStringLiteral("401001"), QStringLiteral("A"), importo);
    if (!scrivipartita(p).registrata)
        return std::nullopt;
    return std::pair{p.testata.numreg, p.testata.protocollo};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    int esito = 0;
    auto postazione = test::apriPostazioneAnno("postazione_totali", a, 6, "(--sqlite FILE | --pg SERVIZIO) MODO SEME GIRI", 2012, esito);
    if (!postazione)
        return esito;
    QRandomGenerator caso(a[4].toUInt());
    const int giri = a[5].toInt();
    QTextStream out(stdout);
    const bool protocolli = a[3] == QLatin1String("--protocolli");
    const bool salvataggi = a[3] == QLatin1String("--salvataggi");
    for (int i = 0; salvataggi && i < giri && esito == 0; ++i) {
        const qint64 centesimi = 1 + qint64(caso.bounded(100000));
        std::optional<std::pair<int, int>> fatta;
        for (int prova = 0; prova < 20 && !fatta; ++prova)
            fatta = salva(double(centesimi) / 100.0);
        if (!fatta)
            esito = 5;
        else
            out << fatta->first << ' ' << fatta->second << ' ' << centesimi << '\n';
    }
    for (int i = 0; protocolli && i < giri && esito == 0; ++i) {
        int numero = 0;
        for (int prova = 0; prova < 20 && numero == 0; ++prova)
            numero = protocollo(*postazione->link);
        if (numero == 0)
            esito = 5;
        else
            out << numero << '\n';
    }
    for (int i = 0; !protocolli && !salvataggi && i < giri && esito == 0; ++i) {
        const int numreg = ocursorid->nuovoid(QStringLiteral("partcapo"));
        const int primaRiga = ocursorid->nuovoid(QStringLiteral("partmovi"), 2);
        if (numreg <= 0 || primaRiga <= 0) {
            esito = 4;
            break;
        }
        const qint64 centesimi = 1 + qint64(caso.bounded(100000));
        // A workstation whose lock wait ran out tries again, as its user would.
        bool fatto = false;
        for (int prova = 0; prova < 20 && !fatto; ++prova)
            fatto = registra(*postazione->link, numreg, primaRiga, double(centesimi) / 100.0);
        if (!fatto)
            esito = 5;
        else
            out << numreg << ' ' << centesimi << '\n';
    }
    out.flush();
    postazione.reset();
    return esito;
}
