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
        imp_ = impostazioniRegistro();
        auto selezione = selezioneRegistro(*odbzelnor, r, imp_);
        if (!selezione)
            return EsitoLettura::Errore;
        if (selezione->righe() == 0)
            return EsitoLettura::Vuota;
        registro_ = calcolaRegistro(std::move(selezione), r, imp_, avanzamento);
        return EsitoLettura::Pronta;
    }
    void parametri(const ContestoStampaFiscale &, reportenv &env) const override
    {
        env.totatti = registro_.totatti();
        env.totpassi = registro_.totpassi();
        env.totcosti = registro_.totcosti();
        env.campo1 = imp_.optconto1;
    }
    QString modelli() const override { return QStringLiteral("REGIVA*"); }
    const Risultato &cursore() const override { return registro_.righe; }

private:
    ImpostazioniRegistro imp_;
    RegistroIva registro_;
};

} // namespace

void registraStampeRegistriIva()
{
    for (int tipo : {STAMPA_VENDITE, STAMPA_ACQUISTI})
        registraStampaFiscale(tipo, [] { return std::make_unique<StampaRegistroIva>(); });
}

} // namespace tavrin
