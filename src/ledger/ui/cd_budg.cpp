/*
 * Shows the budget rows of the current year in a grid and lets the user type the yearly amounts.
 * Init fetches the rows into cursore_, and ModelloBudget reads and changes them in place; the
 * amounts go to registraBudget when the dialog is confirmed. EditorBudget supplies the cell editor
 * and passes its amount back through the model, where it is rounded. Model and editor share
 * valutacur by reference, and the model holds a bare pointer to the rows, so it must be detached
 * before cursore_ is freed.
 */
#include "ledger/ui/cd_budg.h"
#include "frame/core/controlloconti.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/mascheravaluta.h"
#include "frame/core/risultato.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/txtedit_grid.h"
#include "ledger/core/budget.h"
#include "ledger/core/esercizio.h"
#include "ledger/ui/grigliacursore.h"
#include "library/core/importi.h"
#include "library/core/tipocontabilita.h"

#include <QHeaderView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Must match the position of "Budget anno" in the list given to impostaColonne, counting from 0.
constexpr int COLONNA_BUDGET = 3;

// The grid's model: the budget column can be typed into, the others are read-only.
class ModelloBudget : public ModelloCursore {
public:
    // The currency is kept by reference because Init sets it after the model is built; a copy
    // would keep the earlier value. The int passed in must outlive the model.
    ModelloBudget(QObject *parent, const int &valuta) : ModelloCursore(parent), valuta_(valuta) {}
    // Use this rather than impostaRisultato alone, so that the pointer used for writing and the
    // one used for display stay the same. The model does not own the rows; null detaches them.
    void impostaScrivibile(Risultato *r)
    {
        scrivibile_ = r;
        impostaRisultato(r);
    }
    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        Qt::ItemFlags f = ModelloCursore::flags(i);
        if (i.isValid() && i.column() == COLONNA_BUDGET)
            f |= Qt::ItemIsEditable;
        return f;
    }
    QVariant data(const QModelIndex &i, int ruolo) const override
    {
        // The editor needs the bare number, whereas the display text is already formatted as
        // money.
        if (ruolo == Qt::EditRole && scrivibile_ && i.isValid() && i.column() == COLONNA_BUDGET)
            return scrivibile_->valore(i.row(), QStringLiteral("budganno")).toDouble();
        return ModelloCursore::data(i, ruolo);
    }
    // Accepts an edit only in the budget column of an attached result. The amount is rounded to
    // the currency before it replaces the value, and dataChanged follows only a successful
    // replacement, so the views redraw what is really held.
    bool setData(const QModelIndex &i, const QVariant &valore, int ruolo) override
    {
        if (ruolo != Qt::EditRole || !scrivibile_ || !i.isValid() || i.column() != COLONNA_BUDGET)
            return false;
        const int c = scrivibile_->indiceColonna(QStringLiteral("budganno"));
        if (c < 0 || !scrivibile_->sostituisci(i.row(), c, Arrotonda(valore.toDouble(), valuta_)))
            return false;
        emit dataChanged(i, i);
        return true;
    }

private:
    const int &valuta_;
    Risultato *scrivibile_ = nullptr;
};

} // namespace

// The budget cell's editor: a money box of the year's currency.
class EditorBudget : public QStyledItemDelegate {
public:
    EditorBudget(QObject *parent, const int &valuta) : QStyledItemDelegate(parent), valuta_(valuta) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *t = new txtedit_grid(parent);
        // QPointer clears itself when the view destroys the editor, so registra can test it
        // without any closing notice. It is mutable because createEditor is const.
        aperto = t;
        t->setObjectName(QStringLiteral("budganno"));
        t->setvaluta(valuta_);
        t->setAlignment(Qt::AlignRight);
        return t;
    }
    void setEditorData(QWidget *editor, const QModelIndex &i) const override
    {
        static_cast<txtedit_grid *>(editor)->impostaImporto(i.data(Qt::EditRole).toDouble());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *m, const QModelIndex &i) const override
    {
        // Goes through the model's setData, so a typed amount gets the same rounding as one set by
        // impostaBudget.
        m->setData(i, static_cast<txtedit_grid *>(editor)->importo(), Qt::EditRole);
    }

    bool eventFilter(QObject *editor, QEvent *evento) override
    {
        // trattieniRifiutato is asked first; when it takes the event, the delegate's own handling
        // of Enter, Tab or focus loss, which would commit and close the editor, does not run.
        return txtedit_grid::trattieniRifiutato(editor, evento) || QStyledItemDelegate::eventFilter(editor, evento);
    }

    // The editor open now, if any.
    mutable QPointer<QWidget> aperto;

private:
    const int &valuta_;
};

namespace {

std::optional<ColoreRGB> colorePiano(const Risultato &r, int riga)
{
    return GetColorePiano(r.valore(riga, QStringLiteral("id")).toString());
}

} // namespace

