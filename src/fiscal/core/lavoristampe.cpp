/*
 * Runs each kind of fiscal print behind one interface. creaStampaFiscale picks the runner from the
 * kind; its leggi() reads the settings, then the archive, and keeps the outcome in the runner,
 * where variabili(), modelli() and cursore() find it. So leggi() comes first, and its result has
 * to be Pronta before the figures are asked for. The registers and the journal hand over their
 * rows as a stream beside an empty cursor, while the settlement and the communication compute
 * their whole cursor in memory.
 */
#include "fiscal/core/lavoristampe.h"
#include "fiscal/core/giornale.h"
#include "fiscal/core/registriiva.h"
#include "frame/core/datigen.h"

namespace tavrin {

// Sets the message and the result in one step, so that a runner can return it directly. The
// runners call it before they read any line: without the VAT accounts the lines could not be told
// apart.
EsitoLettura LavoroStampaFiscale::contiIlleggibili()
{
    rifiuto_ = erroreContiImpostazioni();
    return EsitoLettura::Rifiutata;
}

namespace {

// Kinds 1 and 2: the sales (or fees) and the purchase VAT registers.
class StampaRegistroIva : public LavoroStampaFiscale {
public:
    EsitoLettura leggi(database_link &link, const ContestoStampaFiscale &c,
                       const std::function<void(int)> &avanzamento) override
    {
        RichiestaRegistro r;
        r.tipo = c.tipo;
        r.anno = c.anno;
        r.data_da = c.data_da;
        r.data_a = c.data_a;
        r.cassa = c.cassa;
        r.valuta = c.valuta;
        const auto imp = impostazioniRegistro();
        if (!imp)
            return contiIlleggibili();
        // The copy outlives this call: the stream is built on it, and variabili() takes optconto1
        // from it once the reading is over.
        imp_ = *imp;
        // Read in runs of whole entries, page by page, rather than the whole year at once.
        flusso_ = std::make_unique<FlussoRegistro>(link, r, imp_);
        if (!flusso_->leggi(avanzamento))
            return EsitoLettura::Errore;
        // Emptiness is judged on the lines examined, not on the totals, so a period whose totals
        // come to zero still prints.
        if (flusso_->registro().lineeEsaminate == 0)
            return EsitoLettura::Vuota;
        return EsitoLettura::Pronta;
    }
    // flusso_ is null until leggi() has built it, so a call before that would dereference null.
    QVariantMap variabili(const ContestoStampaFiscale &) const override
    {
        const RegistroIva &registro = flusso_->registro();
        FigureRegistroIva f;
        f.imponibileEIndetraibile = registro.totatti();
        f.ivaDetraibile = registro.totpassi();
        f.ivaIndetraibile = registro.totcosti();
        f.optconto1 = imp_.optconto1;
        return variabiliLayout(f, variabiliRegistroIva());
    }
    QString modelli() const override { return QStringLiteral("REGIVA*"); }
    // The interface wants a reference even where there is no cursor; the rows of this print come
    // from flusso().
    const Risultato &cursore() const override { return nessuna_; }
    FlussoRighe *flusso() override { return flusso_.get(); }

private:
    // Declared before flusso_ and so destroyed after it: the stream was built on this object.
    ImpostazioniRegistro imp_;
    std::unique_ptr<FlussoRegistro> flusso_;
    Risultato nessuna_;
};

// Kinds 3 and 7: the journal book, the cash chronological register, the receipts and payments
// register.
class StampaGiornale : public LavoroStampaFiscale {
public:
    EsitoLettura leggi(database_link &link, const ContestoStampaFiscale &c,
                       const std::function<void(int)> &avanzamento) override
    {
        // The kind is tested before the flag, so the receipts and payments register ignores
        // `cronologico`; the flag only chooses between the other two variants. The choice is kept
        // in the runner because modelli() depends on it.
        variante_ = c.tipo == STAMPA_INCASSI_PAGAMENTI ? VarianteGiornale::IncassiPagamenti
                    : c.cronologico                    ? VarianteGiornale::Cronologico
                                                       : VarianteGiornale::Giornale;
        RichiestaGiornale r;
        r.variante = variante_;
        r.anno = c.anno;
        r.data_da = c.data_da;
        r.data_a = c.data_a;
        r.ripartenza = c.ripartenza;
        r.valuta = c.valuta;
        const auto imp = impostazioniRegistro();
        if (!imp)
            return contiIlleggibili();
        // Read in runs of days, page by page, rather than the whole year at once.
        flusso_ = std::make_unique<FlussoGiornale>(link, r, *imp);
        if (!flusso_->leggi(avanzamento))
            return EsitoLettura::Errore;
        const LibroGiornale &libro = flusso_->libro();
        // This test comes before the one on the restart number: a period without lines is reported
        // as empty, whatever number was asked.
        if (libro.lineeEsaminate == 0)
            return EsitoLettura::Vuota;
        // With a restart number of 500 and a last number of 320, the message names 500 and offers
        // numbers up to 320. The second arg() fills both places marked %2.
        if (libro.ripartenzaOltre) {
            // Printing the period with no line counted in its totals would be a book that does not
            // add up: the number is refused.
            rifiuto_ = QStringLiteral("Il numero di ripartenza %1 supera l'ultimo numero del periodo (%2): "
                                      "indica un numero fino a %2, oppure 0 per stampare il periodo.")
                           .arg(c.ripartenza)
                           .arg(libro.ultimoNumero);
            return EsitoLettura::Rifiutata;
        }
        return EsitoLettura::Pronta;
    }
    QVariantMap variabili(const ContestoStampaFiscale &) const override
    {
        const LibroGiornale &libro = flusso_->libro();
        FigureGiornale f;
        f.darePeriodo = libro.darePeriodo;
        f.averePeriodo = libro.averePeriodo;
        f.dareProgressivo = libro.dareProgressivo;
        f.avereProgressivo = libro.avereProgressivo;
        f.dareRiporto = libro.dareRiporto;
        f.avereRiporto = libro.avereRiporto;
        return variabiliLayout(f, variabiliGiornale());
    }
    QString modelli() const override
    {
        // The chronological register and the receipts and payments register share the CRONO
        // layouts. Before leggi() the variant is still the journal's, so the pattern is to be
        // asked for afterwards.
        return variante_ == VarianteGiornale::Giornale ? QStringLiteral("GIORNALE") : QStringLiteral("CRONO");
    }
    const Risultato &cursore() const override { return nessuna_; }
    FlussoRighe *flusso() override { return flusso_.get(); }

private:
    VarianteGiornale variante_ = VarianteGiornale::Giornale;
    std::unique_ptr<FlussoGiornale> flusso_;
    Risultato nessuna_;
};

// Gathers what the computation needs from three sources: the form's choices, the fiscal year and
// the settings. The advance is not set here, since it needs a query of its own; the periodic
// settlement adds it afterwards.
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
class StampaLiquidazione : public LavoroStampaFiscale {
public:
    EsitoLettura leggi(database_link &link, const ContestoStampaFiscale &c,
                       const std::function<void(int)> &avanzamento) override
    {
        const auto imp = impostazioniRegistro();
        if (!imp)
            return contiIlleggibili();
        const TipoLiquidazione tipo =
            c.tipo == STAMPA_LIQUIDAZIONE_ANNO ? TipoLiquidazione::Annuale : TipoLiquidazione::Periodica;
        ParametriLiquidazione p = parametriDi(c, tipo, *imp);
        // An empty result means that the query failed and stops the print, while 0 means that
        // there is no advance. The amount has to be in `p` before calcolaLiquidazione runs, which
        // lowers the base of the interest by it.
        if (tipo == TipoLiquidazione::Periodica) {
            const std::optional<double> acconto = accontoDicembre(link, imp->ivaerario, c.data_da, c.data_a, p.trimestrale);
            if (!acconto)
                return EsitoLettura::Errore;
            p.acconto = *acconto;
        }
        // The start of the period goes along so that the earlier lines of the year come back
        // grouped by month: the balance carried into the period is rebuilt from them.
        const auto righe = selezioneLiquidazione(link, tipo, c.anno, c.data_a, c.data_da);
        if (!righe)
            return EsitoLettura::Errore;
        if (righe->isEmpty())
            return EsitoLettura::Vuota;
        liquidazione_ = calcolaLiquidazione(*righe, p, avanzamento);
        return EsitoLettura::Pronta;
    }
    QVariantMap variabili(const ContestoStampaFiscale &c) const override
    {
        return variabiliLayout(figureLiquidazione(liquidazione_, titolo(c)), variabiliLiquidazione());
    }
    QString modelli() const override { return QStringLiteral("LIQUIVA*"); }
    QString chiave() const override { return QStringLiteral("LIQUIVA"); }
    const Risultato &cursore() const override { return liquidazione_.righe; }

private:
    Liquidazione liquidazione_;
};

// Kind 6: the figures of the annual communication, reviewed by the user before they print.
class StampaComunicazione : public LavoroStampaFiscale {
public:
    EsitoLettura leggi(database_link &link, const ContestoStampaFiscale &c,
                       const std::function<void(int)> &avanzamento) override
    {
        const auto imp = impostazioniRegistro();
        if (!imp)
            return contiIlleggibili();
        const auto righe = selezioneLiquidazione(link, TipoLiquidazione::Comunicazione, c.anno, c.data_a, c.data_da);
        if (!righe)
            return EsitoLettura::Errore;
        if (righe->isEmpty())
            return EsitoLettura::Vuota;
        DatiComunicazione d =
            calcolaComunicazione(*righe, parametriDi(c, TipoLiquidazione::Comunicazione, *imp), avanzamento);
        // Without the company's data the identity fields keep their defaults and the print goes
        // on. The year shown is `esercur`, not the `c.anno` that selected the lines.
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
    // COMANIVA prints the cursor's figures alone.
    QVariantMap variabili(const ContestoStampaFiscale &) const override { return {}; }
    // The user amends the very object that cursore() returns, so the changes reach the print. A
    // new leggi() builds the cursor again and drops them.
    Risultato *figureDaRivedere() override { return &cursore_; }
    QString modelli() const override { return QStringLiteral("COMANIVA"); }
    const Risultato &cursore() const override { return cursore_; }

private:
    Risultato cursore_;
};

} // namespace

// Two kinds may share a runner, which tells them apart from `c.tipo` in leggi(); the context
// therefore has to carry the kind given here. The caller tests for null before using the result.
std::unique_ptr<LavoroStampaFiscale> creaStampaFiscale(int tipo)
{
    switch (tipo) {
    case STAMPA_VENDITE:
    case STAMPA_ACQUISTI: return std::make_unique<StampaRegistroIva>();
    case STAMPA_GIORNALE:
    case STAMPA_INCASSI_PAGAMENTI: return std::make_unique<StampaGiornale>();
    case STAMPA_LIQUIDAZIONE:
    case STAMPA_LIQUIDAZIONE_ANNO: return std::make_unique<StampaLiquidazione>();
    case STAMPA_DATI_COMUNICAZIONE: return std::make_unique<StampaComunicazione>();
    default: return nullptr;
    }
}

// Copies the computed figures without rounding or adding anything. The purchase tax is handed over
// as its deductible and non-deductible parts, not as the total `ivaAcquisti`.
FigureLiquidazione figureLiquidazione(const Liquidazione &l, const QString &prospetto)
{
    FigureLiquidazione f;
    f.prospetto = prospetto;
    f.acconto = l.acconto;
    f.imponibileVendite = l.imponibileVendite;
    f.ivaVendite = l.ivaVendite;
    f.imponibileAcquisti = l.imponibileAcquisti;
    f.ivaIndetraibile = l.ivaIndetraibile;
    f.ivaDetraibile = l.ivaDetraibile;
    f.ivaPeriodo = l.ivaPeriodo;
    f.riporto = l.riporto;
    f.interessi = l.interessi;
    f.dovuto = l.dovuto;
    return f;
}

} // namespace tavrin
