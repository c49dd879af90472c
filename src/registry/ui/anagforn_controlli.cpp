// The registry form's controls: the list page and the card page built, and the card's controls
// bound to the row of the record cursor.
#include "registry/ui/anagforn.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/impostazioni.h"
#include "frame/core/risultato.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/editbox_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "registry/core/anagrafe.h"
#include "registry/ui/maiuscole.h"
#include "schema/core/vistaconcursore.h"
#include "schema/ui/controlliform.h"
#include "schema/ui/grigliarisultato.h"

#include <QGridLayout>
#include <QHeaderView>

namespace tavrin {

namespace {

// Builds the list page and the card page, and keeps the card's controls and the cursor's row in
// step both ways. While building, lega records each tie between control and field in legami_ and
// connects the control's change signal to scrivi, which writes the new value into the row.
// impostacontrolli goes the other way and fills the controls from the row. The flag riempiendo_
// stands between the two, so that filling is not taken for typing. Values without a column of
// their own pass through scrivifiller, which packs them together into one field.
QString testoDi(QWidget *w)
{
    if (auto *t = qobject_cast<QLineEdit *>(w))
        return t->text();
    if (auto *e = qobject_cast<QPlainTextEdit *>(w))
        return e->toPlainText();
    // Other kinds of control give no text; scrivi calls this for text, memo and date ties only.
    return {};
}

} // namespace

// ---- building

void ANAGFORN::costruiscielenco(QWidget *p)
{
    // The search boxes are not tied with lega, so typing in them does not mark the record as
    // changed.
    auto *g = new QGridLayout(p);
    cercadenom_ = casella(p, QStringLiteral("TE1"));
    cercapiva_ = casella(p, QStringLiteral("TE2"), 11);
    cercacodice_ = casella(p, QStringLiteral("TE3"), 9);
    cercacodfisc_ = casella(p, QStringLiteral("TE4"));
    cercacodfisc_->setMaxLength(16);
    const struct {
        const char *nome;
        const char *caption;
        textedit_base *box;
    } campi[] = {{"lbl_TE1", "Denom.:", cercadenom_},
                 {"lbl_TE2", "P.IVA:", cercapiva_},
                 {"lbl_TE3", "Codice anag.:", cercacodice_},
                 {"lbl_TE4", "C.Fisc.le:", cercacodfisc_}};
    // Counts the grid rows: 4 after the loop, so the two notes take rows 4 and 5 and the results
    // grid row 6, the one that stretches.
    int r = 0;
    for (const auto &c : campi) {
        g->addWidget(etichetta(p, QString::fromLatin1(c.nome), QString::fromUtf8(c.caption)), r, 0);
        g->addWidget(c.box, r++, 1);
    }
    // The code box is left out: Enter in it does not start this search.
    for (textedit_base *t : {cercadenom_, cercapiva_, cercacodfisc_})
        connect(t, &QLineEdit::returnPressed, this, [this] { caricaelenco(1); });
    // Text that is not a whole number gives 0: " 123 " becomes 123, "12a" becomes 0.
    connect(cercacodice_, &QLineEdit::textChanged, this, [this](const QString &t) { codiceclifo = t.trimmed().toInt(); });
    natura1_ = new optgroup_base(p);
    natura1_->setObjectName(QStringLiteral("OG1"));
    natura1_->opzione(1)->setText(QStringLiteral("Clienti"));
    natura1_->opzione(2)->setText(QStringLiteral("Fornitori"));
    ordine_ = new optgroup_base(p);
    ordine_->setObjectName(QStringLiteral("OG2"));
    ordine_->opzione(1)->setText(QStringLiteral("Ordine alfabetico"));
    ordine_->opzione(2)->setText(QStringLiteral("Ordine numerico"));
    ordine_->impostavalore(1);
    // The local button hides the method of the same name, hence the qualified &ANAGFORN::cerca
    // below.
    auto *cerca = bottone(p, QStringLiteral("C2"), QStringLiteral("Cerca"));
    connect(cerca, &QPushButton::clicked, this, &ANAGFORN::cerca);
    g->addWidget(natura1_, 0, 2, 2, 1);
    g->addWidget(ordine_, 2, 2, 2, 1);
    g->addWidget(cerca, 0, 3);
    g->addWidget(etichetta(p, QStringLiteral("L_nb1"), QStringLiteral("N.B. I criteri di ricerca sono alternativi")),
                 r++, 0, 1, 4);
    g->addWidget(etichetta(p, QStringLiteral("L_nb2"),
                           QStringLiteral("N.B. I dipendenti vanno ev. registrati tra i fornitori")),
                 r++, 0, 1, 4);
    griglia_ = new GrigliaRisultato(p);
    griglia_->setObjectName(QStringLiteral("Grid1"));
    griglia_->impostaColonne({GrigliaRisultato::campo(QStringLiteral("Denominazione"), QStringLiteral("denom")),
                              GrigliaRisultato::campo(QStringLiteral("Codice"), QStringLiteral("codclifo"))});
    griglia_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    g->addWidget(griglia_, r, 0, 1, 4);
    g->setRowStretch(r, 1);
    // The list is looked up at the moment of the click, since it may have been replaced after this
    // page was built. Without a list, or for a row outside it, the code is 0.
    auto codiceriga = [this](int riga) {
        return lcaliasmask_ && riga >= 0 && riga < lcaliasmask_->righe()
                   ? int(lcaliasmask_->intero(riga, lcaliasmask_->indiceColonna(QStringLiteral("codclifo"))))
                   : 0;
    };
    // A single click only notes the code, which is what Unload answers for a modal form.
    connect(griglia_, &QTableWidget::cellClicked, this, [this, codiceriga](int riga) { codanag = codiceriga(riga); });
    connect(griglia_, &QTableWidget::cellDoubleClicked, this, [this, codiceriga](int riga) {
        const int codice = codiceriga(riga);
        // A row without a code opens nothing.
        if (codice <= 0)
            return;
        codanag = codice;
        aprianag(codice, naturaelenco());
    });
}

textedit_base *ANAGFORN::casellalegata(QWidget *p, const char *nome, const char *campo, int larghezza, bool maiuscolo)
{
    // larghezza counts characters, not pixels. The tie is always of kind Testo, so memo, date and
    // filler controls are tied by hand.
    auto *t = casella(p, QString::fromLatin1(nome));
    t->setMaxLength(larghezza);
    lega(t, QString::fromLatin1(campo), Tipo::Testo, maiuscolo);
    return t;
}

void ANAGFORN::costruiscischeda(QWidget *p)
{
    // Object names are unique within a page only: C2 is the search button on page 1 and the
    // fiscal-code button here, and OG1, TE2 and TE4 occur on both pages too. A lookup by such a
    // name has to start from the page.
    auto *g = new QGridLayout(p);
    // Label in column c, control from c + 1 over span columns: a pair at column 0 with span 2
    // fills columns 0 to 2, and the next one starts at 3.
    auto riga = [&](int r, int c, const char *nome, const char *caption, QWidget *w, int span = 1) {
        g->addWidget(etichetta(p, QStringLiteral("lbl_") + QLatin1String(nome), QString::fromUtf8(caption)), r, c);
        g->addWidget(w, r, c + 1, 1, span);
    };
    auto *tipo = new combo_base(p);
    tipo->setObjectName(QStringLiteral("CB1"));
    for (const QVariantList &v : arraytipoanag)
        tipo->addItem(v.value(0).toString(), v.value(1).toString());
    // Tied after the items are in, because adding the first item already changes the current index
    // and emits the signal.
    lega(tipo, QStringLiteral("tipoclifo"), Tipo::Combo);
    // The width follows the six characters set below and not the longest item, which would widen
    // the whole card.
    tipo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    tipo->setMinimumContentsLength(6);
    riga(0, 0, "CB1", "Tipo:", tipo);
    // Not tied: impostacontrolli sets it from natclifo, and a click on it does not reach the row
    // by way of scrivi.
    natura2_ = new optgroup_base(p);
    natura2_->setObjectName(QStringLiteral("OG1"));
    natura2_->opzione(1)->setText(QStringLiteral("Cliente"));
    natura2_->opzione(2)->setText(QStringLiteral("Fornitore"));
    g->addWidget(natura2_, 0, 2, 1, 2);
    // For display only, hence read-only and without a tie; impostacontrolli fills it.
    codclifo_ = casella(p, QStringLiteral("TE16"));
    codclifo_->setReadOnly(true);
    codclifo_->setEnabled(false);
    g->addWidget(etichetta(p, QStringLiteral("lbl_TE16"), QStringLiteral("Codice Anagrafico:")), 0, 4, 1, 2);
    g->addWidget(codclifo_, 0, 6);

    auto *denom = new editbox_base(p);
    denom->setObjectName(QStringLiteral("TE2"));
    denom->setMaximumHeight(48);
    lega(denom, QStringLiteral("denom"), Tipo::Memo);
    riga(1, 0, "TE2", "Denominazione:", denom, 6);
    riga(2, 0, "TE31", "Cognome:", casellalegata(p, "TE31", "cognome", 50, true), 2);
    riga(2, 3, "TE32", "Nome:", casellalegata(p, "TE32", "nome", 30, true), 3);
    riga(3, 0, "TE4", "Indirizzo:", casellalegata(p, "TE4", "indir", 50), 4);
    riga(3, 5, "TE33", "N°:", casellalegata(p, "TE33", "ncivico", 7));
    riga(4, 0, "TE5", "Città:", casellalegata(p, "TE5", "citta", 40), 2);
    auto *bl1 = bottone(p, QStringLiteral("BL1"), QStringLiteral("..."));
    connect(bl1, &QPushButton::clicked, this, &ANAGFORN::sceglicomune);
    g->addWidget(bl1, 4, 3);
    auto *cap = casella(p, QStringLiteral("TE6"), 5);
    lega(cap, QStringLiteral("cap"), Tipo::Testo);
    riga(4, 4, "TE6", "CAP:", cap);
    riga(5, 0, "TE7", "Prov.:", casellalegata(p, "TE7", "prov", 2, true));
    riga(5, 2, "TE8", "Naz.:", casellalegata(p, "TE8", "naz", 25, true));
    auto *regione = new combo_base(p);
    regione->setObjectName(QStringLiteral("CB3"));
    for (const QVariantList &v : arrayregioni)
        regione->addItem(v.value(0).toString(), v.value(1).toString());
    lega(regione, QStringLiteral("provanag"), Tipo::Combo);
    riga(5, 4, "CB3", "Reg.:", regione, 2);

    codfisc_ = casellalegata(p, "TE9", "codfisc", 16, true);
    partiva_ = casellalegata(p, "TE10", "partiva", 11);
    // The eleven digits whole, whatever the width the grid's column would give.
    partiva_->setMinimumWidth(partiva_->fontMetrics().horizontalAdvance(QString(11, QLatin1Char('0'))) + 16);
    riga(6, 0, "TE9", "Cod.Fiscale:", codfisc_, 2);
    riga(6, 3, "TE10", "P.IVA:", partiva_);
    auto *c2 = bottone(p, QStringLiteral("C2"), QStringLiteral("CF"));
    c2->setToolTip(QStringLiteral("Verifica del Codice Fiscale"));
    connect(c2, &QPushButton::clicked, this, &ANAGFORN::apriCF);
    g->addWidget(c2, 6, 5);
    auto *c1 = bottone(p, QStringLiteral("C1"), QStringLiteral("Controllo dei codici fiscali"));
    connect(c1, &QPushButton::clicked, this, &ANAGFORN::controllacodici);
    g->addWidget(c1, 13, 0, 1, 2);

    auto *tel = new editbox_base(p);
    tel->setObjectName(QStringLiteral("E1"));
    tel->setMaximumHeight(40);
    lega(tel, QStringLiteral("tel"), Tipo::Memo);
    riga(7, 0, "E1", "Telefono:", tel, 2);
    riga(7, 3, "TE12", "Fax:", casellalegata(p, "TE12", "fax", 15));
    riga(8, 0, "TE13", "E-Mail:", casellalegata(p, "TE13", "email", 70), 4);

    datanasc_ = casella(p, QStringLiteral("TE14"));
    // Two enums named Tipo meet here: the one of textedit_base sets how the box behaves, the
    // form's own tells scrivi how to convert the text.
    datanasc_->impostaTipo(textedit_base::Tipo::Data);
    lega(datanasc_, QStringLiteral("datanasc"), Tipo::Data);
    riga(9, 0, "TE14", "Data e luogo di nascita:", datanasc_);
    // Has no label of its own: it stands beside the birth date, whose label names both.
    g->addWidget(casellalegata(p, "TE15", "luogonasc", 40, true), 9, 2, 1, 2);
    provnasc_ = casella(p, QStringLiteral("TE35"));
    provnasc_->setMaxLength(2);
    // A Filler tie has no field name, since the value has no column of its own; a change in it
    // rewrites the whole packed field.
    lega(provnasc_, QString(), Tipo::Filler, true);
    naznasc_ = casella(p, QStringLiteral("TE36"));
    naznasc_->setMaxLength(3);
    lega(naznasc_, QString(), Tipo::Filler, true);
    riga(9, 4, "TE35", "Prov.", provnasc_);
    riga(10, 4, "TE36", "Naz.", naznasc_);
    codestero_ = casella(p, QStringLiteral("TE40"), 3);
    lega(codestero_, QString(), Tipo::Filler);
    riga(10, 0, "TE40", "Naz. Estero:  Codice", codestero_);
    riga(10, 2, "T34", "Sesso:", casellalegata(p, "T34", "sesso", 2, true));

    ck770_ = spunta(p, QStringLiteral("CK1"), QStringLiteral("M 770  In ogni caso"));
    lega(ck770_, QStringLiteral("ck770"), Tipo::Spunta);
    g->addWidget(ck770_, 11, 0, 1, 2);
    escluso_ = spunta(p, QStringLiteral("CK2"), QStringLiteral("Soggetto ESCLUSO dall'elenco Clienti Fornitori"));
    // A check box, but of kind Filler and not Spunta: its state travels in the packed field
    // together with the three boxes above.
    lega(escluso_, QString(), Tipo::Filler);
    g->addWidget(escluso_, 11, 2, 1, 5);
    auto *c4 = bottone(p, QStringLiteral("C4"), QStringLiteral("Dati Bancari  -  Altri dati"));
    connect(c4, &QPushButton::clicked, this, &ANAGFORN::datibancari);
    g->addWidget(c4, 12, 0, 1, 2);
    auto *image1 = bottone(p, QStringLiteral("Image1"), QStringLiteral("@"));
    image1->setToolTip(indirizzoVIES.toString());
    connect(image1, &QPushButton::clicked, this, &ANAGFORN::apriVIES);
    g->addWidget(image1, 12, 2);
    // The buttons of one or two signs take no more room than their caption: the card fits the
    // window without a horizontal scrollbar.
    for (QPushButton *b : {static_cast<QPushButton *>(bl1), static_cast<QPushButton *>(c2), static_cast<QPushButton *>(image1)})
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 24);
    g->addWidget(etichetta(p, QStringLiteral("L_vies"), QStringLiteral("Verifica della Partita IVA (VIES)")), 12, 3, 1, 4);
    g->setRowStretch(14, 1);
}

