#include "assets/core/quotechiusura.h"
#include "assets/core/archiviocespiti.h"
#include "assets/core/motorecespiti.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_tabelle.h"
#include "frame/core/utilita.h"
#include "library/core/importi.h"

#include <memory>
#include <optional>

namespace tavrin {

EsitoQuoteChiusura quotechiusura(int anno, int valuta, QList<QuotaCespite> &quote)
{
    if (!odbzelnor)
        return EsitoQuoteChiusura::Errore;
    const auto cespiti = odbzelnor->eseguiquery2(
        QStringLiteral("SELECT * FROM %1.cespiti WHERE eserfine <= 0 AND esercstop < ? ORDER BY bene_id")
            .arg(odbzelnor->schema()),
        {anno});
    if (!cespiti)
        return EsitoQuoteChiusura::Errore;
    if (cespiti->righe() == 0)
        return EsitoQuoteChiusura::Fatto;
    if (!controllocespiti(*cespiti, valuta))
        return EsitoQuoteChiusura::ArchivioNonValido;

    const std::unique_ptr<CursoreVista> vistaCespite = CursoreVista::apri(QStringLiteral("W_CESPITI"), NomeUnico());
    const std::unique_ptr<CursoreVista> vistaPiano = CursoreVista::apri(QStringLiteral("W_CESPMOVI"), NomeUnico());
    if (!vistaCespite || !vistaPiano)
        return EsitoQuoteChiusura::Errore;
    const auto oCespite = creasupercursor(odbzelnor, QStringLiteral("sc_cesp"), vistaCespite.get());
    const auto oPiano = creasupercursor(odbzelnor, QStringLiteral("sc_movcesp"), vistaPiano.get());
    auto *cespite = dynamic_cast<sc_cesp *>(oCespite.get());
    auto *piano = dynamic_cast<sc_movcesp *>(oPiano.get());
    if (!cespite || !piano)
        return EsitoQuoteChiusura::Errore;
    piano->multirecord = true;

    const int colonnaBene = cespiti->indiceColonna(QStringLiteral("bene_id"));
    for (int i = 0; i < cespiti->righe(); ++i) {
        const int bene = int(cespiti->intero(i, colonnaBene));
        if (!cespite->leggirecord(0, bene))
            return EsitoQuoteChiusura::Errore;
        if (cespite->cursore()->eof())
            continue;
        const SchedaCespite scheda = leggischeda(*cespite->cursore());
        const EsitoPianoAmmto esito = pianoammto(*cespite, *piano, {2, 0, false, anno + 1, 1, QDate()});
        if (esito.senzaCambio) {
            // A plan in lire that cannot go on in euro is never left out of the closing unnoticed.
            impostaErrore(ERR_CONTINUA,
                          testoSenzaCambio(VALUTA_LIRA, VALUTA_EURO,
                                           QStringLiteral("quote del cespite %1 \"%2\" non calcolate.")
                                               .arg(bene)
                                               .arg(cespiti->valore(i, QStringLiteral("b_descr")).toString().trimmed())));
            return EsitoQuoteChiusura::Errore;
        }
        if (!esito.completo)
            continue;
        const CursoreVista &righe = *piano->cursore();
        std::optional<double> q;
        for (int r = 0; r < righe.righe() && !q; ++r)
            if (!righe.cancellata(r) && righe.valore(r, QStringLiteral("eserc")).toInt() == anno)
                q = righe.valore(r, QStringLiteral("quota")).toDouble();
        if (!q) {
            piano->restorerecord();
            cespite->restorerecord();
            continue;
        }
        CursoreVista &carta = *cespite->cursore();
        carta.imposta(QStringLiteral("esercstop"), anno);
        if (esito.annofine == anno)
            carta.imposta(QStringLiteral("eserfine"), anno);
        if (!registracespite(*cespite, *piano))
            return EsitoQuoteChiusura::Errore;
        QuotaCespite c;
        c.bene_id = bene;
        c.descrizione = cespiti->valore(i, QStringLiteral("b_descr")).toString().trimmed();
        c.quota = *q;
        c.tipoamto = scheda.tipoamto;
        c.percambile = scheda.percambile;
        c.contopatri = scheda.contopatri.trimmed();
        c.contofondo = scheda.contofondo.trimmed();
        c.contocosto = scheda.contocosto.trimmed();
        c.contoinde = scheda.contoinde.trimmed();
        quote.append(c);
    }
    return EsitoQuoteChiusura::Fatto;
}

} // namespace tavrin
