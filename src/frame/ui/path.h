#pragma once
#include "frame/ui/form_generica.h"

namespace tavrin {

class butt_base;
class textedit_base;

// Asks where the data folder of a company is: a folder typed or picked with "Cerca...".
// Conferma (and Ctrl+W) answer the trimmed text, Annulla the empty text.
class PATH : public form_generica {
    Q_OBJECT
public:
    explicit PATH(const QString &azienda, QWidget *parent = nullptr);

    QVariant Unload() const override { return risposta_.toString().trimmed(); }
    void reject() override;

    // Shows the form for the company and answers the folder, "" when cancelled.
    static QString chiedi(const QString &azienda);

    void cerca();
    void conferma();
    void annulla();

protected:
    void primadichiuderesubito() override;

private:
    textedit_base *path;
    butt_base *Cerca;
    butt_base *Conferma;
    butt_base *Annulla;
};

} // namespace tavrin
