/*
 * Ties each text box to one header field through two closures, one reading the box into the state
 * and one showing the state in the box, plus an optional event for leaving it. The closures hold
 * `this`, so a filled list must stay where it was built.
 */
#include "journal/ui/legamipartita.h"
#include "frame/core/impostazioni.h"
#include "frame/ui/textedit_base.h"
#include "journal/core/statopartita.h"

namespace tavrin {

textedit_base *casellaPartita(const char *nome, int larghezza)
{
    auto *t = new textedit_base;
    t->setObjectName(QString::fromLatin1(nome));
    if (larghezza > 0)
        t->impostaLarghezzaCampo(larghezza);
    return t;
}

void LegamiPartita::testo(textedit_base *t, QString TestataPartita::*campo, std::function<void()> lascia)
{
    append({t, [this, t, campo] { stato_.testata.*campo = t->text(); }, [this, t, campo] { t->setText(stato_.testata.*campo); },
            std::move(lascia)});
}

void LegamiPartita::data(textedit_base *t, QDate TestataPartita::*campo, std::function<void()> lascia)
{
    t->impostaTipo(textedit_base::Tipo::Data);
    t->setPlaceholderText(QStringLiteral("gg-mm-aaaa"));
    append({t, [this, t, campo] { stato_.testata.*campo = leggiData(t->text()); },
            [this, t, campo] { t->setText(formatoData(stato_.testata.*campo)); }, std::move(lascia)});
}

void LegamiPartita::intero(textedit_base *t, int TestataPartita::*campo, std::function<void()> lascia)
{
    t->impostaTipo(textedit_base::Tipo::Numero);
    t->setAlignment(Qt::AlignRight);
    // toInt() gives 0 for empty or unreadable text, so clearing the box stores 0.
    append({t, [this, t, campo] { stato_.testata.*campo = t->text().trimmed().toInt(); },
            [this, t, campo] { t->setText(QString::number(stato_.testata.*campo)); }, std::move(lascia)});
}

void LegamiPartita::importo(textedit_base *t, double TestataPartita::*campo)
{
    append({t, [this, t, campo] { stato_.testata.*campo = t->importo(); },
            [this, t, campo] {
                // The currency is read at each showing and set before the amount, so a valutaAnno
                // changed after binding is followed.
                t->setvaluta(stato_.valutaAnno);
                t->impostaImporto(stato_.testata.*campo);
            },
            {}});
}

bool LegamiPartita::leggi(QWidget *controllo) const
{
    for (const LegamePartita &l : *this) {
        if (l.controllo == controllo) {
            l.leggi();
            return true;
        }
    }
    return false;
}

bool LegamiPartita::lascia(QWidget *controllo) const
{
    for (const LegamePartita &l : *this) {
        if (l.controllo != controllo)
            continue;
        l.leggi();
        // The event runs after the read and sees the new value; a binding without one must be
        // skipped, since calling an empty std::function throws.
        if (l.lascia)
            l.lascia();
        return true;
    }
    return false;
}

} // namespace tavrin