CD_BUDG::CD_BUDG(QWidget *parent)
    : chiededato(parent), modello_(new ModelloBudget(this, valutacur)), griglia_(new QTableView(corpo())),
      escludi_(new check_base(corpo()))
{
    setObjectName(QStringLiteral("CD_BUDG"));
    setWindowTitle(QStringLiteral("Inserimento del budget"));
    OK->setText(QStringLiteral("Registra"));
    Annulla->setText(QStringLiteral("Annulla"));
    // Enter in the grid moves on; only a click on "Registra" stores the budgets.
    for (butt_base *b : {OK, Annulla}) {
        b->setDefault(false);
        b->setAutoDefault(false);
    }
    griglia_->setObjectName(QStringLiteral("Grid1"));
    escludi_->setObjectName(QStringLiteral("escludi"));
    escludi_->setText(QStringLiteral("Escludi calcolo automatico per gruppi e conti"));

    // Builds the text function of a column. The field name is captured by value, as the returned
    // function is called long after this constructor has ended.
    const auto testo = [](const char *campo, bool taglia) {
        const QString nome = QString::fromLatin1(campo);
        return [nome, taglia](const Risultato &r, int riga) {
            const QString t = r.valore(riga, nome).toString();
            return taglia ? t.trimmed() : t;
        };
    };
    // The order here fixes the column numbers used by COLONNA_BUDGET and by the widths below. The
    // amount column reads valutacur at each call, so it follows the currency set later in Init.
    modello_->impostaColonne(
        {{QStringLiteral(" Conto"), testo("id", false), colorePiano},
         {QStringLiteral(" Descrizione"), testo("descr", true), colorePiano},
         {QStringLiteral("Riclas."), testo("codbilcee", true),
          [](const Risultato &r, int riga) {
              return GetColorePiano(r.valore(riga, QStringLiteral("id")).toString(),
                                    r.valore(riga, QStringLiteral("codbilcee")).toString(), qualecont());
          }},
         {QStringLiteral("Budget anno"),
          [this](const Risultato &r, int riga) {
              return testoValuta(r.valore(riga, QStringLiteral("budganno")).toDouble(), valutacur, true);
          },
          colorePiano, Qt::AlignRight | Qt::AlignVCenter}});
    griglia_->setModel(modello_);
    editor_ = new EditorBudget(this, valutacur);
    // The view does not take ownership of the delegate; it lives as a child of the dialog.
    griglia_->setItemDelegateForColumn(COLONNA_BUDGET, editor_);
    griglia_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    griglia_->setSelectionMode(QAbstractItemView::SingleSelection);
    griglia_->verticalHeader()->hide();
    griglia_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    griglia_->verticalHeader()->setDefaultSectionSize(griglia_->fontMetrics().height() + 6);
    griglia_->setColumnWidth(0, 70);
    griglia_->setColumnWidth(1, 300);
    griglia_->setColumnWidth(2, 60);
    griglia_->horizontalHeader()->setStretchLastSection(true);

    auto *v = new QVBoxLayout(corpo());
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(griglia_, 1);
    v->addWidget(new label_base(QStringLiteral("Per GRUPPI e Conti il calcolo é automatico"), corpo()));
    v->addWidget(escludi_);
    resize(620, 520);
}

// Members such as cursore_ are destroyed before the child objects, so the model would otherwise
// outlive its rows while still pointing at them.
CD_BUDG::~CD_BUDG() { static_cast<ModelloBudget *>(modello_)->impostaScrivibile(nullptr); }

bool CD_BUDG::Init()
{
    if (!chiededato::Init() || !odatigen)
        return false;
    const auto esercizio = esercizioCorrente();
    // The currency is set before the rows are attached, so the first drawing already formats with
    // it. With no current year found, valutaOEuro receives 0.
    valutacur = valutaOEuro(esercizio ? esercizio->valutaeser : 0);
    cursore_ = righeInserimentoBudget(odatigen->esercur);
    if (!cursore_) {
        IOErr();
        return false;
    }
    static_cast<ModelloBudget *>(modello_)->impostaScrivibile(cursore_.get());
    escludi_->setChecked(false);
    // Starting on the first budget cell lets the user type at once, since any key opens the
    // editor. An empty result has no cell to select.
    if (cursore_->righe() > 0)
        griglia_->setCurrentIndex(modello_->index(0, COLONNA_BUDGET));
    return true;
}

bool CD_BUDG::impostaBudget(int riga, double importo)
{
    return modello_->setData(modello_->index(riga, COLONNA_BUDGET), importo, Qt::EditRole);
}

// Emitting commitData makes the view call setModelData at once: 1500 still in the open editor
// passes through setData into cursore_ before registraBudget reads the rows. Returns false if the
// rows are not loaded or have already been released.
bool CD_BUDG::registra()
{
    if (!cursore_ || !odatigen)
        return false;
    // A cell still being typed in counts.
    if (editor_->aperto)
        emit editor_->commitData(editor_->aperto);
    return registraBudget(odatigen->esercur, *cursore_, escludi_->isChecked(), valutacur);
}

void CD_BUDG::primadiok()
{
    // The dialog closes whatever the save answered; a failed save has shown its messages.
    registra();
    // Detach first, then free: in the reverse order the model would be left pointing at deleted
    // rows if the grid were redrawn.
    static_cast<ModelloBudget *>(modello_)->impostaScrivibile(nullptr);
    cursore_.reset();
}

} // namespace tavrin
