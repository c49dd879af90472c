/*
 * Asks for an exchange rate and keeps it in eurocontro, the value the dialog answers with. The
 * rate is typed in the first box or computed by calcolaInverso from the second, and OK reads the
 * first box again before checking it. Cancelling sets a flag that makes Unload answer -1 whatever
 * the boxes hold.
 */
#include "journal/ui/extracom.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/textedit_base.h"
#include "journal/core/scritturadacausale.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// A rate as typed: "," or "." as decimal point ("." read as thousands when a "," follows).
double leggiCambio(const QString &testo)
{
    QString t = testo.trimmed();
    if (t.contains(QLatin1Char(',')))
        t = t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    // "1.936,27" is read as 1936.27 and "1.5" as 1.5, but "1.936" without a comma is 1.936. Text
    // that is not a number gives 0.
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0.0;
}

// Up to 12 significant digits with a decimal comma and no thousands separator, so leggiCambio can
// read the text back: 1936.27 becomes 1936,27.
QString scriviCambio(double v) { return QString::number(v, 'g', 12).replace(QLatin1Char('.'), QLatin1Char(',')); }

} // namespace

EXTRACOM::EXTRACOM(const ParametriExtracom &parametri, QWidget *parent)
    : chiededato(parent), eurocontro(parametri.cambio), Eurocontro(new textedit_base(corpo())), Controeuro(new textedit_base(corpo()))
{
    setObjectName(QStringLiteral("EXTRACOM"));
    setWindowTitle(QString());
    Eurocontro->setObjectName(QStringLiteral("eurocontro"));
    Controeuro->setObjectName(QStringLiteral("controeuro"));
    for (textedit_base *t : {Eurocontro, Controeuro}) {
        t->impostaTipo(textedit_base::Tipo::Numero);
        t->setAlignment(Qt::AlignRight);
        t->setMaximumWidth(150);
    }
    Eurocontro->setText(scriviCambio(parametri.cambio));
    Controeuro->setText(scriviCambio(0));
    auto *calcola = new butt_base(QStringLiteral("Calcola cambio inverso"), corpo());
    calcola->setObjectName(QStringLiteral("Calcola"));
    // Keeps Enter in a box from pressing this button instead of confirming the dialog.
    calcola->setAutoDefault(false);

    auto etichetta = [this](const QString &t) { return new label_base(t, corpo()); };
    auto *v = new QVBoxLayout(corpo());
    v->addWidget(etichetta(QStringLiteral("Risulta il seguente tasso di cambio:")));
    auto *g = new QGridLayout;
    g->addWidget(etichetta(QStringLiteral("1 Euro contro")), 0, 0);
    g->addWidget(Eurocontro, 0, 1);
    g->addWidget(etichetta(parametri.nome), 0, 2);
    v->addLayout(g);
    v->addWidget(etichetta(QStringLiteral("Controlla che sia valido al tempo dell'operazione")));
    v->addWidget(etichetta(QStringLiteral("Può essere aggiornato direttamente, oppure:")));
    auto *g2 = new QGridLayout;
    g2->addWidget(etichetta(QStringLiteral("Se conosciuto il cambio:")), 0, 0);
    g2->addWidget(Controeuro, 0, 1);
    g2->addWidget(etichetta(parametri.nome + QStringLiteral(" contro 1 Euro")), 0, 2);
    v->addLayout(g2);
    auto *riga = new QHBoxLayout;
    riga->addWidget(etichetta(QStringLiteral("Si può ricalcolare il cambio inverso")));
    riga->addWidget(calcola);
    v->addLayout(riga);
    resize(440, 240);
    connect(calcola, &QPushButton::clicked, this, &EXTRACOM::calcolaInverso);
    // Ctrl+W answers the first box as it stands.
    connect(Eurocontro, &QLineEdit::textEdited, this, [this] { leggi(); });
}

void EXTRACOM::leggi() { eurocontro = leggiCambio(Eurocontro->text()); }

// The flag is tested first, since eurocontro may hold a rate typed before cancelling.
QVariant EXTRACOM::Unload() const { return annullato_ ? -1.0 : eurocontro; }

// When no inverse can be computed the first rate stays untouched and the focus returns to the
// second box.
void EXTRACOM::calcolaInverso()
{
    const std::optional<double> inverso = cambioInverso(leggiCambio(Controeuro->text()));
    if (!inverso) {
        FaMyAlert(msg(QStringLiteral("msg_cambiozero")));
        Controeuro->setFocus();
        return;
    }
    eurocontro = *inverso;
    // setText does not emit textEdited, so leggi is not triggered here. OK does read this text
    // again, so the confirmed rate is the one shown, to 12 digits.
    Eurocontro->setText(scriviCambio(eurocontro));
}

// On a refused rate the base method is not reached, so the dialog stays open for a correction.
void EXTRACOM::accept()
{
    leggi();
    if (!cambioValido(eurocontro)) {
        FaMyAlert(msg(QStringLiteral("msg_cambiozero")));
        Eurocontro->setFocus();
        return;
    }
    chiededato::accept();
}

void EXTRACOM::reject()
{
    // Set before the base closes the dialog, so that Unload already finds it.
    annullato_ = true;
    chiededato::reject();
}

double chiedicambio(double cambio, const QString &nome)
{
    EXTRACOM d({.cambio = cambio, .nome = nome});
    const QVariant r = d.esegui();
    // An invalid answer also becomes -1, so callers have one value to test for no rate.
    return r.isValid() ? r.toDouble() : -1.0;
}

} // namespace tavrin