void ANAGFORN::lega(QWidget *controllo, const QString &campo, Tipo tipo, bool maiuscolo)
{
    // tipo must suit the class of the control, because scrivi and impostacontrolli cast by it
    // without a test.
    legami_.append({controllo, campo, tipo, maiuscolo});
    // The handler keeps the position and not a reference, because later appends may move the
    // entries in memory. Positions stay good as long as entries are only added at the end.
    const int i = int(legami_.size()) - 1;
    auto cambiato = [this, i] { scrivi(legami_[i]); };
    if (auto *t = qobject_cast<QLineEdit *>(controllo)) {
        limitaColonna(t, QStringLiteral("anagcf"), campo);
        if (maiuscolo)
            maiuscole(t);
        // The handler reads the box's text as it stands once the capitals are made.
        connect(t, &QLineEdit::textChanged, this, cambiato);
    } else if (auto *e = qobject_cast<QPlainTextEdit *>(controllo)) {
        connect(e, &QPlainTextEdit::textChanged, this, cambiato);
    } else if (auto *c = qobject_cast<QComboBox *>(controllo)) {
        connect(c, &QComboBox::currentIndexChanged, this, cambiato);
    } else if (auto *k = qobject_cast<QCheckBox *>(controllo)) {
        connect(k, &QCheckBox::toggled, this, cambiato);
    }
}

