/*
 * Runs a two-page wizard that ties the company to one entity of another archive. Init opens a view
 * on the settings row and holds it in cw_datigen_; typing edits that row, and avanti sends page 1
 * to passo1, which reads the archive and fills the list, and page 2 to passo2, which saves the
 * choice. Init must have succeeded first, since avanti does nothing without the view. completato_
 * turns true only after a successful save.
 */
#include "registry/ui/p_datig.h"
#include "frame/core/cursorevista.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "frame/core/sc_tabelle.h"
#include "frame/ui/editbox_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "schema/core/vistaconcursore.h"

#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavrin {

P_DATIG::P_DATIG(QWidget *parent)
    : percorso(parent), TE1(new editbox_base), C1(new QPushButton(QStringLiteral("..."))), List1(new QListWidget)
{
    setObjectName(QStringLiteral("P_DATIG"));
    setWindowTitle(QStringLiteral("Assegnazione Contabilità Pondra"));
    L2->setText(QStringLiteral("Assegnazione Contabilità Pondra"));
    // The pages must exist first: the two heading labels below are looked up by name and used
    // unchecked, and pagina(1) and pagina(2) are filled further down.
    impostapagine(2);
    findChild<label_base *>(QStringLiteral("L_1"))->setText(QStringLiteral("Individuazione Archivio Pondra"));
    findChild<label_base *>(QStringLiteral("L_2"))->setText(QStringLiteral("Scelta Contabilità Pondra"));
    sceglifile = [this](const QString &attuale) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("zelnor.db?"), attuale,
                                            QStringLiteral("Archivio Pondra (*.db)"));
    };

    TE1->setObjectName(QStringLiteral("TE1"));
    C1->setObjectName(QStringLiteral("C1"));
    C1->setToolTip(QStringLiteral("Cerca il file dell'archivio"));
    C1->setAutoDefault(false);
    List1->setObjectName(QStringLiteral("List1"));
    auto *p1 = new QVBoxLayout(pagina(1));
    auto *l1 = new label_base(QStringLiteral("Indica il percorso agli archivi di Pondra (file 'zelnor.db', o "
                                             "service=nome per un archivio su server):"));
    l1->setObjectName(QStringLiteral("L1"));
    l1->setWordWrap(true);
    p1->addWidget(l1);
    auto *riga = new QHBoxLayout;
    TE1->setMaximumHeight(70);
    riga->addWidget(TE1, 1);
    riga->addWidget(C1, 0, Qt::AlignTop);
    p1->addLayout(riga);
#if defined(Q_OS_WIN)
    auto *nota = new label_base(QStringLiteral("Usa un percorso di rete nella forma \\\\server\\disco\\....."));
    nota->setObjectName(QStringLiteral("L3"));
    p1->addWidget(nota);
#endif
    p1->addStretch(1);
    auto *p2 = new QVBoxLayout(pagina(2));
    auto *l2 = new label_base(QStringLiteral("Scegli la Contabilità Pondra da utilizzare d'ora in poi:"));
    l2->setObjectName(QStringLiteral("L4"));
    p2->addWidget(l2);
    p2->addWidget(List1, 1);

    connect(C1, &QPushButton::clicked, this, [this] {
        const QString file = sceglifile ? sceglifile(TE1->toPlainText().trimmed()) : QString();
        if (!file.isEmpty())
            TE1->setPlainText(file);
    });
    // What is typed goes straight into the buffered row.
    connect(TE1, &QPlainTextEdit::textChanged, this, [this] {
        // There is no view before Init or once done has dropped it, yet the box can still change
        // then, so both the view and its row are checked.
        CursoreVista *c = cw_datigen_ ? cw_datigen_->cursore() : nullptr;
        if (c && !c->eof())
            c->imposta(campoPercorsoFamiglia(), TE1->toPlainText());
    });
    resize(620, 380);
}

// Defined here because the header only forward-declares VistaConCursore, and unique_ptr needs the
// complete type to destroy it.
P_DATIG::~P_DATIG() = default;

bool P_DATIG::Init()
{
    completato_ = false;
    if (!percorso::Init())
        return false;
    cw_datigen_ = std::make_unique<VistaConCursore>(QStringLiteral("W_DATIGEN"), QStringLiteral("sc_datigen"));
    auto *sc = cw_datigen_->come<sc_datigen>();
    if (!cw_datigen_->valido() || !sc || !sc->leggirecord()) {
        // A failed opening leaves no view behind, so avanti stays inert.
        cw_datigen_.reset();
        return false;
    }
    CursoreVista *c = sc->cursore();
    if (c->eof()) {
        sc->nuovorecord();
        c->imposta(QStringLiteral("id"), 1);
    }
    TE1->setPlainText(c->valore(campoPercorsoFamiglia()).toString());
    TE1->setFocus();
    return true;
}

QString P_DATIG::percorsoScritto() const { return TE1->toPlainText().trimmed(); }

void P_DATIG::avanti(int n)
{
    if (!cw_datigen_)
        return;
    // passo1 moves on by itself, always by one page, so n counts only on page 2. It calls
    // percorso::avanti directly: calling this override from page 1 would come back to passo1
    // without end.
    if (paginacorrente() == 1)
        passo1();
    else if (passo2())
        percorso::avanti(n);
}

void P_DATIG::passo1()
{
    CursoreVista *c = cw_datigen_->cursore();
    // The row takes the raw text while the archive is read with the trimmed path; passo2 later
    // overwrites the field with the trimmed one. If the read fails, the wizard stays on page 1.
    c->imposta(campoPercorsoFamiglia(), TE1->toPlainText());
    const ElencoEntitaPondra elenco = leggientitapondra(percorsoScritto());
    if (elenco.esito != EsitoArchivioPondra::Letto)
        return;
    id_tavrin_ = c->valore(QStringLiteral("id_tavrin")).toInt();
    entita = elenco.entita;
    List1->clear();
    // List rows follow the order of entita, so passo2 can use the row as an index: with three
    // entities, row 2 picks entita.at(2) and row 3 would be refused.
    for (const EntitaPondra &e : entita)
        List1->addItem(e.testo);
    List1->setCurrentRow(entitapreselezionata(entita, id_tavrin_));
    percorso::avanti(1);
}

bool P_DATIG::passo2()
{
    const int r = List1->currentRow();
    if (r < 0 || r >= entita.size()) {
        FaMyAlert(QStringLiteral("Scegli una Contabilità."));
        return false;
    }
    auto *sc = cw_datigen_->come<sc_datigen>();
    CursoreVista *c = sc->cursore();
    c->imposta(campoPercorsoFamiglia(), percorsoScritto());
    c->imposta(QStringLiteral("id_tavrin"), entita.at(r).id_anag);
    // A save that was refused keeps the wizard open, with what was chosen.
    if (!salvacollegamento(*sc))
        return false;
    completato_ = true;
    return true;
}

void P_DATIG::done(int r)
{
    // The base goes first because it may leave the wizard open; the view must then survive, or the
    // next avanti would do nothing.
    percorso::done(r);
    if (!isVisible())
        cw_datigen_.reset();  // what was not saved is discarded with the view
}

bool collegamentoarchivi()
{
    P_DATIG wizard;
    return wizard.esegui().toBool();
}

} // namespace tavrin
