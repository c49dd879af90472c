#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

namespace tavrin {

class Risultato;

// The declarant of the older yearly customer and supplier list file: the taxpayer, a natural
// person or another subject, and the intermediary who sends the file.
struct DichiaranteElenco {
    bool personafisica = false;
    // Both pages.
    QString codfisc, partiva, sobb_cf, inter_cf, inter_caf;
    QDate inter_data;
    bool predisposta = true;  // "Comunicazione predisposta dal contribuente": inter_imp 1, else 2
    // Natural person.
    QString cognome, nome, sesso = QStringLiteral("M"), comun_nasc, prov_nasc;
    QDate data_nasc;
    // Other subject.
    QString denom, sede, prov_sede;
};

// True when every rule of the declarant's page holds: the names and places of the page given;
// a natural person's fiscal code of 16 characters, another subject's of 16 or 11, each with its
// check character; a VAT number of 11 digits with its check digit; the obliged subject's code
// empty or 11 digits with its check digit; when any of the intermediary's data is given, the
// intermediary's fiscal code (16 characters for another subject) and the date of commitment.
bool dichiarantevalido(const DichiaranteElenco &d);

// The nine VAT codes civa1 to civa9 of the current row of the settings cursor.
QStringList leggicodicinonimponibili(const Risultato &impostazioni);
void scrivicodicinonimponibili(Risultato &impostazioni, const QStringList &codici);

// The declarant kept in the current row of the settings cursor: a natural person when `cognome`
// is not empty; `valido` false when neither `cognome` nor `denom` is.
DichiaranteElenco leggidichiarante(const Risultato &impostazioni, bool &valido);

// Writes the declarant to the current row of the header cursor of the list file (first name
// `nome`), when given, and of the settings cursor (first name `nomep`): the fields of its kind
// of subject and, only when the intermediary's fiscal code is given, the intermediary's.
void scrividichiarante(const DichiaranteElenco &d, Risultato *testata, Risultato &impostazioni);

} // namespace tavrin
