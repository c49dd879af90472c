/*
 * Prepares a quick journal entry for the party on the open card and passes it on to be opened as a
 * full entry. The account and type boxes write straight to the card's cursor, while the dates,
 * amount, number and letter stay in the page until `annota` gathers them. `prepara` loads the card
 * and picks the starting source and document kind, then `mostra` adapts the page to a customer or
 * a supplier. `sceltasorgente` and `sceltadocumento` decide which boxes are open, and
 * `showlastfatt` proposes number, letter and dates from the year's counters. Three flags remember
 * what the user typed, so that proposals do not overwrite it.
 */
#include "registry/ui/paginascrittura.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/controlloconti.h"
#include "frame/core/cursorevista.h"
#include "frame/core/datigen.h"
#include "frame/core/globali.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/ui/base.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/parametriform.h"
#include "frame/ui/registroform.h"
#include "frame/ui/textedit_base.h"
#include "journal/core/statopartita.h"
#include "library/core/conti.h"
#include "library/core/datepartite.h"
#include "library/core/importi.h"
#include "registry/core/anagrafe.h"
#include "registry/core/scritturarapida.h"
#include "schema/ui/controlliform.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace tavrin {

namespace {

// Reads the first row of the year's data. With no data the result is a null `QVariant`, which
// callers turn into 0, an empty string or an invalid date.
QVariant esercizio(const QString &campo)
{
    return odatigen && odatigen->datiesercizio.righe() > 0 ? odatigen->datiesercizio.valore(0, campo) : QVariant();
}

// Callers split the value at 1: up to 1 the ordinary numbering is not proposed here, above 1 it
// is. Without the global object the answer is 2, the second case.
int qualecont() { return otavrin ? otavrin->qualecont : 2; }

// The account of three boxes; empty when all three are blank or zero.
QString contoDi(const textedit_base *gruppo, const textedit_base *conto, const textedit_base *sotto)
{
    const QString id = CreaIDConto(gruppo->text().trimmed().toInt(), conto->text().trimmed().toInt(),
                                   sotto->text().trimmed().toInt());
    return id == QLatin1String("000000") ? QString() : id;
}

} // namespace

// Splits a six-character account into its boxes: "102003" becomes "1", "02" and "003". Each
// `setText` fires the box's `textChanged` handler, which stores the number in the card, here 1, 2
// and 3. Any other length counts as no choice and leaves boxes and description untouched.
void PaginaScrittura::sceglisottoconto(textedit_base *gruppo, textedit_base *conto, textedit_base *sotto,
                                       label_base *descrizione)
{
    const QString id = sceglieconto ? sceglieconto().trimmed() : QString();
    if (id.size() != 6)
        return;
    gruppo->setText(id.left(1));
    conto->setText(id.mid(1, 2));
    sotto->setText(id.mid(3, 3));
    descrizione->setText(GetSoloDescrconto(id));
}

