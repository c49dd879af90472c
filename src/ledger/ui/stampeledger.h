#pragma once
#include <QDate>
#include <QMetaType>
#include <QString>

namespace tavrin {

// The prints and exports of the reclassified income statement and of the cash forecast, and
// the routines by which the menus and the service prints reach them.

// The reclassified balance of the period from the reclassified lines (`fonte` 1) or from the
// journal (2, on the basis `base`: 1 accrual, 2 cash), printed with a layout "BILRICL" or
// exported to "TmpBilRicl" and a number. "Archivio privo di dati." when there is nothing to
// show. Returns the exported file; "" otherwise.
QString bilpercontoricl(int fonte, bool esporta, const QDate &da, const QDate &a, int base);

// The reclassified lines of the period, printed with a layout "PRPARTRCL" (description "Periodo
// dal … al …") or exported to "TmpPartiRiclas" and a number. Returns the exported file; ""
// otherwise.
QString stampapartricl(bool esporta, const QDate &da, const QDate &a);

// The cash forecast of the menu: asks the reference date with the date prompt `GIROIVA`
// (opened with 2), computes and prints the summary with a layout "PREVCASSA". True when it was
// printed.
bool PrevSitCassa(const QDate &oggi = QDate::currentDate());
// The same for a reference date already chosen.
bool stampaPrevisioneCassa(const QDate &riferimento, const QDate &oggi);

// The arguments of "bilpercontoricl" and "stampapartricl" when they run by name.
struct ArgomentiBilancioRiclassificato {
    int fonte = 1;         // 1 the reclassified lines, 2 the journal
    bool esporta = false;  // exported instead of printed
    QDate da, a;           // the period
    int base = 1;          // from the journal: 1 accrual, 2 cash
};
struct ArgomentiRigheRiclassificate {
    bool esporta = false;
    QDate da, a;
};

// Registers "bilpercontoricl", "stampapartricl" (with the arguments above) and "PrevSitCassa"
// as the program's routines.
void registraStampeLedger();

} // namespace tavrin

Q_DECLARE_METATYPE(tavrin::ArgomentiBilancioRiclassificato)
Q_DECLARE_METATYPE(tavrin::ArgomentiRigheRiclassificate)