QVariant ANAGFORN::campo(const QString &nome) const
{
    CursoreVista *c = cw_anagcf_ ? cw_anagcf_->cursore() : nullptr;
    // With no cursor or no row the answer is an invalid value, which reads as empty text or 0.
    return c && !c->eof() ? c->valore(nome) : QVariant();
}

void ANAGFORN::scrivi(const Legame &l)
{
    CursoreVista *c = cw_anagcf_ ? cw_anagcf_->cursore() : nullptr;
    // Three cases write nothing: the form is filling the controls itself, Init has not created the
    // cursor yet, or there is no row.
    if (riempiendo_ || !c || c->eof())
        return;
    switch (l.tipo) {
    case Tipo::Testo:
    case Tipo::Memo:
        c->imposta(l.campo, testoDi(l.controllo));
        break;
    case Tipo::Data:
        // Runs at each keystroke. Text that is not yet a full date gives a null one, so "05-03-"
        // puts a null date in the row and "05-03-1980" puts 5 March 1980.
        c->imposta(l.campo, QDate::fromString(testoDi(l.controllo).trimmed(), QStringLiteral("dd-MM-yyyy")));
        break;
    case Tipo::Combo:
        // With nothing selected there is no data, and the field becomes empty text.
        c->imposta(l.campo, static_cast<QComboBox *>(l.controllo)->currentData().toString());
        break;
    case Tipo::Spunta:
        c->imposta(l.campo, static_cast<QCheckBox *>(l.controllo)->isChecked() ? 1 : 0);
        break;
    case Tipo::Filler:
        scrivifiller();
        break;
    }
}

