// A workstation that saves journal entries through the entry save, for the reliability tests:
//
//   postazione_registrazioni (--sqlite FILE | --pg SERVICE) SEME GIRI
//
// Saves GIRI mixed entries of 2012 in turn: purchase invoices (they take the next protocol),
// sales invoices (numbered the year's counter + 1 as read just before, tried again with a fresh
// number when another workstation took it), movements, and re-saves of its own earlier entries
// with changed amounts; after every tenth save it deletes one of its own entries (refused unless
// it is the last of its numbering). Prints "numreg kind" for every entry stored and "numreg E"
// for every entry deleted, at once.
#include "frame/core/arrayazienda.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/sc_ids.h"
#include "journal/core/eliminapartita.h"
#include "journal/core/salvapartita.h"
#include "ledger/core/esercizio.h"
#include "library/core/tipocontabilita.h"
#include "testsupport/azienda/postazioneprocesso.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTextStream>

#include <cstdio>

using namespace tavrin;

namespace {

RigaPartita riga(const QString &conto, const QString &lato, double importo, const QString &codiva = QString())
{
    RigaPartita r;
    r.gruppo = conto.left(1).toInt();
    r.conto = conto.mid(1, 2).toInt();
    r.sotto = conto.mid(3, 3).toInt();
    r.dareavere = lato;
    r.importo = importo;
    r.codiva = codiva;
    return r;
}

TestataPartita testata(int settore, int codspesa, const QDate &data)
{
    TestataPartita t;
    t.datareg = data;
    t.settore = settore;
    t.codspesa = codspesa;
    t.valuta = 2;
    t.valutaorig = 2;
    return t;
}

Partita fattura(int settore, const QString &numero, double imponibile, const QDate &data)
{
    Partita p;
    p.testata = testata(settore, CODSPESA_FATTURA, data);
    p.testata.codocum = numero;
    p.testata.datadocum = data;
    p.testata.codcliforn = 1 + QRandomGenerator::global()->bounded(12);
    p.testata.denom = QStringLiteral("Parte %1").arg(p.testata.codcliforn);
    const double iva = qRound64(imponibile * 22) / 100.0;
    p.testata.importot = imponibile + iva;
    if (settore == SETTORE_ACQUISTI)
        p.righe << riga(QStringLiteral("301001"), QStringLiteral("D"), imponibile)
                << riga(QStringLiteral("102003"), QStringLiteral("D"), iva, QStringLiteral("22"))
                << riga(QStringLiteral("201001"), QStringLiteral("A"), imponibile + iva);
    else
        p.righe << riga(QStringLiteral("102001"), QStringLiteral("D"), imponibile + iva)
                << riga(QStringLiteral("401001"), QStringLiteral("A"), imponibile)
                << riga(QStringLiteral("201003"), QStringLiteral("A"), iva, QStringLiteral("22"));
    p.testata.datascadf1 = data.addDays(30);
    p.testata.impscad1 = p.testata.importot;
    return p;
}

Partita movimento(double importo, const QDate &data)
{
    Partita p;
    p.testata = testata(SETTORE_ACQUISTI, CODSPESA_MOVIMENTO, data);
    p.testata.pagcontest = true;
    p.testata.saldato = true;
    p.testata.datasaldo = data;
    p.testata.causale = QStringLiteral("Spese");
    p.righe << riga(QStringLiteral("301001"), QStringLiteral("D"), importo)
            << riga(QStringLiteral("101001"), QStringLiteral("A"), importo);
    return p;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    int esito = 0;
    auto postazione = test::apriPostazioneAnno("postazione_registrazioni", a, 5, "(--sqlite FILE | --pg SERVIZIO) SEME GIRI", 2012, esito);
    if (!postazione)
        return esito;
    if (!caricaarraycodiva(qualecont()))
        return 4;
    QRandomGenerator caso(a[3].toUInt());
    const int giri = a[4].toInt();
    QTextStream out(stdout);
    QList<Partita> mie;
    for (int i = 0; i < giri && esito == 0; ++i) {
        const int tipo = int(caso.bounded(4));
        const QDate data = QDate(2012, 1, 1).addDays(int(caso.bounded(360)));
        const double importo = double(1 + caso.bounded(500000)) / 100.0;
        bool fatto = false;
        // A save that lost its number or its lock to another workstation is tried again, as its
        // user would.
        for (int prova = 0; prova < 200 && !fatto; ++prova) {
            Partita p;
            OpzioniSalvataggio o;
            if (tipo == 0) {
                p = fattura(SETTORE_ACQUISTI, QStringLiteral("A%1-%2").arg(a[3]).arg(i), importo, data);
            } else if (tipo == 1) {
                const LetturaEsercizio e = leggiRigaEsercizio(*postazione->link, 2012);
                if (!e.ok || !e.esercizio)
                    continue;
                // Sales invoices are dated in order of their numbers: the last date stays.
                const QDate ultima = e.esercizio->lastdfven.isValid() ? e.esercizio->lastdfven : QDate(2012, 1, 1);
                p = fattura(SETTORE_VENDITE, QString::number(e.esercizio->ctfattven + 1), importo, ultima);
            } else if (tipo == 2 || mie.isEmpty()) {
                p = movimento(importo, data);
            } else {
                p = mie.at(int(caso.bounded(mie.size())));
                o.inaggiornamento = p.testata.numreg;
                o.dasaldare = false;
                if (p.testata.movimento()) {
                    p.righe[0].importo = importo;
                    p.righe[1].importo = importo;
                } else {
                    p.testata.causale = QStringLiteral("Rivista %1").arg(i);
                }
            }
            const EsitoSalvataggio s = scrivipartita(p, o);
            fatto = s.registrata;
            if (fatto) {
                if (o.inaggiornamento > 0) {
                    for (Partita &m : mie)
                        if (m.testata.numreg == p.testata.numreg)
                            m = p;
                } else {
                    mie << p;
                }
                out << p.testata.numreg << ' ' << p.testata.tipoDocumento() << Qt::endl;
                std::fflush(stdout);
            }
        }
        if (!fatto)
            esito = 5;
        if (fatto && i % 10 == 9 && !mie.isEmpty()) {
            const int quale = int(caso.bounded(mie.size()));
            const int numreg = mie.at(quale).testata.numreg;
            if (eliminarecord(numreg).eliminata) {
                mie.removeAt(quale);
                out << numreg << " E" << Qt::endl;
                std::fflush(stdout);
            }
        }
    }
    out.flush();
    postazione.reset();
    return esito;
}
