/*
 * Builds a dialog of labelled text boxes for one row of a list cursor. Init copies the row into
 * the boxes; OK checks the lengths and then calls scrivi, where the derived class writes the row
 * back. The building, showing and length checks work on a map from field name to box rather than
 * on a dialog's members, so DATIPIVA uses them too.
 */
#include "schema/ui/dialogoriga.h"
#include "frame/core/cursorevista.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/impostazioni.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"
#include "schema/ui/controlliform.h"

#include <QGridLayout>

namespace tavrin {

// The hash of boxes keeps no order, so primo_ remembers the first field's name for Init to focus.
dialogoriga::dialogoriga(CursoreVista *lista, int riga, std::initializer_list<Campo> campi, QWidget *parent)
    : chiededato(parent), lista_(lista), riga_(riga), caselle_(costruisci(corpo(), campi)),
      primo_(campi.size() > 0 ? QString::fromLatin1(campi.begin()->nome) : QString())
{
    disconnect(OK, &QPushButton::clicked, this, nullptr);
    connect(OK, &QPushButton::clicked, this, [this] {
        // The test stops at the first failure, so scrivi sees only texts within their widths, and
        // a refusal by either keeps the dialog open.
        if (!lunghezzeammesse(caselle_) || !scrivi())
            return;
        confermato_ = true;
        accept();
    });
}

bool dialogoriga::Init()
{
    // Rows count from 0: a list of 3 accepts 0 to 2. The null test must come before righe() is
    // called.
    if (!chiededato::Init() || !lista_ || riga_ < 0 || riga_ >= lista_->righe())
        return false;
    mostra(caselle_, *lista_, riga_);
    if (textedit_base *t = caselle_.value(primo_))
        t->setFocus();
    return true;
}

QString dialogoriga::testo(const QString &campo) const
{
    // An unknown field name reads the same as an empty box.
    const textedit_base *t = caselle_.value(campo);
    return t ? t->text() : QString();
}

QHash<QString, textedit_base *> dialogoriga::costruisci(QWidget *corpo, std::initializer_list<Campo> campi)
{
    QHash<QString, textedit_base *> caselle;
    auto *g = new QGridLayout(corpo);
    int r = 0;
    for (const Campo &c : campi) {
        // The name is the box's object name, its key in the map and the column that mostra reads,
        // so it must match the cursor's column.
        const QString nome = QString::fromLatin1(c.nome);
        auto *t = casella(corpo, nome);
        // A longer text is refused at OK with a message, never cut while typing or pasting.
        t->setProperty("larghezza", c.larghezza);
        // Cleans the caption for use in messages: "Partita  I V A:" becomes "Partita I V A".
        t->setProperty("caption", QString::fromUtf8(c.caption).remove(QLatin1Char(':')).simplified());
        g->addWidget(etichetta(corpo, QStringLiteral("lbl_") + nome, QString::fromUtf8(c.caption)), r, 0);
        g->addWidget(t, r++, 1);
        caselle[nome] = t;
    }
    return caselle;
}

void dialogoriga::mostra(const QHash<QString, textedit_base *> &caselle, const CursoreVista &lista, int riga)
{
    for (auto it = caselle.cbegin(); it != caselle.cend(); ++it) {
        const QVariant v = lista.valore(riga, it.key());
        // A date shows as dd-mm-yyyy whether the cursor hands it as a date or as its stored text.
        const bool data = v.metaType().id() == QMetaType::QDate || it.value()->property("data").toBool();
        it.value()->setText(data ? formatoData(convertiValore(v, TipoColonna::Data).toDate()) : v.toString());
    }
}

bool dialogoriga::lunghezzeammesse(const QHash<QString, textedit_base *> &caselle)
{
    for (auto it = caselle.cbegin(); it != caselle.cend(); ++it) {
        // A width of 0 means no limit. Spaces at the ends do not count: with width 2, " AB "
        // passes and "ABC" is refused.
        const int larghezza = it.value()->property("larghezza").toInt();
        const QString testo = it.value()->text().trimmed();
        if (larghezza > 0 && testo.size() > larghezza) {
            FaMyAlert(QStringLiteral("Il campo \"%1\" accetta al massimo %2 caratteri: \"%3\" ne ha %4.")
                          .arg(it.value()->property("caption").toString())
                          .arg(larghezza)
                          .arg(testo)
                          .arg(testo.size()));
            // The focus goes to the refused box. Only one box is reported at a time, in the hash's
            // order rather than the form's.
            it.value()->setFocus();
            return false;
        }
    }
    return true;
}

bool dialogoriga::numero(const QString &testo, double &valore)
{
    bool ok = false;
    const QString t = testo.trimmed();
    // Empty text gives 0 and is accepted through the second test, as ok stays false. A comma is
    // taken as the decimal point, so "22,5" gives 22.5, while "1.234,5" turns into "1.234.5" and
    // is refused.
    valore = t.isEmpty() ? 0.0 : QString(t).replace(u',', u'.').toDouble(&ok);
    return ok || t.isEmpty();
}

} // namespace tavrin
