/*
 * Computes the VAT settlements and the annual communication figures for the fiscal print. Both
 * handlers read their lines with selezioneLiquidazione, build the calculation's parameters through
 * parametriDi and keep the computed result as a member, which the later steps read; leggi
 * therefore has to answer Pronta before parametri or cursore are of use. The settlement puts its
 * totals in the report environment, while the communication carries its figures in a cursor that
 * the user can amend before the layout is chosen.
 */
#include "fiscal/ui/stampaliquidazioni.h"
#include "fiscal/core/liquidazioni.h"
#include "fiscal/core/registriiva.h"
#include "fiscal/core/stampefiscali.h"
#include "fiscal/ui/stampafiscale.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "frame/report/reportenv.h"
#include "frame/ui/registroform.h"

namespace tavrin {

namespace {

// Gathers the parameters from the print context, the year's row and the register settings. The
// advance, p.acconto, is not set here: only the periodic settlement fills it afterwards.
ParametriLiquidazione parametriDi(const ContestoStampaFiscale &c, TipoLiquidazione tipo, const ImpostazioniRegistro &imp)
{
    ParametriLiquidazione p;
    p.tipo = tipo;
    p.data_da = c.data_da;
    p.data_a = c.data_a;
    p.trimestrale = c.esercizio.liquitrim;
    p.riportoiva = c.esercizio.riportoiva;
    p.minimoiva = c.esercizio.minimoVersamento();
    p.tassotrim = c.esercizio.tassoTrimestrale();
    p.valuta = c.valuta;
    p.ivaven = imp.ivaven;
    p.ivaacq = imp.ivaacq;
    p.optconto1 = imp.optconto1;
    return p;
}

// Kinds 4 and 5: the settlement of the period or of the year.
class StampaLiquidazione : public StampaFiscale {
public:
    EsitoLettura leggi(const ContestoStampaFiscale &c, const std::function<void(int)> &avanzamento) override
    {
        if (!odbzelnor)
            return EsitoLettura::Errore;
        const ImpostazioniRegistro imp = impostazioniRegistro();
        const TipoLiquidazione tipo =
            c.tipo == STAMPA_LIQUIDAZIONE_ANNO ? TipoLiquidazione::Annuale : TipoLiquidazione::Periodica;
        ParametriLiquidazione p = parametriDi(c, tipo, imp);
        if (tipo == TipoLiquidazione::Periodica) {
            const std::optional<double> acconto = accontoDicembre(*odbzelnor, imp.ivaerario, c.data_da, c.data_a, p.trimestrale);
            // The test is on the presence of a value, not on the amount: an advance of 0.0 goes
            // on, an empty optional means the reading failed.
            if (!acconto)
                return EsitoLettura::Errore;
            p.acconto = *acconto;
        }
        const auto righe = selezioneLiquidazione(*odbzelnor, tipo, c.anno, c.data_a, c.data_da);
        if (!righe)
            return EsitoLettura::Errore;
        // A reading that failed was already answered above as Errore; a list with no lines is a
        // valid result and answers Vuota.
        if (righe->isEmpty())
            return EsitoLettura::Vuota;
        liquidazione_ = calcolaLiquidazione(*righe, p, avanzamento);
        return EsitoLettura::Pronta;
    }
    void parametri(const ContestoStampaFiscale &c, reportenv &env) const override
    {
        const Liquidazione &l = liquidazione_;
        env.note = titolo(c);
        env.importo1 = l.acconto;
        env.totatti = l.imponibileVendite;
        env.totpassi = l.ivaVendite;
        env.totcosti = l.imponibileAcquisti;
        env.totricavi = l.ivaDetraibile;
        env.totordine = l.riporto;
        env.saldopatrim = l.ivaPeriodo;
        env.saldoecon = l.interessi;
        env.sospesi = l.ivaIndetraibile;
        env.sbilancio = l.dovuto;
    }
    QString modelli() const override { return QStringLiteral("LIQUIVA*"); }
    QString chiave() const override { return QStringLiteral("LIQUIVA"); }
    const Risultato &cursore() const override { return liquidazione_.righe; }

private:
    Liquidazione liquidazione_;
};

// Kind 6: the figures of the annual communication, amended in COMUNIVA before they print.
class StampaComunicazione : public StampaFiscale {
public:
    bool preliminari(ContestoStampaFiscale &) override
    {
        // Answering no here stops the print before the database is read.
        return SeiSicuro(QStringLiteral("Controlla la codifica IVA. Verranno considerati non imponibili i codici '15', "
                                        "'FC' o che riportino 'ESCLUSO' o 'FUORI CAMPO IVA'.  Prosegui?"));
    }
    EsitoLettura leggi(const ContestoStampaFiscale &c, const std::function<void(int)> &avanzamento) override
    {
        if (!odbzelnor)
            return EsitoLettura::Errore;
        const auto righe = selezioneLiquidazione(*odbzelnor, TipoLiquidazione::Comunicazione, c.anno, c.data_a, c.data_da);
        if (!righe)
            return EsitoLettura::Errore;
        if (righe->isEmpty())
            return EsitoLettura::Vuota;
        DatiComunicazione d = calcolaComunicazione(
            *righe, parametriDi(c, TipoLiquidazione::Comunicazione, impostazioniRegistro()), avanzamento);
        // Without company data these fields keep what calcolaComunicazione gave them. The year
        // here is the company's current one, not c.anno.
        if (odatigen) {
            d.denom = odatigen->denom.trimmed();
            d.codfisc = odatigen->codfisc.trimmed();
            d.partiva = odatigen->partiva.trimmed();
            d.vp6 = odatigen->codattivita.trimmed();
            d.anno = odatigen->esercur;
        }
        cursore_ = cursoreComunicazione(d);
        return EsitoLettura::Pronta;
    }
    void parametri(const ContestoStampaFiscale &, reportenv &) const override {}
    bool primaDelModello(const ContestoStampaFiscale &) override
    {
        // The form receives the address of cursore_ itself, so its amendments are what cursore()
        // later gives to print. The pointer travels as void *, with no type check: the receiver
        // must cast it back to Risultato *. An answer that converts to false stops the print.
        return apriForm(QStringLiteral("COMUNIVA"), {QVariant::fromValue(static_cast<void *>(&cursore_))}, true).toBool();
    }
    QString modelli() const override { return QStringLiteral("COMANIVA"); }
    const Risultato &cursore() const override { return cursore_; }

private:
    Risultato cursore_;
};

} // namespace

void registraStampeLiquidazioni()
{
    // The two kinds share a class, and leggi tells them apart by c.tipo.
    for (int tipo : {STAMPA_LIQUIDAZIONE, STAMPA_LIQUIDAZIONE_ANNO})
        registraStampaFiscale(tipo, [] { return std::make_unique<StampaLiquidazione>(); });
    registraStampaFiscale(STAMPA_DATI_COMUNICAZIONE, [] { return std::make_unique<StampaComunicazione>(); });
}

} // namespace tavrin