// Sets the default dialogs, then builds the two groups. The dialogs are plain function members, so
// they can be replaced after construction; the handlers look them up at each click. Nothing is
// read from the card here: that waits for `prepara`.
PaginaScrittura::PaginaScrittura(std::function<CursoreVista *()> cursore, QWidget *parent)
    : QWidget(parent), cursore_(std::move(cursore))
{
    setObjectName(QStringLiteral("PaginaScrittura"));
    apripartita = [](const ParametriApertura &a) {
        if (otavrin)
            otavrin->faipartita(a);
    };
    sceglicausale = [](int codice, int natura) {
        return formRegistrato(QStringLiteral("CD_CAUS"))
                   ? apriFormCon(QStringLiteral("CD_CAUS"), ParametriCdCaus{.codclifo = codice, .natclifo = natura}, true)
                         .toInt()
                   : 0;
    };
    sceglieconto = [] {
        return formRegistrato(QStringLiteral("CD_CONTI"))
                   ? apriFormCon(QStringLiteral("CD_CONTI"), ParametriCdConti{.solosotto = true}, true).toString()
                   : QString();
    };
    // When the exchange form is not registered the proposed rate is returned unchanged, so the
    // entry can still be prepared.
    cambio = [](double rate, const QString &nome) {
        return formRegistrato(QStringLiteral("EXTRACOM"))
                   ? apriFormCon(QStringLiteral("EXTRACOM"), ParametriExtracom{.cambio = rate, .nome = nome}, true)
                         .toDouble()
                   : rate;
    };
    auto *g = new QGridLayout(this);

    auto *abituale = new QGroupBox(QStringLiteral("  Impostazione della causale abituale del soggetto  "), this);
    auto *ga = new QGridLayout(abituale);
    TE2_ = numero(abituale, "TE2", "numcaustd", 9);
    auto *BL3 = bottone(abituale, QStringLiteral("BL3"), QStringLiteral("..."));
    BL3->setMaximumWidth(30);
    connect(BL3, &QPushButton::clicked, this, [this] {
        const int n = sceglicausale ? sceglicausale(campo(QStringLiteral("codclifo")).toInt(),
                                                    campo(QStringLiteral("natclifo")).toInt())
                                    : 0;
        // The new text reaches the card's `numcaustd` through the handler that `numero` attached
        // to the box.
        if (n > 0)
            TE2_->setText(QString::number(n));
    });
    TE14_ = casella(abituale, QStringLiteral("TE14"));
    limitaColonna(TE14_, QStringLiteral("anagcf"), QStringLiteral("causalestd"));
    // This box holds text, so it is bound by hand instead of through `numero`, which stores
    // integers. The entry in `legati_` is what makes `prepara` reload it with each card.
    legati_.append({TE14_, QStringLiteral("causalestd")});
    connect(TE14_, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!riempiendo_)
            imposta(QStringLiteral("causalestd"), t);
    });
    L_abituale_ = etichetta(abituale, QStringLiteral("L_abituale"), QStringLiteral("Conto costo abituale:"));
    auto *TE9 = numero(abituale, "TE9", "gruppostd", 1);
    auto *TE10 = numero(abituale, "TE10", "contostd", 2);
    auto *TE11 = numero(abituale, "TE11", "sottostd", 3);
    auto *BL2 = bottone(abituale, QStringLiteral("BL2"), QStringLiteral("..."));
    BL2->setMaximumWidth(30);
    L_contoabituale_ = etichetta(abituale, QStringLiteral("L_contoabituale"), QString());
    connect(BL2, &QPushButton::clicked, this,
            [this, TE9, TE10, TE11] { sceglisottoconto(TE9, TE10, TE11, L_contoabituale_); });
    ga->addWidget(etichetta(abituale, QStringLiteral("lbl_TE2"),
                            QStringLiteral("Numero  della  Causale\ngenerica di riferimento:")), 0, 0);
    ga->addWidget(TE2_, 0, 1);
    ga->addWidget(BL3, 0, 2);
    ga->addWidget(etichetta(abituale, QStringLiteral("lbl_TE14"), QStringLiteral("Descrizione causale:\n(sostitutiva)")),
                  1, 0);
    ga->addWidget(TE14_, 1, 1, 1, 3);
    ga->addWidget(L_abituale_, 2, 0);
    // The row layout has no parent yet; `addLayout` below hands it to the group's grid, which then
    // owns it.
    auto *contoabituale = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{TE9, TE10, TE11, BL2, L_contoabituale_})
        contoabituale->addWidget(w);
    contoabituale->addStretch(1);
    ga->addLayout(contoabituale, 2, 1, 1, 3);
    L_descrcausale_ = etichetta(abituale, QStringLiteral("L_descrcausale"), QString());
    ga->addWidget(L_descrcausale_, 0, 3);
    g->addWidget(abituale, 0, 0, 1, 2);

    auto *elementi = new QGroupBox(QStringLiteral("  Elementi della scrittura"), this);
    auto *ge = new QGridLayout(elementi);
    OG2_ = new optgroup_base(elementi);
    OG2_->setObjectName(QStringLiteral("OG2"));
    OG2_->opzione(1)->setText(QStringLiteral("Utilizza la causale abituale del soggetto"));
    OG2_->opzione(2)->setText(QStringLiteral("Utilizza l'archivio causali contabili"));
    OG2_->aggiungiopzione(QStringLiteral("Scrittura manuale"));
    // `clicked` comes from the user, so code can call `impostavalore` on these groups without
    // starting `sceltasorgente` or `sceltadocumento` again.
    for (int i = 1; i <= 3; ++i)
        connect(OG2_->opzione(i), &QRadioButton::clicked, this, [this, i] { sceltasorgente(i); });
    OG1_ = new optgroup_base(elementi);
    OG1_->setObjectName(QStringLiteral("OG1"));
    OG1_->opzione(1)->setText(QStringLiteral("Movimento"));
    OG1_->opzione(2)->setText(QStringLiteral("Fattura"));
    OG1_->aggiungiopzione(QStringLiteral("Nota di credito"));
    for (int i = 1; i <= 3; ++i)
        connect(OG1_->opzione(i), &QRadioButton::clicked, this, [this, i] { sceltadocumento(i); });
    L_natura_ = etichetta(elementi, QStringLiteral("L_natura"), QStringLiteral("Scritturazione  relativa al"));
    ge->addWidget(OG2_, 0, 0, 3, 2);
    ge->addWidget(L_natura_, 0, 2, 1, 2);
    ge->addWidget(OG1_, 1, 2, 2, 2);

    TE7_ = casella(elementi, QStringLiteral("TE7"));
    TE7_->impostaTipo(textedit_base::Tipo::Data);
    connect(TE7_, &QLineEdit::editingFinished, this, [this] { CntlAnnoData(leggiData(TE7_->text()), 1); });
    // `textEdited` is emitted for typing and not for `setText`. A date proposed or copied by code
    // therefore does not count as typed and can still be replaced later.
    connect(TE7_, &QLineEdit::textEdited, this, [this] {
        dataregDigitata_ = true;
        allineadate();
    });
    TE3_ = casella(elementi, QStringLiteral("TE3"));
    TE3_->setMaximumWidth(130);
    TE7_->setMaximumWidth(100);
    CB1_ = new combo_base(elementi);
    CB1_->setObjectName(QStringLiteral("CB1"));
    connect(CB1_, &QComboBox::currentIndexChanged, this, [this] {
        const int v = CB1_->currentData().toInt();
        TE3_->setvaluta(valutaOEuro(v));
    });
    TE12_ = casella(elementi, QStringLiteral("TE12"));
    TE12_->setMaxLength(12);
    TE12_->setMaximumWidth(110);
    TE1_ = casella(elementi, QStringLiteral("TE1"));
    TE1_->setMaxLength(1);
    TE1_->setMaximumWidth(30);
    // Keeps one capital letter from A to Z: "b" becomes "B", while "3" empties the box. The
    // `setText` inside cannot call this handler again, because `textEdited` ignores changes made
    // by code.
    connect(TE1_, &QLineEdit::textEdited, this, [this](const QString &t) {
        const QString s = t.toUpper();
        TE1_->setText(s.size() == 1 && s.at(0) >= QLatin1Char('A') && s.at(0) <= QLatin1Char('Z') ? s : QString());
    });
    TE13_ = casella(elementi, QStringLiteral("TE13"));
    TE13_->impostaTipo(textedit_base::Tipo::Data);
    TE13_->setMaximumWidth(100);
    connect(TE13_, &QLineEdit::textEdited, this, [this] {
        datadocDigitata_ = true;
        allineadate();
    });
    connect(TE12_, &QLineEdit::textEdited, this, [this] { numeroDigitato_ = true; });
    OG3_ = new optgroup_base(elementi);
    OG3_->setObjectName(QStringLiteral("OG3"));
    OG3_->opzione(1)->setText(QStringLiteral("Standard"));
    OG3_->opzione(2)->setText(QStringLiteral("Aggiuntiva"));
    OG3_->impostavalore(1);
    // The year is set to the current one before `showlastfatt`, which reads its counters from the
    // year's data.
    connect(OG3_->opzione(2), &QRadioButton::clicked, this, [this] {
        if (odatigen)
            odatigen->puntaesercizio(odatigen->esercur);
        showlastfatt();
    });
    connect(OG3_->opzione(1), &QRadioButton::clicked, this, &PaginaScrittura::showlastfatt);
    int r = 3;
    ge->addWidget(etichetta(elementi, QStringLiteral("lbl_TE7"), QStringLiteral("Data Registrazione:")), r, 0);
    ge->addWidget(TE7_, r, 1);
    ge->addWidget(etichetta(elementi, QStringLiteral("lbl_TE3"), QStringLiteral("Importo:")), r, 2);
    ge->addWidget(TE3_, r++, 3);
    ge->addWidget(etichetta(elementi, QStringLiteral("lbl_CB1"), QStringLiteral("Valuta:")), r, 2);
    ge->addWidget(CB1_, r++, 3);
    ge->addWidget(etichetta(elementi, QStringLiteral("lbl_TE12"), QStringLiteral("Numero Documento:")), r, 0);
    auto *numerolettera = new QHBoxLayout;
    numerolettera->addWidget(TE12_);
    numerolettera->addWidget(etichetta(elementi, QStringLiteral("lbl_TE1"), QStringLiteral("/")));
    numerolettera->addWidget(TE1_);
    numerolettera->addStretch(1);
    ge->addLayout(numerolettera, r, 1);
    ge->addWidget(etichetta(elementi, QStringLiteral("lbl_TE13"), QStringLiteral("Data Doc.to:")), r, 2);
    ge->addWidget(TE13_, r++, 3);
    ge->addWidget(etichetta(elementi, QStringLiteral("lbl_OG3"), QStringLiteral("Numerazione:")), r, 0);
    ge->addWidget(OG3_, r++, 1, 1, 2);
    L_fattura_ = etichetta(elementi, QStringLiteral("L_fattura"), QString());
    L_nota_ = etichetta(elementi, QStringLiteral("L_nota"), QString());
    L_aggiuntiva_ = etichetta(elementi, QStringLiteral("L_aggiuntiva"), QString());
    ge->addWidget(L_fattura_, r++, 0, 1, 4);
    ge->addWidget(L_nota_, r++, 0, 1, 4);
    ge->addWidget(L_aggiuntiva_, r++, 0, 1, 4);
    CK3_ = spunta(elementi, QStringLiteral("CK3"), QStringLiteral("Saldo contestuale"));
    auto *TE4 = numero(elementi, "TE4", "grupposald", 1);
    auto *TE5 = numero(elementi, "TE5", "contosaldo", 2);
    auto *TE6 = numero(elementi, "TE6", "sottosaldo", 3);
    auto *BL1 = bottone(elementi, QStringLiteral("BL1"), QStringLiteral("..."));
    BL1->setMaximumWidth(30);
    L_contosaldo_ = etichetta(elementi, QStringLiteral("L_contosaldo"), QString());
    connect(BL1, &QPushButton::clicked, this, [this, TE4, TE5, TE6] { sceglisottoconto(TE4, TE5, TE6, L_contosaldo_); });
    // Leaving the third box: the account is checked, a missing one reported, its description shown.
    connect(TE6, &QLineEdit::editingFinished, this, [this, TE4, TE5, TE6] {
        const QString id = contoDi(TE4, TE5, TE6);
        L_contosaldo_->setText(!id.isEmpty() && ControllaConto(id, true) ? GetSoloDescrconto(id) : QString());
    });
    ge->addWidget(CK3_, r, 0);
    ge->addWidget(etichetta(elementi, QStringLiteral("lbl_TE4"), QStringLiteral("a mezzo conto:")), r, 1, Qt::AlignRight);
    auto *saldo = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{TE4, TE5, TE6, BL1, L_contosaldo_})
        saldo->addWidget(w);
    saldo->addStretch(1);
    ge->addLayout(saldo, r++, 2, 1, 2);
    ge->addWidget(etichetta(elementi, QStringLiteral("L_notasaldo"),
                            QStringLiteral("(Se non precisato nella causale richiamata\no non già registrato nella scheda)")),
                  r++, 1, 1, 3);
    auto *C1 = bottone(elementi, QStringLiteral("C1"), QStringLiteral("Annota la scrittura"));
    connect(C1, &QPushButton::clicked, this, &PaginaScrittura::annota);
    ge->addWidget(C1, r, 3);
    g->addWidget(elementi, 1, 0, 1, 2);
    g->setRowStretch(2, 1);
}

