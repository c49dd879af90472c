/*
 * Lets the user assign a percentage of one entry line to an account of the reclassified scheme. A
 * successful prepara must come first: it checks the line, keeps a copy in riga_, loads the scheme
 * into piano_ and fills the grid and labels from them. A double click in the grid then copies an
 * account into TE1, and aggiorna passes riga_, that account and the percentage to the engine. Both
 * leaving the page and a refused line go through chiudi, which drops the scheme and blanks the
 * line's data.
 */
#include "journal/ui/paginariclassifica.h"
#include "frame/core/controlloconti.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/ui/base.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"
#include "journal/ui/legamipartita.h"
#include "library/core/importi.h"
#include "schema/ui/grigliarisultato.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// A null nome leaves the label without an object name. The label has no parent here; the layout
// that receives it gives it one.
label_base *etichetta(const char *nome, const QString &testo)
{
    auto *l = new label_base(testo);
    if (nome)
        l->setObjectName(QString::fromLatin1(nome));
    return l;
}

} // namespace

PaginaRiclassifica::PaginaRiclassifica(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PaginaRiclassifica"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 2, 4, 2);
    auto *titolo = etichetta("Titolo", QStringLiteral("Conto economico riclassificato"));
    QFont f = titolo->font();
    f.setBold(true);
    titolo->setFont(f);
    v->addWidget(titolo);

    auto *riga = new QHBoxLayout;
    L3 = etichetta("L3", QStringLiteral("-------"));
    L5 = etichetta("L5", QString());
    L7 = etichetta("L7", QString());
    riga->addWidget(L3);
    riga->addWidget(etichetta("L4", QStringLiteral("D/A:")));
    riga->addWidget(L5);
    riga->addWidget(etichetta("L6", QStringLiteral(",    Importo:")));
    riga->addWidget(L7);
    riga->addStretch(1);
    v->addLayout(riga);

    Grid1 = new GrigliaRisultato;
    Grid1->setObjectName(QStringLiteral("Grid1"));
    // Returns an optional, so a row may have no colour of its own. The grid calls it with the row
    // index, and it reads the account from that same row.
    const auto coloreConto = [](const Risultato &r, int i) -> std::optional<ColoreRGB> {
        return GetColorePiano(r.valore(i, QStringLiteral("idricl")).toString());
    };
    // Colours the reference by both account and riferto; the third argument falls back to 1 when
    // otavrin is null.
    const auto coloreRifer = [](const Risultato &r, int i) {
        return GetColorePiano(r.valore(i, QStringLiteral("idricl")).toString(), r.valore(i, QStringLiteral("riferto")).toString(),
                              otavrin ? otavrin->qualecont : 1);
    };
    QList<GrigliaRisultato::Colonna> colonne = {GrigliaRisultato::campo(QStringLiteral("Conto"), QStringLiteral("idricl")),
                                                GrigliaRisultato::campo(QStringLiteral("Descrizione"), QStringLiteral("descr")),
                                                GrigliaRisultato::campo(QStringLiteral("Rifer.to"), QStringLiteral("riferto"))};
    colonne[0].sfondo = coloreConto;
    colonne[1].sfondo = coloreConto;
    colonne[2].sfondo = coloreRifer;
    Grid1->impostaColonne(colonne);
    Grid1->setColumnWidth(0, 70);
    Grid1->setColumnWidth(1, 300);
    Grid1->verticalHeader()->setDefaultSectionSize(20);
    v->addWidget(Grid1, 1);

    v->addWidget(etichetta("L8", QStringLiteral("Ricontabilizza dal conto:")));
    auto *g = new QGridLayout;
    TE1 = casellaPartita("TE1", 6);
    TE2 = casellaPartita("TE2", 6);
    TE2->setvaluta(VALUTA_EURO);
    TE3 = casellaPartita("TE3", 49);
    TE1->setMaximumWidth(90);
    TE2->setMaximumWidth(90);
    g->addWidget(etichetta("L9", QStringLiteral("Sul sottoconto riclassificato:")), 0, 0);
    g->addWidget(TE1, 0, 1);
    g->addWidget(etichetta("L10", QStringLiteral("Nella percentuale del:")), 1, 0);
    g->addWidget(TE2, 1, 1);
    g->addWidget(etichetta("L11", QStringLiteral("Con causale:")), 2, 0);
    // Spans columns 1 and 2, and column 2 takes the spare width, so this box grows while TE1 and
    // TE2 stay within 90 pixels.
    g->addWidget(TE3, 2, 1, 1, 2);
    g->setColumnStretch(2, 1);
    v->addLayout(g);
    auto *comandi = new QHBoxLayout;
    C1 = new butt_base(QStringLiteral("AGGIORNA"));
    C1->setObjectName(QStringLiteral("C1"));
    C2 = new butt_base(QStringLiteral("Annulla"));
    C2->setObjectName(QStringLiteral("C2"));
    comandi->addStretch(1);
    comandi->addWidget(C1);
    comandi->addWidget(C2);
    v->addLayout(comandi);

    // The handler outlives each loaded scheme, so it checks piano_ and the row range first. An
    // account that sceglibileNelPiano rejects leaves the current target as it was.
    connect(Grid1, &QTableWidget::cellDoubleClicked, this, [this](int r, int) {
        if (!piano_ || r < 0 || r >= piano_->righe())
            return;
        const QString id = piano_->valore(r, QStringLiteral("idricl")).toString().trimmed();
        if (sceglibileNelPiano(id))
            TE1->setText(id);
    });
    connect(C1, &QPushButton::clicked, this, &PaginaRiclassifica::aggiorna);
    connect(C2, &QPushButton::clicked, this, &PaginaRiclassifica::annulla);
}