void ANAGFORN::scrivifiller()
{
    CursoreVista *c = cw_anagcf_ ? cw_anagcf_->cursore() : nullptr;
    // The same guard as in scrivi is needed here, since cursoresalva calls this directly.
    if (riempiendo_ || !c || c->eof())
        return;
    // no_elcliforn follows the check box, "X" when the party is excluded and a blank otherwise.
    no_elcliforn = escluso_->isChecked() ? QStringLiteral("X") : QStringLiteral(" ");
    const QString filler =
        impaccafiller({provnasc_->text(), naznasc_->text(), escluso_->isChecked(), codestero_->text()});
    // The stored text keeps no trailing blanks: an unchanged card compares equal.
    static const QRegularExpression finali(QStringLiteral("\\s+$"));
    // Only a real difference is written. If the row holds "AB" and the packing gives "AB  ", both
    // reduce to "AB" and the row stays unchanged; otherwise saving or closing an untouched card
    // would see an edit. The packed text is copied first because remove works in place.
    if (c->valore(QStringLiteral("filler")).toString().remove(finali) != QString(filler).remove(finali))
        c->imposta(QStringLiteral("filler"), filler);
}

void ANAGFORN::impostacontrolli()
{
    CursoreVista *c = cw_anagcf_ ? cw_anagcf_->cursore() : nullptr;
    const bool riga = c && !c->eof();
    // Set before the first control changes, since each setText or setChecked below can fire the
    // handler of lega. Without it the row would be marked as changed, and the first filler box
    // filled would pack its new value with the other three still from the previous party.
    riempiendo_ = true;
    for (const Legame &l : legami_) {
        // Without a row, and for filler ties, the value is invalid. In the cases below it empties
        // the boxes, clears the check and leaves the combo without a selection.
        const QVariant v = riga && !l.campo.isEmpty() ? c->valore(l.campo) : QVariant();
        switch (l.tipo) {
        case Tipo::Testo:
            static_cast<QLineEdit *>(l.controllo)->setText(v.toString());
            break;
        case Tipo::Memo:
            static_cast<QPlainTextEdit *>(l.controllo)->setPlainText(v.toString());
            break;
        case Tipo::Data:
            static_cast<QLineEdit *>(l.controllo)->setText(formatoData(v.toDate()));
            break;
        case Tipo::Combo: {
            auto *cb = static_cast<QComboBox *>(l.controllo);
            // The stored code may carry blanks around it, the item data is compared without them.
            // A code that is not in the list gives -1 and no selection, while the row keeps it,
            // because scrivi is held back.
            cb->setCurrentIndex(cb->findData(v.toString().trimmed()));
            break;
        }
        case Tipo::Spunta:
            // Only a stored 1 checks the box, matching the 1 and 0 that scrivi writes.
            static_cast<QCheckBox *>(l.controllo)->setChecked(v.toInt() == 1);
            break;
        case Tipo::Filler:
            break;
        }
    }
    // One unpacking serves the four filler controls that the loop has passed over, still under the
    // flag.
    const DatiFiller f = spacchettafiller(riga ? c->valore(QStringLiteral("filler")).toString() : QString());
    provnasc_->setText(f.provnasc);
    naznasc_->setText(f.naznasc);
    escluso_->setChecked(f.escluso);
    codestero_->setText(f.codestero);
    // Set here as well, because scrivifiller returns early while the controls are being filled.
    no_elcliforn = f.escluso ? QStringLiteral("X") : QStringLiteral(" ");
    // The code and the nature have no tie, so they are filled by hand. Without a row the code box
    // is empty and the group gets 0, neither of its two options.
    codclifo_->setText(riga ? QString::number(c->valore(QStringLiteral("codclifo")).toInt()) : QString());
    natura2_->impostavalore(riga ? c->valore(QStringLiteral("natclifo")).toInt() : 0);
    // Has to be reached on every path: if the flag stayed set, later typing would no longer get to
    // the row. An early return added above would have to clear it too.
    riempiendo_ = false;
}

} // namespace tavrin
