/*
 * Edits the bank, payment and budget fields of one record through a cursor fetched anew from
 * cursore_ at each use. mostra copies the record into the boxes, and each box's change handler
 * copies its new value back into the cursor; nothing is saved here. riempiendo_ separates the two
 * directions, so that filling the boxes does not count as editing. The owner supplies the cursor
 * function and calls mostra when the record changes.
 */
#include "registry/ui/paginabanca.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/cursorevista.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"
#include "library/core/importi.h"
#include "registry/core/anagrafe.h"
#include "schema/ui/controlliform.h"

#include <QGridLayout>

namespace tavrin {

PaginaBanca::PaginaBanca(std::function<CursoreVista *()> cursore, QWidget *parent)
    : QWidget(parent), cursore_(std::move(cursore))
{
    setObjectName(QStringLiteral("PaginaBanca"));
    auto *g = new QGridLayout(this);
    // The one way back into the record. It writes nothing while mostra is filling the boxes,
    // without a current row, or when the value is already there, so a signal that brings no change
    // does not touch the row. It is copied into each handler because the handlers outlive the
    // constructor.
    auto valore = [this](const QString &campo, const QVariant &v) {
        CursoreVista *c = cursore_ ? cursore_() : nullptr;
        if (!riempiendo_ && c && !c->eof() && c->valore(campo) != v)
            c->imposta(campo, v);
    };
    // Builds a box bound to one field and registers it in caselle_, from which mostra refills it.
    // Widths follow the field length: 2 characters give 36 pixels, 5 give 60, 20 give 180, and 40
    // leaves the box free to stretch.
    auto casellacampo = [&](const char *nome, const char *campo, int larghezza) {
        auto *t = casella(this, QString::fromLatin1(nome));
        t->setMaxLength(larghezza);
        limitaColonna(t, QStringLiteral("anagcf"), QString::fromLatin1(campo));
        if (larghezza <= 20)
            t->setMaximumWidth(larghezza <= 2 ? 36 : larghezza <= 5 ? 60 : 180);
        const QString c = QString::fromLatin1(campo);
        caselle_.append({t, c});
        connect(t, &QLineEdit::textChanged, this, [valore, c](const QString &testo) { valore(c, testo); });
        return t;
    };
    int r = 0;
    g->addWidget(etichetta(this, QStringLiteral("L1"), QStringLiteral("---------- Dati Bancari ----------")), r++, 0, 1, 7);
    g->addWidget(etichetta(this, QStringLiteral("lbl_TE1"), QStringLiteral("Banca:")), r, 0);
    g->addWidget(casellacampo("TE1", "banca", 40), r++, 1, 1, 6);
    g->addWidget(etichetta(this, QStringLiteral("lbl_TE2"), QStringLiteral("Agenzia:")), r, 0);
    g->addWidget(casellacampo("TE2", "agenzia", 40), r++, 1, 1, 6);
    g->addWidget(etichetta(this, QStringLiteral("lbl_iban"), QStringLiteral("Codici IBAN")), r, 0);
    const struct {
        const char *nome, *campo;
        int larghezza;
    } iban[] = {{"TE3", "iban1", 2}, {"TE4", "iban2", 2}, {"TE5", "cin", 1},
                {"TE6", "abi", 5},   {"TE7", "cab", 5},   {"TE8", "cc", 20}};
    // The six code boxes share one grid row, in columns 1 to 6; this is why the wide boxes span
    // six columns and the headings seven.
    int colonna = 1;
    for (const auto &i : iban)
        g->addWidget(casellacampo(i.nome, i.campo, i.larghezza), r, colonna++);
    ++r;
    g->addWidget(etichetta(this, QStringLiteral("L_notaiban"), QStringLiteral("(Nazione - Cin internaz. - Cin - ABI - CAB - c/c)")),
                 r++, 1, 1, 6);
    CB1_ = new combo_base(this);
    CB1_->setObjectName(QStringLiteral("CB1"));
    for (const QVariantList &v : arraytipopagnew)
        CB1_->addItem(v.value(1).toString() + QStringLiteral(" ") + v.value(0).toString(), v.value(1).toString());
    connect(CB1_, &QComboBox::currentIndexChanged, this, [this, valore] {
        // Index -1 means no selection, and currentData would then be empty; skipping it keeps the
        // code already in the record.
        if (CB1_->currentIndex() >= 0)
            valore(QStringLiteral("codpagto"), CB1_->currentData().toString());
    });
    g->addWidget(etichetta(this, QStringLiteral("lbl_CB1"), QStringLiteral("Codice forma di pagamento:")), r, 0);
    g->addWidget(CB1_, r++, 1, 1, 6);
    g->addWidget(etichetta(this, QStringLiteral("L2"), QStringLiteral("---------- Dati per il Budget Clienti ----------")), r++,
                 0, 1, 7);
    g->addWidget(etichetta(this, QStringLiteral("lbl_TE9"), QStringLiteral("Codice Categoria di appartenenza del soggetto:")), r,
                 0, 1, 3);
    g->addWidget(casellacampo("TE9", "codservice", 2), r, 3);
    g->addWidget(etichetta(this, QStringLiteral("L_notacat"), QStringLiteral("(da 01 a 99)")), r++, 4, 1, 3);
    importo_ = casella(this, QStringLiteral("TE10"));
    importo_->setvaluta(VALUTA_EURO);
    // Stored when editing ends rather than at each keystroke, so half-typed amounts never reach
    // the record, and rounded before the comparison with the stored value.
    connect(importo_, &QLineEdit::editingFinished, this,
            [this, valore] { valore(QStringLiteral("importo"), Arrotonda(importo_->importo(), VALUTA_EURO)); });
    g->addWidget(etichetta(this, QStringLiteral("lbl_TE10"), QStringLiteral("Budget del soggetto nell'ambito della categoria:")),
                 r, 0, 1, 3);
    g->addWidget(importo_, r++, 3, 1, 2);
    g->addWidget(etichetta(this, QStringLiteral("L_notabudget"),
                           QStringLiteral("(Il Budget della categoria risulta dalla somma dei soggetti che la compongono)")),
                 r++, 0, 1, 7);
    auto *torna1 = bottone(this, QStringLiteral("C1"), QStringLiteral("Torna alla pagina precedente"));
    connect(torna1, &QPushButton::clicked, this, [this] {
        if (torna)
            torna();
    });
    g->addWidget(torna1, r++, 0, 1, 3);
    g->setRowStretch(r, 1);
}

void PaginaBanca::mostra()
{
    CursoreVista *c = cursore_ ? cursore_() : nullptr;
    const bool riga = c && !c->eof();
    // Setting a text fires textChanged at once. Without the flag a stored value with trailing
    // blanks, such as "AB  ", would be shown as "AB", found different and written back, altering a
    // record that was only displayed.
    riempiendo_ = true;
    for (const auto &[t, campo] : caselle_)
        t->setText(riga ? c->valore(campo).toString().trimmed() : QString());
    // A code missing from the list gives -1 and shows an empty box, while the record keeps its
    // code.
    CB1_->setCurrentIndex(riga ? CB1_->findData(c->valore(QStringLiteral("codpagto")).toString().trimmed()) : -1);
    importo_->setvaluta(valutaesercizio() == 1 ? 1 : 2);
    // With no current row the amount shows as zero. Setting it from code does not emit
    // editingFinished, so nothing is written back.
    importo_->impostaImporto(riga ? c->valore(QStringLiteral("importo")).toDouble() : 0);
    riempiendo_ = false;
}

} // namespace tavrin