// Defined here because the header only forward-declares Risultato, and unique_ptr needs the
// complete type to delete it.
PaginaRiclassifica::~PaginaRiclassifica() = default;

// Returns true only with a non-empty scheme in the grid. A failed read is reported through IOErr,
// an empty scheme through its own message.
bool PaginaRiclassifica::prepara(const RigaDaRiclassificare &riga)
{
    // Runs before the checks, so a refused line cannot leave the previous line's scheme and data
    // on the page.
    chiudi();
    if (!controllaRigaDaRiclassificare(riga))
        return false;
    // Stored only once the line is accepted; aggiorna works on this copy, not on the labels.
    riga_ = riga;
    TE2->impostaImporto(100);
    piano_ = pianoRiclassificato();
    if (!piano_) {
        IOErr();
        return false;
    }
    if (piano_->righe() == 0) {
        FaMyAlert(QStringLiteral("Non risulta impostato il piano di riclassificazione."));
        chiudi();
        return false;
    }
    Grid1->carica(*piano_);
    L3->setText(riga.contoalfa.trimmed());
    L5->setText(riga.dareavere.trimmed());
    L7->setText(testoValuta(riga.importo, VALUTA_EURO, true));
    TE1->clear();
    // Cuts first and trims after: a text of 60 characters keeps its first 49, less any blanks at
    // either end.
    TE3->setText(riga.causale.left(49).trimmed());
    return true;
}

// The engine's result decides whether the page stays open. The three results listed keep it as it
// is, so the user can retry with the scheme still loaded; any other result closes it through
// annulla.
void PaginaRiclassifica::aggiorna()
{
    switch (riclassifica(riga_, TE1->text(), TE2->importo())) {
    case EsitoRiclassifica::SottocontoErrato:
    case EsitoRiclassifica::PercentualeNulla:
    case EsitoRiclassifica::OltreResto:
        return;  // the user corrects the target or the percentage
    default:
        break;
    }
    annulla();
}

// Clears the page before calling the hook, so the form takes over with the scheme already
// released. The test is needed because calling an empty std::function throws.
void PaginaRiclassifica::annulla()
{
    chiudi();
    if (tornaPagina1)
        tornaPagina1();
}

// Leaves riga_, TE1, TE2 and TE3 untouched; prepara sets them again for the next accepted line.
// With piano_ null, the double-click handler does nothing.
void PaginaRiclassifica::chiudi()
{
    piano_.reset();
    Grid1->setRowCount(0);
    L3->setText(QStringLiteral("-------"));
    L5->clear();
    L7->clear();
}

} // namespace tavrin
