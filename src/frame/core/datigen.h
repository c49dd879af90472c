#pragma once
#include "frame/core/risultato.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace tavrin {

// The data of the open company, loaded at start: settings row, kind of accounting, the firm's
// identity, the current fiscal year.
class datigen {
public:
    QString pondra;
    int id_tavrin = 0;
    int esercur = 0;
    QDate esercinit;
    QDate esercend;
    Risultato datiesercizio;  // the current year's row of `eserc`
    Risultato datigenerali;   // the settings row of `datigen`, every field
    int lasteserc = 0;
    QString denom;
    QString partiva;
    QString codfisc;
    QString via;
    QString citta;
    QString cap;
    QString prov;
    QString luogo_nasc;
    QDate data_nasc;
    QString codattivita;
    QString e_mail;
    QString fax;
    bool stessanum = true;
    QString partitaprecsuc;
    QString skcontoprecsuc;
    int pagedaopenpartita = 0;

    // The value of a field of the settings row; invalid when the row or the field is missing.
    QVariant impostazione(const QString &campo) const;

    // Makes the year current: esercur, its first and last day, and its row of `eserc`.
    void puntaesercizio(int anno);
};

// The company data of the run; null until the first load.
extern datigen *odatigen;

} // namespace tavrin
