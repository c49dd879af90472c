#pragma once
#include "frame/ui/chiededato.h"

#include <QHash>
#include <memory>

class QStackedWidget;
class QTableView;

namespace tavrin {

class CursoreVista;
class ModelloCodiciElenco;
class butt_base;
class combo_base;
class optgroup_base;
class sc_codiva;
class sc_speclifo;
class supercursor;
class textedit_base;

// The set-up of the customer and supplier list of VAT operations, before the list is made: page
// 1 the VAT codes with the marks "*" of those left out of the list, page 2 the ledger searches
// on the invoices that the list treats in a special way, page 3 the header record of the
// telematic file. The marks and the header stay in the dialog's record cursors until
// "Registra" writes them together, after checking them; "Formato Excel" and "Formato dati" run
// "Registra" first and close only when it succeeded; "Annulla" (and Ctrl+W) close dropping what
// was not registered. The answer: 0 cancelled, 2 the spreadsheet lists, 300 plus the number of
// non-empty fields of the header row the telematic file.
class CD_SPESOM : public chiededato {
    Q_OBJECT
public:
    explicit CD_SPESOM(QWidget *parent = nullptr);
    ~CD_SPESOM() override;

    bool Init() override;
    QVariant Unload() const override { return risposta_; }
    void reject() override;

    // "Registra"; `perfile` checks the header also when it was not touched. False after the
    // message that says what stopped it.
    bool registra(bool perfile = false);
    void formatoexcel();
    void formatodati();
    // "Cerca": the ledger search chosen on page 2.
    void cerca();
    // 1 the VAT codes, 2 the searches, 3 the header.
    void mostrapagina(int n);
    int pagina() const;

    CursoreVista *codici() const { return vc_.get(); }
    CursoreVista *testata() const { return vt_.get(); }

private:
    void costruiscicodici(QWidget *p);
    void costruisciricerche(QWidget *p);
    void costruiscitestata(QWidget *p);
    // Shows the header row in the boxes, and writes a box back into the row.
    void mostratestata();
    void scrivicampo(const QString &campo, const QString &valore);

    int risposta_ = 0;
    std::unique_ptr<CursoreVista> vc_, vt_;
    std::unique_ptr<supercursor> codiva_, speclifo_;
    QStackedWidget *pagine_;
    QTableView *griglia_ = nullptr;
    ModelloCodiciElenco *modello_ = nullptr;
    optgroup_base *natura_ = nullptr;
    optgroup_base *verifica_ = nullptr;
    QHash<QString, textedit_base *> caselle_;
    QHash<QString, combo_base *> scelte_;
    bool riempiendo_ = false;
};

} // namespace tavrin
