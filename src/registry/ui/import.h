#pragma once
#include "frame/ui/form_base_tabs.h"

#include <QDate>
#include <QString>

class QPushButton;

namespace tavrin {

class check_base;
class label_base;
class optgroup_base;
class textedit_base;

// "Procedure di importazione": page 1 imports the family's issued invoices and credit notes,
// page 2 its case-file expenses. The form gathers the criteria and hands them to the engines
// (registry/core/importafatture.h, importaspese.h), which post the totals themselves.
class IMPORT : public form_base_tabs {
    Q_OBJECT
public:
    explicit IMPORT(QWidget *parent = nullptr);

    bool Init() override;

    // "Importa": the import of the page on show.
    void importa();
    bool mostrapagina(int n);
    int paginacorrente() const;

    QDate data_da;
    QDate data_a;
    QString codnimp = QStringLiteral("15");
    int fattimportate = 0;
    int speseimportate = 0;

private:
    void costruiscipagina1(QWidget *p);
    void costruiscipagina2(QWidget *p);
    // The option group of page 1 changed (or the form opened).
    void cambiaopzione();
    void importafatture();
    void importaspese();
    // Reads a date box into its property; a date outside the current year is warned about and
    // the box keeps the focus.
    void lasciadata(textedit_base *t, QDate &proprieta);
    void scegliconto(textedit_base *t, label_base *descrizione);

    optgroup_base *og1_;
    label_base *l11_;
    textedit_base *te1_, *te5_, *te2_, *te6_, *te3_, *te4_;
    textedit_base *dal_, *al_, *lettera_, *dare_, *avere_;
    optgroup_base *tipo_, *imponibile_;
    label_base *descrDare_, *descrAvere_;
    check_base *soloStampa_, *archiviati_, *esportate_;
};

} // namespace tavrin