// Creates a numeric box bound to a card field in both directions: `legati_` lets `prepara` fill
// it, and `textChanged` writes each change back. Blank or non-numeric text is stored as 0, and
// `prepara` shows 0 as blank, so an unset field looks empty.
textedit_base *PaginaScrittura::numero(QWidget *p, const char *nome, const char *campo, int cifre)
{
    auto *t = casella(p, QString::fromLatin1(nome), cifre);
    t->setMaximumWidth(cifre > 3 ? 90 : 44);
    const QString c = QString::fromLatin1(campo);
    legati_.append({t, c});
    connect(t, &QLineEdit::textChanged, this, [this, c](const QString &testo) {
        if (!riempiendo_)
            imposta(c, testo.trimmed().toInt());
    });
    return t;
}

// Asks for the cursor at each call instead of keeping it. With no cursor, or one past its end, the
// value is null, which the numeric callers read as 0.
QVariant PaginaScrittura::campo(const QString &nome) const
{
    CursoreVista *c = cursore_ ? cursore_() : nullptr;
    return c && !c->eof() ? c->valore(nome) : QVariant();
}

void PaginaScrittura::imposta(const QString &nome, const QVariant &valore)
{
    CursoreVista *c = cursore_ ? cursore_() : nullptr;
    // Writes only a value that differs from the stored one, so putting the same number back does
    // not touch the record.
    if (c && !c->eof() && c->valore(nome) != valore)
        c->imposta(nome, valore);
}

