/*
 * Grows an in-memory table by columns and rows in any order, keeping each stored row exactly as
 * wide as the column list.
 */
#include "frame/report/tabellarighe.h"

#include <QDate>

namespace tavrin {

int TabellaRighe::aggiungiColonna(const QString &nome, TipoCampo tipo)
{
    nomi_.append(nome);
    tipi_.append(tipo);
    for (QVariantList &r : righe_)
        r.append(valoreVuoto(tipo));
    return int(nomi_.size()) - 1;
}

void TabellaRighe::aggiungiRiga(const QVariantList &valori)
{
    QVariantList r;
    r.reserve(nomi_.size());
    // With three columns and one value given, cells 1 and 2 take their columns' empty values; a
    // fourth value is never read.
    for (int c = 0; c < nomi_.size(); ++c)
        r.append(c < valori.size() ? valori.at(c) : valoreVuoto(tipi_.at(c)));
    righe_.append(r);
}

QVariant TabellaRighe::valoreVuoto(TipoCampo tipo)
{
    switch (tipo) {
    case TipoCampo::Testo: return QString();
    case TipoCampo::Intero: return 0;
    case TipoCampo::Decimale: return 0.0;
    case TipoCampo::Data: return QDate();
    case TipoCampo::Logico: return false;
    }
    return QVariant();
}

} // namespace tavrin
