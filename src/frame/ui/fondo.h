#pragma once
#include "frame/ui/form_generica.h"

#include <QList>
#include <functional>

class QWidget;

namespace tavrin {

class butt_base;
class combo_base;
class label_base;

// The home screen: the open company and the current fiscal year, the switch to another year,
// and the links to the main functions. It stays open behind every form for the whole run;
// at opening and after each year switch it rebuilds the current year's account totals.
class FONDO : public form_generica {
    Q_OBJECT
public:
    explicit FONDO(QWidget *parent = nullptr);

    bool Init() override;

    // Fills the year chooser from the years of `eserc`, newest first, on the current year.
    void caricacb1();
    // Rebuilds the stored account totals of the current year.
    void ctrlindici();
    // Run whenever the home screen becomes the active window: the import section for the
    // linked kinds only, the years again, the company and the year shown.
    void attivazione();
    // The switch to the year picked in CB1.
    void confermaesercizio();

protected:
    bool tastopremuto(QKeyEvent *e) override;
    void changeEvent(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    struct Collegamento {
        QWidget *etichetta;
        QString form;  // the form it opens, "" when it needs none
    };
    void sceltaanno();
    QWidget *sezione(const QString &titolo, const QList<QWidget *> &collegamenti);
    QWidget *collegamento(const QString &sezione, const QString &testo, int flag, const QString &form,
                          std::function<void()> azione);

    label_base *denom_;
    label_base *partiva_;
    label_base *esercizio_;
    combo_base *CB1_;
    butt_base *C1_;
    QWidget *importazione_ = nullptr;
    QList<Collegamento> collegamenti_;
};

} // namespace tavrin
