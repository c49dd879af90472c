/*
 * Shows a person's data beside the stored fiscal code and works in both directions: from the data
 * to a code, or from a code back to sex, birth date and place. The calculations are left to one
 * codfisc_partiva object, created in Init, so ricalcola and inverti may run only after Init has
 * succeeded. Their results stay in the form's boxes; the answer is set only by ok and annulla,
 * each just before closing.
 */
#include "registry/ui/cf.h"
#include "frame/core/codfisc_partiva.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/ui/butt_lampo.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "registry/ui/cd_comun.h"
#include "registry/ui/maiuscole.h"
#include "schema/ui/controlliform.h"

#include <QGridLayout>
#include <QRadioButton>

namespace tavrin {

CF::CF(const QString &nome, const QString &cognome, const QString &sesso, const QDate &datanasc, const QString &comune,
       const QString &cf, const QString &partiva, const QString &tipoclifo, QWidget *parent)
    : form_generica(true, parent), partiva_(partiva), tipoclifo_(tipoclifo), nome_(casella(this, QStringLiteral("nome"))),
      cognome_(casella(this, QStringLiteral("cognome"))), datanascita_(casella(this, QStringLiteral("data_nascita"))),
      comune_(casella(this, QStringLiteral("comune_nascita"))), sesso_(new optgroup_base(this)),
      codfisc_(casella(this, QStringLiteral("codfisc"))), ricalcolato_(casella(this, QStringLiteral("ricalcolato")))
{
    setObjectName(QStringLiteral("CF"));
    setWindowTitle(QStringLiteral("Verifica del Codice Fiscale"));
    sceglicomune = [] { return getcomune(); };
    sesso_->setObjectName(QStringLiteral("sesso"));
    sesso_->opzione(1)->setText(QStringLiteral("M"));
    sesso_->opzione(2)->setText(QStringLiteral("F"));
    datanascita_->impostaTipo(textedit_base::Tipo::Data);
    // The stored code is for display only; a code to edit or to read back goes in the box below,
    // limited to the 16 characters of a personal fiscal code.
    codfisc_->setEnabled(false);
    ricalcolato_->setMaxLength(16);
    nome_->setText(nome);
    cognome_->setText(cognome);
    datanascita_->setText(formatoData(datanasc));
    comune_->setText(comune);
    codfisc_->setText(cf);
    // Any value other than "F", an empty one included, selects option 1, "M".
    sesso_->impostavalore(sesso == QLatin1String("F") ? 2 : 1);
    maiuscole(ricalcolato_);

    auto *cb1 = new butt_lampo(this);
    cb1->setObjectName(QStringLiteral("CB1"));
    cb1->setToolTip(QStringLiteral("Scegli dall'elenco dei Comuni d'Italia"));
    connect(cb1, &QPushButton::clicked, this, [this] {
        // An empty choice, or no picker set, leaves the place already in the box.
        const QString scelto = sceglicomune ? sceglicomune() : QString();
        if (!scelto.isEmpty())
            comune_->setText(scelto);
    });
    auto *ricalcola = bottone(this, QStringLiteral("Ricalcola"), QStringLiteral("Ricalcola"));
    auto *b2 = bottone(this, QStringLiteral("B2"), QStringLiteral("^"));
    b2->setToolTip(QStringLiteral("Inverte il codice e calcola Sesso, Data e Comune"));
    auto *okb = bottone(this, QStringLiteral("ok"), QStringLiteral("OK"));
    auto *annullab = bottone(this, QStringLiteral("annulla"), QStringLiteral("Annulla"));
    connect(ricalcola, &QPushButton::clicked, this, &CF::ricalcola);
    connect(b2, &QPushButton::clicked, this, &CF::inverti);
    connect(okb, &QPushButton::clicked, this, &CF::ok);
    connect(annullab, &QPushButton::clicked, this, &CF::annulla);

    auto *g = new QGridLayout(this);
    int r = 0;
    const struct {
        const char *nome;
        const char *caption;
        QWidget *box;
    } righe[] = {{"lbl_nome", "Nome", nome_},
                 {"lbl_cognome", "Cognome", cognome_},
                 {"lbl_data", "Data di Nascita", datanascita_},
                 {"lbl_comune", "Comune di Nascita", comune_},
                 {"lbl_sesso", "Sesso", sesso_}};
    for (const auto &riga : righe) {
        g->addWidget(etichetta(this, QString::fromLatin1(riga.nome), QString::fromUtf8(riga.caption)), r, 0);
        g->addWidget(riga.box, r, 1);
        // The picker button shares the grid row of the birthplace, in the third column.
        if (riga.box == comune_)
            g->addWidget(cb1, r, 2);
        ++r;
    }
    g->addWidget(etichetta(this, QStringLiteral("lbl_codfisc"), QStringLiteral("Inserito")), r, 0);
    g->addWidget(codfisc_, r++, 1);
    g->addWidget(etichetta(this, QStringLiteral("lbl_ricalcolato"), QStringLiteral("Ricalcolato")), r, 0);
    g->addWidget(ricalcolato_, r, 1);
    g->addWidget(b2, r++, 2);
    g->addWidget(ricalcola, r++, 1);
    auto *l8 = etichetta(this, QStringLiteral("L8"),
                         QStringLiteral("Il codice calcolato non può tener conto di eventuali modifiche specifiche "
                                        "effettuate dal Ministero delle Finanze"));
    l8->setWordWrap(true);
    g->addWidget(l8, r++, 0, 1, 3);
    auto *bottoni = new QHBoxLayout;
    bottoni->addStretch(1);
    bottoni->addWidget(okb);
    bottoni->addWidget(annullab);
    g->addLayout(bottoni, r, 0, 1, 3);
    setMinimumWidth(440);
}

CF::~CF() = default;

bool CF::Init()
{
    if (!form_generica::Init())
        return false;
    risposta_ = QString();
    codfiscobj = std::make_unique<codfisc_partiva>();
    const QString codice = codfisc_->text();
    // A stored code that begins with the VAT number is taken as that number and skips the
    // personal-code check. The test for an empty partiva_ is needed because every text starts with
    // the empty string, which would switch the check off for every party without a VAT number.
    const bool comeiva = !partiva_.isEmpty() && codice.startsWith(partiva_);
    if (!codice.isEmpty() && !comeiva && tipoclifo_ != QLatin1String("G") && !codfiscobj->consistenza(codice))
        FaMyAlert(QStringLiteral("Codice errato."));
    const bool mancano = cognome_->text().isEmpty() || nome_->text().isEmpty() || comune_->text().isEmpty()
                         || !data().isValid() || sesso_->valore() == 0;
    // Missing data is reported only when there is no stored code either; with a code present, the
    // form can still derive most of it through inverti.
    if (mancano && codice.isEmpty())
        FaMyAlert(QStringLiteral("L'anagrafica è priva di dati essenziali. Debbono essere comunicati alla procedura di "
                                 "creazione del codice e poi riportati sull'anagrafica."));
    ricalcolato_->setFocus();
    return true;
}

// Gives an invalid date for an empty box or an impossible day such as 31-02-2020; Init counts that
// as missing data.
QDate CF::data() const { return QDate::fromString(datanascita_->text().trimmed(), QStringLiteral("dd-MM-yyyy")); }

void CF::ricalcola()
{
    // The names are passed as local copies, so the boxes keep what was typed whatever the
    // calculation does with its arguments.
    QString cognome = cognome_->text();
    QString nome = nome_->text();
    ricalcolato_->setText(codfiscobj->calcola_codfisc(cognome, nome, data(), sesso_->valore(), comune_->text()));
}

void CF::inverti()
{
    // The stored code is only a fallback: a code already in the lower box is the one that gets
    // read.
    if (!codfisc_->text().isEmpty() && ricalcolato_->text().isEmpty())
        ricalcolato_->setText(codfisc_->text());
    // The three values start from the form and are written back only after success, so a code that
    // cannot be read leaves sex, date and place untouched.
    QDate data = this->data();
    int sesso = sesso_->valore();
    QString comune = comune_->text();
    if (!codfiscobj->inverti_codfisc(ricalcolato_->text().trimmed(), data, sesso, comune)) {
        FaMyAlert(QStringLiteral("Dati insufficienti o errati."));
        return;
    }
    comune_->setText(comune);
    sesso_->impostavalore(sesso);
    datanascita_->setText(formatoData(data));
    // A fiscal code holds just three letters each of surname and name, too few to rebuild them, so
    // both are marked as unknown.
    cognome_->setText(QStringLiteral("?"));
    nome_->setText(QStringLiteral("?"));
}

void CF::ok()
{
    // Takes the lower box as it stands, typed or calculated. When it is empty the answer is the
    // same as that of annulla.
    risposta_ = ricalcolato_->text().trimmed();
    chiudisubito();
}

void CF::annulla()
{
    risposta_ = QString();
    chiudisubito();
}

} // namespace tavrin
