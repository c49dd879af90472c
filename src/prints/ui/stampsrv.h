#pragma once
#include "frame/ui/form_generica.h"
#include "prints/core/filtroarea.h"

#include <QDate>
#include <QVariantMap>

class QRadioButton;

namespace tavrin {

class butt_base;
class check_base;
class combo_base;
class label_base;
class optgroup_base;
class textedit_base;

// "Stampe di servizio": the single entry to the thirteen service prints. The user picks a kind,
// a period and the options the kind reads, and presses "Stampa" or "Esporta"; the dispatcher
// checks the period and hands over to the kind's handler. The balance sheet, the cost
// deductibility, the account ledgers and the customer and supplier statements are handled here;
// the withholding prints by stamperitenute.h; the reclassified prints by the ledger's prints; the
// customer and supplier list, after its set-up, by the fiscal prints.
class STAMPSRV : public form_generica {
    Q_OBJECT
public:
    // The kinds, in the order of the kind list.
    enum Tipo {
        BILANCIO = 1,
        DETRAIBILITA,
        MASTRINI,
        FORNITORI,
        CLIENTI,
        ACQUISTIRITENUTA,
        ONORARIRITENUTA,
        CERTIFICAZIONI,
        RIEPILOGO770,
        ELENCOCLIFOR,
        PARTITARIORICL,
        PIANORICL,
        CODICIRICL,
    };

    explicit STAMPSRV(QWidget *parent = nullptr);
    ~STAMPSRV() override;
    bool Init() override;

    // Chooses a kind as a click on its option does.
    void sceglitipo(int tipo);
    // "Stampa" (false) and "Esporta" (true).
    void stamp(bool llexport);

    // The handlers of kinds 1, 2 and 3.
    void bilsintetico_2(int valutacur, bool eserchiuso);
    void detrabcosti(int lnvaluta, bool llexport);
    void mastriconti(int valutacur, bool llexport);
    // The statements of kinds 4 and 5 (situazionisrv.cpp), with the area filter held, if any.
    void newsitcliforn(bool llexport, int lnstampachiesta, const std::optional<FiltroArea> &area);

    QDate data_da() const;
    QDate data_a() const;
    int interoanno() const;
    bool filtroTenuto() const { return !filtro_.isEmpty(); }

private:
    void clicAnno();
    void apriFiltro();
    void impostaPeriodo(const QDate &da, const QDate &a);

    bool esporta_ = false;
    QString lccodcliforn_;
    QVariantMap filtro_;  // the area filter held, empty when none

    optgroup_base *tipo_;
    optgroup_base *base_;
    label_base *esercizio_;
    textedit_base *da_, *a_;
    combo_base *mese_, *trimestre_;
    check_base *anno_;
    combo_base *ordine_;
    check_base *percassa_;
    check_base *solosotto_;
    butt_base *cerca_;
    label_base *codice_;
    check_base *pertipo_;
    combo_base *tipoanag_;
    optgroup_base *modo_;
    butt_base *apri_;
    label_base *accettati_;
    butt_base *stampa_, *esporta_b_;
};

} // namespace tavrin
