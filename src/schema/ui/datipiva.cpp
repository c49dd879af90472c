/*
 * Edits the single record of the firm's data in a dialog. The constructor builds the boxes with
 * dialogoriga's static helpers; Init opens the record cursor, adds a record if there is none and
 * shows it; conferma checks the texts, fills the cursor and saves. conferma uses the cursor view
 * that Init creates, so Init must have succeeded first. salvato_ starts false and takes the result
 * of the save, which Unload hands back.
 */
#include "schema/ui/datipiva.h"
#include "frame/core/cursorevista.h"
#include "frame/core/impostazioni.h"
#include "frame/core/sc_tabelle.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/editbox_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"
#include "frame/core/messaggi.h"
#include "schema/core/controllidatipiva.h"
#include "schema/core/vistaconcursore.h"
#include "schema/ui/dialogoriga.h"

#include <QVBoxLayout>

namespace tavrin {

DATIPIVA::DATIPIVA(QWidget *parent) : chiededato(parent)
{
    setObjectName(QStringLiteral("DATIPIVA"));
    setWindowTitle(QStringLiteral("Comunica i dati del soggetto"));
    auto *v = new QVBoxLayout(corpo());
    auto *l = new label_base(corpo());
    l->setObjectName(QStringLiteral("lbl_denom"));
    l->setText(QStringLiteral("Denominazione:"));
    denom_ = new editbox_base(corpo());
    denom_->setObjectName(QStringLiteral("denom"));
    denom_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    denom_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(denom_, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = denom_->toPlainText();
        // QPlainTextEdit has no maximum length, so the text is cut back here. setPlainText emits
        // textChanged again, but the nested call finds 101 characters and stops. It also puts the
        // cursor at the start, hence the move to the end.
        if (t.size() > 101) {
            denom_->setPlainText(t.left(101));
            denom_->moveCursor(QTextCursor::End);
        }
    });
    v->addWidget(l);
    v->addWidget(denom_);
    auto *campi = new QWidget(corpo());
    v->addWidget(campi);
    // The numbers are the widths that lunghezzeammesse checks at OK. denom_ is not in this map, so
    // Init and conferma handle it on its own.
    caselle_ = dialogoriga::costruisci(campi, {{"partiva", "Partita  I V A:", 11},
                                               {"codfisc", "Cdice Fiscale:", 16},
                                               {"codatt", "Codice Attività:", 11},
                                               {"indir", "Indirizzo:", 50},
                                               {"citta", "Città:", 40},
                                               {"cap", "C A P:", 10},
                                               {"prov", "Cod. Provincia:", 6},
                                               {"naz", "Cod. Nazione:", 6},
                                               {"tel", "Telefoni:", 45},
                                               {"fax", "FAX:", 30},
                                               {"e_mail", "E_Mail:", 70},
                                               {"datanasc", "Data di nascita:", 10},
                                               {"luogonasc", "Luogo di nascita:", 40}});
    // Tells mostra to format this box as a date even when the cursor hands over text; it must be
    // set before Init fills the boxes.
    caselle_.value(QStringLiteral("datanasc"))->setProperty("data", true);
    // Drops the base class's connections from OK to this dialog, so that a click goes through
    // conferma and a refused value does not close it.
    disconnect(OK, &QPushButton::clicked, this, nullptr);
    connect(OK, &QPushButton::clicked, this, &DATIPIVA::conferma);
}

DATIPIVA::~DATIPIVA() = default;

bool DATIPIVA::Init()
{
    if (!chiededato::Init())
        return false;
    cw_datipiva_ = std::make_unique<VistaConCursore>(QStringLiteral("W_DATIPIVA"), QStringLiteral("sc_datipiva"));
    auto *sc = cw_datipiva_->come<sc_datipiva>();
    // valido() is tested first, so sc is not used when the view is invalid.
    if (!cw_datipiva_->valido() || !sc->leggirecord())
        return false;
    CursoreVista *c = cw_datipiva_->cursore();
    // The new record is saved at once, so it stays stored even if the user then cancels.
    if (c->righe() == 0) {
        sc->nuovorecord();
        c->imposta(QStringLiteral("id_piva"), 1);
        if (!sc->salvarecord())
            return false;  // the record cursor has shown why
    }
    c->primo();
    if (c->eof())
        return false;
    denom_->setPlainText(c->valore(QStringLiteral("denom")).toString());
    dialogoriga::mostra(caselle_, *c, c->rigaCorrente());
    denom_->setFocus();
    return true;
}

void DATIPIVA::conferma()
{
    // The checks are the engine's; a refused value keeps the dialog open on what was typed.
    if (!dialogoriga::lunghezzeammesse(caselle_))
        return;
    // The keys are the column names, which lets the loop below write the texts back without naming
    // each field.
    QHash<QString, QString> valori;
    for (auto it = caselle_.cbegin(); it != caselle_.cend(); ++it)
        valori.insert(it.key(), it.value()->text().trimmed());
    // The birth date is kept apart from the texts: the cursor receives this QDate, not what was
    // typed.
    QDate datanasc;
    if (const QString errore = controlladatipiva(valori, datanasc); !errore.isEmpty()) {
        FaMyAlert(errore);
        return;
    }
    CursoreVista *c = cw_datipiva_->cursore();
    // This writes to the cursor's current row, the one Init moved to with primo().
    c->imposta(QStringLiteral("denom"), denom_->toPlainText().left(101));
    for (auto it = valori.cbegin(); it != valori.cend(); ++it) {
        if (it.key() == QLatin1String("datanasc"))
            c->imposta(it.key(), datanasc);
        else
            c->imposta(it.key(), it.key() == QLatin1String("codfisc") ? it.value().toUpper() : it.value());
    }
    // The dialog closes only once the row is stored; a failed save has had its message.
    salvato_ = cw_datipiva_->sc()->salvarecord();
    // After a failed save the dialog stays open, and another OK repeats the checks, the writing
    // and the save.
    if (salvato_)
        accept();
}

} // namespace tavrin