// Any nature other than 1 is handled as a supplier, and so is a page with no card, where the field
// reads as 0.
bool PaginaScrittura::cliente() const { return campo(QStringLiteral("natclifo")).toInt() == 1; }

// Keeps the two dates equal for a customer's invoice or credit note while exactly one of them has
// been typed. If only the registration date was typed, each keystroke in it is copied to the
// document date. Once both are typed the flags are equal and each date stands by itself; with
// neither typed there is nothing to copy.
void PaginaScrittura::allineadate()
{
    if (!cliente() || OG1_->valore() == 1 || dataregDigitata_ == datadocDigitata_)
        return;
    if (dataregDigitata_)
        TE13_->setText(TE7_->text());
    else
        TE7_->setText(TE13_->text());
}

// Reopens the boxes to proposals. It has to run before `showlastfatt`, or the previous entry's
// typed number and dates would block the new ones.
void PaginaScrittura::dimenticadigitati() { dataregDigitata_ = datadocDigitata_ = numeroDigitato_ = false; }

// The document kind of a type (1 movement, 2 invoice, 3 credit note), whether it is paid at
// registration and its description; 0 when the type cannot be read.
int PaginaScrittura::tipocausale(int numcau, bool &pagata, QString *descrizione) const
{
    pagata = false;
    const std::optional<Causale> c = numcau > 0 ? leggiCausale(numcau) : std::nullopt;
    if (!c || c->testata.numcau == 0)
        return 0;
    pagata = c->testata.tipomov;
    if (descrizione)
        *descrizione = c->testata.causale;
    // Only the first letter counts, after trimming and in upper case: " fa" gives 2, "N" gives 3,
    // and anything else, an empty sector included, gives 1.
    const QString s = c->testata.settore.trimmed().toUpper();
    return s.startsWith(QLatin1Char('F')) ? 2 : s.startsWith(QLatin1Char('N')) ? 3 : 1;
}

