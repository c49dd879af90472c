// The asset categories: their page in the asset form, and the category picker.
#include "assets/ui/cespiti_interno.h"
#include "frame/core/database_link.h"
#include "frame/core/messaggi.h"
#include "frame/core/sc_tabelle.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "schema/ui/controlliform.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace tavrin {

using namespace interno_cespiti;

// The categories and the general functions.

void CESPITI::costruiscicategorie(QWidget *p)
{
    grigliacat_ = new QTableView(p);
    grigliacat_->setObjectName(QStringLiteral("Grid_categorie"));
    // The model has to be set before the header calls below: changing the resize mode of section 0
    // needs that section to exist.
    modellocat_ = new ModelloCategorie(grigliacat_);
    grigliacat_->setModel(modellocat_);
    grigliacat_->verticalHeader()->hide();
    grigliacat_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call for the whole header, which would otherwise overwrite the stretch of
    // the description column.
    grigliacat_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grigliacat_->horizontalHeader()->setStretchLastSection(false);
    grigliacat_->setMinimumSize(480, 240);
    auto *aggiungi = bottone(p, QStringLiteral("BT_aggiungicat"), QStringLiteral("&Aggiungi nuova categoria"));
    // Adds the record to the cursor first, then refreshes the model so that the row exists for the
    // view, and only then opens its editor. The new record is looked for in the last row: with
    // three rows already there, it is index 3.
    connect(aggiungi, &QPushButton::clicked, this, [this] {
        static_cast<sc_catbeni *>(cat_.get())->nuovorecord();
        modellocat_->aggiorna();
        const QModelIndex i = modellocat_->index(modellocat_->rowCount() - 1, 0);
        grigliacat_->setCurrentIndex(i);
        grigliacat_->setFocus();
        grigliacat_->edit(i);
    });
    auto *conti = new QHBoxLayout;
    // Each entry ties a category field to a button and to the account class its picker is opened
    // with. The two cost buttons share class "C" and differ only in the field they fill.
    const struct {
        const char *campo;
        const char *testo;
        const char *classe;
    } ricerche[] = {{"acquisto", "Conto acquisto", "A"}, {"fondo", "Fondo amm.to", "P"},
                    {"costoded", "Costo deducibile", "C"}, {"costoinde", "Costo inded.le", "C"}};
    for (const auto &r : ricerche) {
        auto *b = bottone(p, QStringLiteral("BT_cat_") + QString::fromLatin1(r.campo), QString::fromUtf8(r.testo));
        // The handlers run long after this loop and its local table are gone, so they capture
        // these copies by value.
        const QString campo = QString::fromLatin1(r.campo);
        const QString classe = QString::fromLatin1(r.classe);
        connect(b, &QPushButton::clicked, this, [this, campo, classe] {
            const int riga = grigliacat_->currentIndex().row();
            // An account can be written only while the categories are open for editing (cosafare
            // 2) and a row is current.
            if (cosafare != 2 || riga < 0)
                return;
            // An empty id means that no account was chosen: the row keeps the one it had.
            const QString id = pickerconto({.solosotto = true, .classe = classe});
            if (id.isEmpty())
                return;
            // The value goes to the cursor, not to the model, so the refresh that follows is
            // needed to show it. It becomes a pending change that the guard detects.
            vk_->imposta(riga, campo, id);
            modellocat_->aggiorna();
        });
        conti->addWidget(b);
    }
    conti->addStretch(1);
    auto *l = new QVBoxLayout(p);
    l->addWidget(grigliacat_, 1);
    auto *primo = new QHBoxLayout;
    primo->addWidget(aggiungi);
    primo->addStretch(1);
    l->addLayout(primo);
    l->addLayout(conti);
    label_base *nota = etichetta(p, QStringLiteral("nota_categorie"),
                                 QStringLiteral("Non è un dato necessario l'indicazione dei conti di rif.: acquisto, fondo "
                                                "amm.to, costo deducibile e inded.le"));
    nota->setWordWrap(true);
    l->addWidget(nota);
}

// Opens the categories page once lasciascheda() has let go of what was open; a refusal there
// leaves page and commands untouched. LC2 is disabled while the categories are shown.
bool CESPITI::gestionecategorie()
{
    if (!lasciascheda(2))
        return false;
    findChild<label_cmd *>(QStringLiteral("LC2"))->setEnabled(false);
    modellocat_->aggiorna();
    mostrapagina(4);
    return true;
}

