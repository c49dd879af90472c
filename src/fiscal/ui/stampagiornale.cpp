/*
 * Prepares the journal prints: one handler class serves both registered kinds, told apart by the
 * variant it settles in preliminari. leggi then builds a block reader from the print context and
 * that variant, and keeps it in flusso_. The title, the heading code and the layout pattern depend
 * on the variant, so preliminari has to run first; parametri takes its totals from the reader, so
 * it needs a leggi that answered Pronta.
 */
#include "fiscal/ui/stampagiornale.h"
#include "fiscal/core/giornale.h"
#include "fiscal/core/stampefiscali.h"
#include "fiscal/ui/stampafiscale.h"
#include "frame/core/database_link.h"
#include "frame/core/messaggi.h"
#include "frame/report/reportenv.h"
#include "frame/ui/registroform.h"

namespace tavrin {

namespace {

class StampaGiornale : public StampaFiscale {
public:
    bool preliminari(ContestoStampaFiscale &c) override
    {
        // The receipts and payments register fixes its variant without asking, and leaves c.cassa
        // as it came.
        if (c.tipo == STAMPA_INCASSI_PAGAMENTI) {
            variante_ = VarianteGiornale::IncassiPagamenti;
            return true;
        }
        variante_ = VarianteGiornale::Giornale;
        if (!c.cassa)
            return true;
        // In the cash kinds the user chooses the cash register or the accrual journal book.
        const int scelta = apriForm(QStringLiteral("CD_GIORNALE"), {true}, true).toInt();
        // Answer 1 keeps c.cassa and takes the chronological register; 2 clears c.cassa, so the
        // title is built for accrual accounting. Anything else stops the print, including an
        // answer that does not convert to a number, which toInt turns into 0.
        if (scelta == 1)
            variante_ = VarianteGiornale::Cronologico;
        else if (scelta == 2)
            c.cassa = false;
        else
            return false;
        return true;
    }
    int codiceIntestazione(const ContestoStampaFiscale &c) const override
    {
        return tavrin::codiceIntestazione(c.tipo, variante_ == VarianteGiornale::Cronologico);
    }
    QString titolo(const ContestoStampaFiscale &c) const override
    {
        return titoloStampa(c.tipo, c.cassa, c.data_da, c.data_a, c.anno, variante_ == VarianteGiornale::Cronologico);
    }
    EsitoLettura leggi(const ContestoStampaFiscale &c, const std::function<void(int)> &avanzamento) override
    {
        if (!odbzelnor)
            return EsitoLettura::Errore;
        RichiestaGiornale r;
        r.variante = variante_;
        r.anno = c.anno;
        r.data_da = c.data_da;
        r.data_a = c.data_a;
        r.ripartenza = c.ripartenza;
        r.valuta = c.valuta;
        // Read in runs of days, page by page, rather than the whole year at once.
        flusso_ = std::make_unique<FlussoGiornale>(*odbzelnor, r, impostazioniRegistro());
        if (!flusso_->leggi(avanzamento))
            return EsitoLettura::Errore;
        const LibroGiornale &libro = flusso_->libro();
        // Tested before the restart number, so a period without lines answers Vuota rather than a
        // refusal.
        if (libro.lineeEsaminate == 0)
            return EsitoLettura::Vuota;
        if (libro.ripartenzaOltre) {
            // Printing the period with no line counted in its totals would be a book that does not
            // add up: the number is refused.
            FaMyAlert(QStringLiteral("Il numero di ripartenza %1 supera l'ultimo numero del periodo (%2): "
                                     "indica un numero fino a %2, oppure 0 per stampare il periodo.")
                          .arg(c.ripartenza)
                          .arg(libro.ultimoNumero));
            // With restart number 500 and last number 320 the message shows 500 once and 320
            // twice, since arg replaces both %2 marks.
            return EsitoLettura::Rifiutata;
        }
        return EsitoLettura::Pronta;
    }
    void parametri(const ContestoStampaFiscale &, reportenv &env) const override
    {
        const LibroGiornale &libro = flusso_->libro();
        env.totatti = libro.darePeriodo;
        env.totpassi = libro.averePeriodo;
        env.totcosti = libro.dareProgressivo;
        env.totricavi = libro.avereProgressivo;
        // The lines read before those printed: the first page's carry-over.
        env.importo1 = libro.dareRiporto;
        env.importo2 = libro.avereRiporto;
    }
    QString modelli() const override
    {
        // Only the journal variant takes GIORNALE, so the receipts and payments register shares
        // CRONO with the chronological one.
        return variante_ == VarianteGiornale::Giornale ? QStringLiteral("GIORNALE") : QStringLiteral("CRONO");
    }
    // Stays empty: the lines to print come through flusso().
    const Risultato &cursore() const override { return nessuna_; }
    FlussoRighe *flusso() override { return flusso_.get(); }

private:
    VarianteGiornale variante_ = VarianteGiornale::Giornale;
    std::unique_ptr<FlussoGiornale> flusso_;
    Risultato nessuna_;
};

} // namespace

void registraStampeGiornale()
{
    for (int tipo : {STAMPA_GIORNALE, STAMPA_INCASSI_PAGAMENTI})
        registraStampaFiscale(tipo, [] { return std::make_unique<StampaGiornale>(); });
}

} // namespace tavrin
