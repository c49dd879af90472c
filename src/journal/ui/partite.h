#pragma once
#include "frame/ui/form_base_tabs.h"
#include "journal/core/statopartita.h"
#include "journal/ui/legamipartita.h"

#include <QVariantList>
#include <functional>
#include <optional>
#include <utility>

class QTableWidget;
class QTableWidgetItem;

namespace tavrin {

class butt_base;
class check_base;
class combo_base;
class label_base;
class optgroup_base;
class textedit_base;
class GrigliaRighe;
class PaginaPagamenti;
class PaginaRiclassifica;
class PaginaRiclassificate;
class PaginaScadenze;

// The journal entry form `PARTITE` (form object PARTITA): the frame with its pages, page 1 with
// the header, the kind switch and the lines grid with the entry's totals and balance shown while
// typing, page 2 with the party snapshot. Every value lives in the entry's state (StatoPartita);
// the controls copy it in and out and call its operations. Pickers open by name through the
// form registry; one that is not registered leaves the field to be typed.
class PARTITE : public form_base_tabs {
    Q_OBJECT
public:
    // The opener's parameters as `otavrin.faipartita` forwards them.
    explicit PARTITE(const ParametriApertura &parametri, QWidget *parent = nullptr);
    ~PARTITE() override;

    bool Init() override;
    bool QueryUnload() override;
    QVariant Unload() const override { return stato_.lnrifprimanota; }

    StatoPartita &stato() { return stato_; }
    // Opens a picker (modal) by name and answers what it returned; invalid when it is not
    // registered. A test may replace it.
    std::function<QVariant(const QString &nome, const QVariantList &argomenti)> apripicker;

    // The frame's commands.
    void comandoRegistra();
    void vaiaccanto(const QString &direzione);
    // Shows the state in every control again.
    void mostra();

protected:
    bool tastopremuto(QKeyEvent *e) override;
    void scrivicontrollo(QWidget *controllo) override;

private:
    void costruiscipagina1(QWidget *p);
    void costruiscipagina2(QWidget *p);
    textedit_base *casella(const char *nome, int larghezza);
    void leggiControllo(QWidget *w);
    bool mostrapagina(int n);
    // Page 2's party-type list, filled again from the registry's types.
    void riempitipiclifo();
    void primaattivazione();
    void bloccadopo();
    // Pages 4 to 6: the due dates and notes, the reclassification of a line and its rows.
    void costruiscipagine4a6();
    void riclassifica();
    void mostraRiclassificate();
    void apriOrigine();

    // The lines grid.
    void mostraRighe();
    void mostraRiga(int riga);
    void mostraTotali();
    void cellaCambiata(QTableWidgetItem *item);
    // False, with a message and the cell reopened, while an amount cell holds a text that is no
    // amount.
    bool importiValidi();
    void cellaLasciata(int riga, int colonna);
    void tabNatura();
    void apriConti();
    void apriCodiva();
    void apriNatura();
    // A code picker's answer, when not empty, becomes that field of the current line.
    void apriCodice(const QString &picker, QString RigaPartita::*campo);
    void aggiungiriga();
    void pickerParte();
    bool rigaValida() const;
    bool codpartitaBloccata() const;

    ParametriApertura parametri_;
    StatoPartita stato_;
    LegamiPartita legami_{stato_};
    bool riempiendo_ = false;
    bool avvisoImporto_ = false;  // a refused amount's message is on its way
    std::optional<std::pair<int, double>> importoPrima_;  // a line's amount before it was typed over
    bool inizializzata_ = false;

    label_base *L5 = nullptr;
    label_base *L6 = nullptr;
    optgroup_base *OG1 = nullptr;
    optgroup_base *OG2 = nullptr;
    check_base *CK1 = nullptr;
    check_base *CK2 = nullptr;
    check_base *CK3 = nullptr;
    check_base *CK4 = nullptr;
    textedit_base *TE1 = nullptr;
    textedit_base *TE2 = nullptr;
    textedit_base *TE3 = nullptr;
    textedit_base *TE4 = nullptr;
    textedit_base *TE5 = nullptr;
    textedit_base *TE6 = nullptr;
    textedit_base *TE7 = nullptr;
    textedit_base *TE8 = nullptr;
    textedit_base *TE10 = nullptr;
    textedit_base *TE14 = nullptr;
    textedit_base *T7 = nullptr;
    textedit_base *T9 = nullptr;
    label_base *etichettaTE6 = nullptr;
    QWidget *gruppoT9 = nullptr;
    butt_base *C6 = nullptr;
    GrigliaRighe *griglia_ = nullptr;
    label_base *totDare_ = nullptr;
    label_base *totAvere_ = nullptr;
    label_base *sbilancio_ = nullptr;
    PaginaPagamenti *pagamenti_ = nullptr;
    combo_base *tipoclifo_ = nullptr;
    QWidget *codiceExport_ = nullptr;
    QList<QWidget *> pickerRighe_;
    PaginaScadenze *pagina4_ = nullptr;
    PaginaRiclassifica *pagina5_ = nullptr;
    PaginaRiclassificate *pagina6_ = nullptr;
};

} // namespace tavrin