// Rebuilds the list of currencies with each code as item data, then selects the year's currency.
// `findData` returns -1 for a code that is not listed, and `max` turns that into the first item.
void PaginaScrittura::impostavaluta()
{
    riempiendo_ = true;
    CB1_->clear();
    for (const QVariantList &v : arrayvaluta)
        CB1_->addItem(v.value(0).toString(), v.value(3).toInt());
    const int anno = valutaesercizio();
    CB1_->setCurrentIndex(std::max(0, CB1_->findData(valutaOEuro(anno))));
    // The amount box is told directly, because `setCurrentIndex` emits nothing when the wanted
    // item is already the selected one.
    TE3_->setvaluta(valutaOEuro(anno));
    riempiendo_ = false;
}

// Loads a newly opened card and must come before `mostra`, which relies on the options chosen
// here. The typed flags go first, since `sceltadocumento` further down may call `showlastfatt`.
void PaginaScrittura::prepara()
{
    dimenticadigitati();
    // While this flag is up the `textChanged` handlers do not write, so filling the boxes does not
    // send their values back to the card.
    riempiendo_ = true;
    for (const auto &[t, c] : legati_) {
        const QVariant v = campo(c);
        t->setText(c == QLatin1String("causalestd") ? v.toString() : (v.toInt() == 0 ? QString() : QString::number(v.toInt())));
    }
    riempiendo_ = false;
    impostavaluta();
    L_contoabituale_->clear();
    L_contosaldo_->clear();
    causpecifica = 0;
    const int ckfattnstd = odatigen ? odatigen->impostazione(QStringLiteral("ckfattnstd")).toInt() : 0;
    // Holds the letter of the additional numbering, later placed in `TE1_`. It stays empty when
    // `ckfattnstd` is not positive, and an empty value disables that numbering throughout the
    // page.
    num2fatture = ckfattnstd > 0 && odatigen ? odatigen->impostazione(QStringLiteral("num2fsntd")).toString().trimmed()
                                             : QString();
    // In linked kinds only the additional numbering can be chosen, and only when configured.
    const bool collegata = qualecont() <= 1;
    OG3_->opzione(1)->setEnabled(!collegata);
    OG3_->opzione(2)->setEnabled(!num2fatture.isEmpty());
    // Has to be settled before `sceltadocumento`, which looks at this option to choose the letter
    // and the number.
    OG3_->impostavalore(collegata && !num2fatture.isEmpty() ? 2 : 1);
    const int numcau = campo(QStringLiteral("numcaustd")).toInt();
    bool pagata = false;
    QString descrizione;
    const int tipo = tipocausale(numcau, pagata, &descrizione);
    const bool fornitore = !cliente();
    // A readable usual type fixes the document kind and locks the choice. Without one the source
    // is manual and the kind stays open, starting from invoice for a supplier and movement for a
    // customer.
    if (tipo > 0) {
        OG2_->impostavalore(1);
        L_descrcausale_->setText(descrizione);
        OG1_->impostavalore(tipo);
        OG1_->setEnabled(false);
    } else {
        OG2_->impostavalore(3);
        L_descrcausale_->clear();
        OG1_->impostavalore(fornitore ? 2 : 1);
        OG1_->setEnabled(true);
    }
    sceltadocumento(OG1_->valore());
    CK3_->setChecked(false);
    // Comes after `sceltadocumento`, which enables the box for invoices and credit notes; a type
    // already paid at registration must switch it off again.
    CK3_->setEnabled(!pagata && OG1_->valore() != 1);
    TE7_->setText(formatoData(lastdatareg));
    const QString optswstr = odatigen ? odatigen->impostazione(QStringLiteral("optswstr")).toString() : QString();
    // The third character of the option string decides: "FFT" turns it on, while "FT" is too
    // short, gives an empty `mid` and leaves it off.
    const bool optgen = optswstr.mid(2, 1) == QLatin1String("T");
    // With the option on, a supplier's invoice or credit note type starts with the document date
    // equal to the registration date, so `TE7_` must be filled first. In all other cases the box
    // starts empty.
    TE13_->setText(fornitore && optgen && tipo > 1 ? TE7_->text() : QString());
    TE3_->impostaImporto(0);
}

