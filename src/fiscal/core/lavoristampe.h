#pragma once
#include "fiscal/core/figurestampe.h"
#include "fiscal/core/liquidazioni.h"
#include "fiscal/core/stampefiscali.h"
#include "frame/core/risultato.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

// The runner of each kind of the fiscal print form: how it reads and computes its print
// cursor, its title and heading code, the figures it hands its layout (through the kind's table
// of layout variables) and the layouts it prints with. The form keeps the choices, the
// questions and the layout chooser; the register state is stored by registraBollato.

namespace tavrin {

class FlussoRighe;
class database_link;

class LavoroStampaFiscale {
public:
    virtual ~LavoroStampaFiscale() = default;
    // The heading code passed to the heading dialog (0: no heading is asked).
    virtual int codiceIntestazione(const ContestoStampaFiscale &c) const
    {
        return tavrin::codiceIntestazione(c.tipo, c.cronologico);
    }
    // The print's title without heading.
    virtual QString titolo(const ContestoStampaFiscale &c) const
    {
        return titoloStampa(c.tipo, c.cassa, c.data_da, c.data_a, c.anno, c.cronologico);
    }
    // Reads and computes the print cursor; `avanzamento` receives the lines examined.
    virtual EsitoLettura leggi(database_link &link, const ContestoStampaFiscale &c,
                               const std::function<void(int)> &avanzamento) = 0;
    // After Rifiutata: the reason, for the user.
    const QString &rifiuto() const { return rifiuto_; }
    // The kind's layout variables, read after the common ones, by name.
    virtual QVariantMap variabili(const ContestoStampaFiscale &c) const = 0;
    // The figures that the user reviews and may amend before the layout is chosen (kind 6), or
    // none.
    virtual Risultato *figureDaRivedere() { return nullptr; }
    // The layout file pattern and key of the chooser.
    virtual QString modelli() const = 0;
    virtual QString chiave() const { return QString(); }
    // The cursor to print.
    virtual const Risultato &cursore() const = 0;
    // Rows read forward in blocks to print instead of the cursor, when the kind has them.
    virtual FlussoRighe *flusso() { return nullptr; }

protected:
    // Rifiutata with the message of a settings row whose accounts cannot be read.
    EsitoLettura contiIlleggibili();

    QString rifiuto_;
};

// A new runner of the kind (1 to 7), or null for an unknown kind.
std::unique_ptr<LavoroStampaFiscale> creaStampaFiscale(int tipo);

// The settlement's figures as LIQUIVA prints them.
FigureLiquidazione figureLiquidazione(const Liquidazione &l, const QString &prospetto);

} // namespace tavrin