// Checks every category that is not deleted, stores them together, then closes the editing state.
// Any error returns false before cosafare is cleared, so the edits stay open and guarded. With
// llresta true the page stays where it is; otherwise the form goes back to the list.
bool CESPITI::scrivicategorie(bool llresta)
{
    // An open cell editor hands its value to the cursor when it loses the focus.
    if (QWidget *f = QApplication::focusWidget(); f && grigliacat_->isAncestorOf(f))
        grigliacat_->setFocus();
    // The first faulty row stops the loop, so nothing is stored unless all the rows pass.
    for (int i = 0; i < vk_->righe(); ++i) {
        if (vk_->cancellata(i))
            continue;
        const QString errori = controllacategoria(*vk_, i);
        if (errori.isEmpty())
            continue;
        FaMyAlert(errori);
        // The number shown counts from 1 and includes deleted rows: if row 0 is deleted and row 1
        // is wrong, the message says 2.
        FaMyAlert(QStringLiteral("Errore nella riga n. ") + QString::number(i + 1).rightJustified(10));
        grigliacat_->setCurrentIndex(modellocat_->index(i, 0));
        return false;
    }
    // A failed save keeps the edits for correction.
    if (!registracategorie(*static_cast<sc_catbeni *>(cat_.get())))
        return false;
    modellocat_->aggiorna();
    // Cleared before elencocespiti() is called: its change guard then finds nothing open and does
    // not ask about rows just saved.
    cosafare = 0;
    if (!llresta)
        elencocespiti();
    return true;
}

// The category picker.

CATBENI::CATBENI(QWidget *parent) : finestra_base(true, parent)
{
    setObjectName(QStringLiteral("CATBENI"));
    setWindowTitle(QStringLiteral("Categorie dei Cespiti"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    griglia_ = new GrigliaCursore(this);
    griglia_->setObjectName(QStringLiteral("Grid1"));
    griglia_->impostaColonne({ModelloCursore::campo(QStringLiteral("Descrizione"), QStringLiteral("descr")),
                              ModelloCursore::campo(QStringLiteral("codice"), QStringLiteral("codcat")),
                              ModelloCursore::campo(QStringLiteral("% ord.ria"), QStringLiteral("percord")),
                              ModelloCursore::campo(QStringLiteral("%inded.le"), QStringLiteral("percindet"))});
    griglia_->setMinimumSize(480, 240);
    // A double click on a row answers it, exactly as the OK button does.
    connect(griglia_, &QAbstractItemView::doubleClicked, this, [this] { conferma(); });
    auto *ok = bottone(this, QStringLiteral("BT_ok"), QStringLiteral("&OK"));
    ok->setDefault(true);
    auto *annulla = bottone(this, QStringLiteral("BT_annulla"), QStringLiteral("&Annulla"));
    connect(ok, &QPushButton::clicked, this, [this] { conferma(); });
    // Clearing the choice makes Unload() answer an empty map, which the caller reads as cancelled.
    connect(annulla, &QPushButton::clicked, this, [this] {
        scelta_.clear();
        chiudisubito();
    });
    auto *l = new QVBoxLayout(this);
    l->addWidget(griglia_, 1);
    auto *b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(ok);
    b->addWidget(annulla);
    l->addLayout(b);
}

// The result is a member and is destroyed before the grid, a child widget deleted later by the
// base class. Detaching it here keeps the grid from reading freed rows.
CATBENI::~CATBENI() { griglia_->carica(nullptr); }

bool CATBENI::Init()
{
    if (!finestra_base::Init() || !odbzelnor)
        return false;
    categorie_ = categoriecespiti();
    if (!categorie_)
        return false;
    // An empty result is still a success: the picker opens with -1, no current row, and the user
    // can only leave without a choice.
    griglia_->carica(categorie_.get(), categorie_->righe() > 0 ? 0 : -1);
    return true;
}

// Copies the current row into a map keyed by column name, so the answer does not depend on the
// result, which goes away with the window. Without a valid row the map stays empty, and the window
// closes all the same.
void CATBENI::conferma()
{
    scelta_.clear();
    const int riga = griglia_->corrente();
    if (categorie_ && riga >= 0 && riga < categorie_->righe())
        for (int c = 0; c < categorie_->numeroColonne(); ++c)
            scelta_.insert(categorie_->nomeColonna(c), categorie_->valore(riga, c));
    chiudisubito();
}

bool CATBENI::tastopremuto(QKeyEvent *e)
{
    // The modifiers must be exactly Ctrl; Ctrl+Shift+W, for example, goes on to the base class.
    if (e->key() == Qt::Key_W && e->modifiers() == Qt::ControlModifier) {
        conferma();
        return true;
    }
    return finestra_base::tastopremuto(e);
}

} // namespace tavrin