// Adapts captions and visibility to the party's nature. For a customer it calls `showlastfatt`,
// which may replace the registration date set by `prepara` with that of the last invoice.
void PaginaScrittura::mostra()
{
    const bool c = cliente();
    L_abituale_->setText(c ? QStringLiteral("Conto Ricavo abituale:") : QStringLiteral("Conto costo abituale:"));
    L_natura_->setText(QStringLiteral("Scritturazione  relativa al ") + (c ? QStringLiteral("CLIENTE") : QStringLiteral("FORNITORE")));
    OG3_->setVisible(c);
    TE1_->setVisible(c);
    for (const char *n : {"lbl_OG3", "lbl_TE1"})
        findChild<QWidget *>(QString::fromLatin1(n))->setVisible(c);
    L_fattura_->setVisible(c);
    L_nota_->setVisible(false);
    L_aggiuntiva_->setVisible(c && OG3_->valore() == 2);
    if (c) {
        showlastfatt();
        const bool autonoma = qualecont() > 1;
        TE1_->setEnabled(autonoma && OG1_->valore() != 1);
        // The line on the last credit note appears only when `qualecont` is above 1 and
        // `stessanum` is off.
        const bool propria = autonoma && odatigen && !odatigen->stessanum;
        L_nota_->setVisible(propria);
    } else {
        TE1_->setEnabled(false);
    }
    TE7_->setFocus();
}

