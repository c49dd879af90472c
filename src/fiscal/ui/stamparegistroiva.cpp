/*
 * Prints the two VAT registers through one handler class, which copies the kind from the context
 * into the request so that the reader knows which register to build. leggi creates the reader, and
 * parametri and flusso use it afterwards, so they need a leggi that answered Pronta.
 */
#include "fiscal/ui/stamparegistroiva.h"
#include "fiscal/core/registriiva.h"
#include "fiscal/core/stampefiscali.h"
#include "fiscal/ui/stampafiscale.h"
#include "frame/core/database_link.h"
#include "frame/report/reportenv.h"

namespace tavrin {

namespace {

class StampaRegistroIva : public StampaFiscale {
public:
    EsitoLettura leggi(const ContestoStampaFiscale &c, const std::function<void(int)> &avanzamento) override
    {
        if (!odbzelnor)
            return EsitoLettura::Errore;
        RichiestaRegistro r;
        r.tipo = c.tipo;
        r.anno = c.anno;
        r.data_da = c.data_da;
        r.data_a = c.data_a;
        r.cassa = c.cassa;
        r.valuta = c.valuta;
        // Kept as a member because parametri, called later, needs optconto1 from the same settings
        // the reader was given.
        imp_ = impostazioniRegistro();
        // Read in runs of whole entries, page by page, rather than the whole year at once.
        flusso_ = std::make_unique<FlussoRegistro>(*odbzelnor, r, imp_);
        if (!flusso_->leggi(avanzamento))
            return EsitoLettura::Errore;
        // A failed reading has already left above; zero lines examined means a period with nothing
        // in it.
        if (flusso_->registro().lineeEsaminate == 0)
            return EsitoLettura::Vuota;
        return EsitoLettura::Pronta;
    }
    void parametri(const ContestoStampaFiscale &, reportenv &env) const override
    {
        const RegistroIva &registro = flusso_->registro();
        env.totatti = registro.totatti();
        env.totpassi = registro.totpassi();
        env.totcosti = registro.totcosti();
        env.campo1 = imp_.optconto1;
    }
    QString modelli() const override { return QStringLiteral("REGIVA*"); }
    // Stays empty, as the lines come through flusso().
    const Risultato &cursore() const override { return nessuna_; }
    FlussoRighe *flusso() override { return flusso_.get(); }

private:
    ImpostazioniRegistro imp_;
    std::unique_ptr<FlussoRegistro> flusso_;
    Risultato nessuna_;
};

} // namespace

void registraStampeRegistriIva()
{
    for (int tipo : {STAMPA_VENDITE, STAMPA_ACQUISTI})
        registraStampaFiscale(tipo, [] { return std::make_unique<StampaRegistroIva>(); });
}

} // namespace tavrin
