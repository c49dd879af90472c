#pragma once
#include "frame/ui/form_generica.h"

#include <QDate>
#include <functional>
#include <memory>

namespace tavrin {

class butt_base;
class codfisc_partiva;
class optgroup_base;
class textedit_base;

// What the fiscal-code form opens with: a party's personal data and stored codes.
struct DatiCF {
    QString nome;
    QString cognome;
    QString sesso;
    QDate datanasc;
    QString comune;
    QString cf;
    QString partiva;
    QString tipoclifo;
};

// "Verifica del Codice Fiscale": a party's personal data and stored fiscal code. It checks the
// stored code at opening, recomputes a code from the data ("Ricalcola") or reads sex, birth date
// and place back from a code ("^"). OK answers the text of "Ricalcolato", Annulla "".
class CF : public form_generica {
    Q_OBJECT
public:
    // Missing arguments count as empty texts, an empty date and sex "M".
    explicit CF(const QString &nome = QString(), const QString &cognome = QString(), const QString &sesso = QString(),
                const QDate &datanasc = QDate(), const QString &comune = QString(), const QString &cf = QString(),
                const QString &partiva = QString(), const QString &tipoclifo = QString(), QWidget *parent = nullptr);
    ~CF() override;
    bool Init() override;

    // The answer as it stands ("" until OK).
    QString tag() const { return risposta_.toString(); }
    void ricalcola();
    void inverti();
    void ok();
    void annulla();
    // The place picker of CB1 (CD_COMUN through getcomune unless replaced).
    std::function<QString()> sceglicomune;

private:
    QDate data() const;

    QString partiva_;
    QString tipoclifo_;
    std::unique_ptr<codfisc_partiva> codfiscobj;
    textedit_base *nome_;
    textedit_base *cognome_;
    textedit_base *datanascita_;
    textedit_base *comune_;
    optgroup_base *sesso_;
    textedit_base *codfisc_;
    textedit_base *ricalcolato_;
};

} // namespace tavrin