// Shows the last invoice of the chosen numbering and proposes the next number. If the counter is
// 41 the box gets 42; a missing counter reads as 0 and gives 1. Nothing happens unless the year's
// `natura` is 1.
void PaginaScrittura::showlastfatt()
{
    if (esercizio(QStringLiteral("natura")).toInt() != 1)
        return;
    auto estremi = [](const char *numero, const char *lettera, const char *campoData) {
        return QString::number(esercizio(QString::fromLatin1(numero)).toInt()) + QStringLiteral(" / ")
               + esercizio(QString::fromLatin1(lettera)).toString().trimmed() + QStringLiteral("  del ")
               + formatoData(esercizio(QString::fromLatin1(campoData)).toDate());
    };
    // The additional numbering has its own counter and a fixed letter, so the letter box is filled
    // and locked. The early return leaves both dates as they are.
    if (!num2fatture.isEmpty() && OG3_->valore() == 2) {
        L_aggiuntiva_->setText(QStringLiteral("Estremi ultima fattura emessa: N. ") + estremi("ctfnonstd", "n2fnonstd", "datafnstd"));
        L_aggiuntiva_->setVisible(true);
        if (!numeroDigitato_)
            TE12_->setText(QString::number(esercizio(QStringLiteral("ctfnonstd")).toInt() + 1));
        TE1_->setText(num2fatture);
        TE1_->setEnabled(false);
        return;
    }
    L_aggiuntiva_->setVisible(false);
    // The additional line is already hidden at this point; number, letter and dates are left alone
    // when `qualecont` is 1 or less.
    if (qualecont() <= 1)
        return;
    L_fattura_->setText(QStringLiteral("Estremi ultima fattura emessa: N. ") + estremi("ctfattven", "num2fatt", "lastdfven"));
    if (!numeroDigitato_)
        TE12_->setText(QString::number(esercizio(QStringLiteral("ctfattven")).toInt() + 1));
    TE1_->clear();
    TE1_->setEnabled(OG1_->valore() != 1);
    const QDate ultima = esercizio(QStringLiteral("lastdfven")).toDate();
    // A year with no invoice yet has no valid date, and then the boxes keep what they hold.
    if (ultima.isValid()) {
        if (!dataregDigitata_)
            TE7_->setText(formatoData(ultima));
        if (!datadocDigitata_)
            TE13_->setText(formatoData(ultima));
    }
    // Must follow the proposals above. If only the registration date was typed, the document date
    // has just received the last invoice's date, and this call replaces it with the typed one,
    // except for a movement.
    allineadate();
    L_nota_->setText(QStringLiteral("Estremi ultimo accredito emesso: N. ") + estremi("ctnoteven", "num2note", "lastdnota"));
}

// Opens or closes the settlement box together with its account boxes and lens. The boxes are found
// by object name because the constructor keeps them in local variables and not in members.
void PaginaScrittura::setpagcontest(bool stato)
{
    CK3_->setEnabled(stato);
    for (const char *n : {"TE4", "TE5", "TE6", "BL1"})
        if (auto *w = findChild<QWidget *>(QString::fromLatin1(n)))
            w->setEnabled(stato);
}

// Applies the chosen source: the party's usual type, one picked from the archive, or manual entry.
// `causpecifica` is above 0 only after a successful pick, and the other two sources set it back to
// 0.
void PaginaScrittura::sceltasorgente(int scelta)
{
    OG2_->impostavalore(scelta);
    if (scelta == 1) {
        const int numcau = campo(QStringLiteral("numcaustd")).toInt();
        bool pagata = false;
        QString descrizione;
        const int tipo = tipocausale(numcau, pagata, &descrizione);
        // With no readable usual type the user is told and the rest of the page stays as it was.
        if (tipo == 0) {
            FaMyAlert(QStringLiteral("La causale standard non risulta impostata."));
            return;
        }
        L_descrcausale_->setText(descrizione);
        causpecifica = 0;
        sceltadocumento(tipo);
        OG1_->setEnabled(false);
        setpagcontest(true);
    } else if (scelta == 2) {
        causpecifica = sceglicausale ? sceglicausale(campo(QStringLiteral("codclifo")).toInt(),
                                                     campo(QStringLiteral("natclifo")).toInt())
                                     : 0;
        // A cancelled pick leaves the document kind and its boxes unchanged, and a negative result
        // is stored as 0.
        if (causpecifica <= 0) {
            causpecifica = 0;
            return;
        }
        bool pagata = false;
        QString descrizione;
        const int tipo = tipocausale(causpecifica, pagata, &descrizione);
        L_descrcausale_->setText(descrizione);
        // The type's kind, with the document's number and date to type as for that kind.
        sceltadocumento(std::max(tipo, 1));
        OG1_->setEnabled(false);
        const QString optswstr = odatigen ? odatigen->impostazione(QStringLiteral("optswstr")).toString() : QString();
        // Runs after `sceltadocumento`, which may itself fill or align the date, and so has the
        // last word on it. A document date typed by the user is kept.
        if (optswstr.mid(2, 1) == QLatin1String("T") && tipo > 1 && !datadocDigitata_)
            TE13_->setText(TE7_->text());
        setpagcontest(true);
        // Follows `setpagcontest`, which enables this box too; in the opposite order a type paid
        // at registration would have it enabled again.
        CK3_->setEnabled(!pagata);
    } else {
        causpecifica = 0;
        OG1_->setEnabled(true);
        OG1_->impostavalore(1);
        L_descrcausale_->clear();
        sceltadocumento(1);
        setpagcontest(false);
    }
}

// Opens or closes the document boxes for the kind. The option is set first because `showlastfatt`
// and `allineadate`, called below, read the kind from `OG1_`.
void PaginaScrittura::sceltadocumento(int scelta)
{
    OG1_->impostavalore(scelta);
    if (scelta == 1) {
        setpagcontest(false);
        for (textedit_base *t : {TE12_, TE13_, TE1_}) {
            t->clear();
            t->setEnabled(false);
        }
        // The cleared number and document date no longer count as typed, so a later switch to an
        // invoice can propose them again. The flag of the registration date stays, since that box
        // keeps its content.
        numeroDigitato_ = datadocDigitata_ = false;
        L_aggiuntiva_->setVisible(false);
        return;
    }
    setpagcontest(true);
    TE12_->setEnabled(true);
    TE13_->setEnabled(true);
    if (cliente()) {
        // A number emptied by a movement is proposed again.
        if (TE12_->text().trimmed().isEmpty())
            showlastfatt();
        if (OG3_->valore() == 2 && !num2fatture.isEmpty()) {
            L_aggiuntiva_->setVisible(true);
            TE1_->setText(num2fatture);
        } else {
            TE1_->setEnabled(true);
        }
        TE1_->setVisible(true);
        // Covers a registration date typed while the kind was a movement, when the dates were not
        // aligned: on the switch to an invoice it is copied to the document date.
        allineadate();
    }
}

// Collects card and boxes into one request, has it checked and completed by `preparascrittura`,
// and opens the resulting entry. Without a current card it does nothing.
void PaginaScrittura::annota()
{
    CursoreVista *c = cursore_ ? cursore_() : nullptr;
    if (!c || c->eof())
        return;
    RichiestaScrittura r;
    r.parte = parteDaValori([c](const QString &n) { return c->valore(n); });
    r.numcaustd = campo(QStringLiteral("numcaustd")).toInt();
    // The accounts are read from the card and not from the boxes, which have already written each
    // change to it. "000000", built from three zeros, is turned into an empty string, meaning no
    // account.
    r.contoabituale = CreaIDConto(campo(QStringLiteral("gruppostd")).toInt(), campo(QStringLiteral("contostd")).toInt(),
                                  campo(QStringLiteral("sottostd")).toInt());
    if (r.contoabituale == QLatin1String("000000"))
        r.contoabituale.clear();
    r.contosaldo = CreaIDConto(campo(QStringLiteral("grupposald")).toInt(), campo(QStringLiteral("contosaldo")).toInt(),
                               campo(QStringLiteral("sottosaldo")).toInt());
    if (r.contosaldo == QLatin1String("000000"))
        r.contosaldo.clear();
    // `max` keeps the source at 1 or above even if no option is selected; the document kind below
    // gets the same treatment.
    r.sorgente = std::max(1, OG2_->valore());
    r.causpecifica = causpecifica;
    r.documento = std::max(1, OG1_->valore());
    r.aggiuntiva = OG3_->valore() == 2;
    r.datareg = leggiData(TE7_->text());
    r.datadoc = leggiData(TE13_->text());
    r.importo = TE3_->importo();
    r.numero = TE12_->text();
    r.lettera = TE1_->text();
    r.saldocontestuale = CK3_->isChecked();
    r.valuta = CB1_->currentData().toInt();
    const PreparazioneScrittura p = preparascrittura(r, cambio);
    // A refused request leaves every box as typed, so the user can correct it and try again. The
    // message may be empty, and then nothing is shown.
    if (!p.pronta) {
        if (!p.messaggio.isEmpty())
            FaMyAlert(p.messaggio);
        return;
    }
    if (apripartita)
        apripartita(p.parametri);
    // From here the page is made ready for another entry on the same card. The flags are cleared
    // before `showlastfatt`, so that the next number and the last invoice's date can take the
    // place of the typed values.
    dimenticadigitati();
    TE3_->impostaImporto(0);
    TE12_->clear();
    TE13_->clear();
    CK3_->setChecked(false);
    if (cliente()) {
        // Returns to the current year so that the counters read by `showlastfatt` are those of
        // that year.
        if (odatigen)
            odatigen->puntaesercizio(odatigen->esercur);
        showlastfatt();
    }
}

} // namespace tavrin
