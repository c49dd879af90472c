#pragma once
#include "frame/ui/form_generica.h"

namespace tavrin {

class butt_base;
class editbox_base;

// The findings to show, and whether a correction is offered.
struct ParametriShowerr {
    QString lcmess{};
    bool llmodif = false;
    bool operator==(const ParametriShowerr &) const = default;
};

// "Controllo scrittura contabile": shows the findings of an entry check and answers 1
// "Chiudi", 2 "Opera la correzione", 3 "Smetti il controllo", 0 when closed by the close box.
// Without a correction to offer only "Chiudi" is there. Enter and Ctrl+W act as "Chiudi".
class SHOWERR : public form_generica {
    Q_OBJECT
public:
    explicit SHOWERR(const ParametriShowerr &parametri, QWidget *parent = nullptr);

    QVariant Unload() const override { return risposta; }
    // Opens the dialog and returns its answer.
    static int mostra(const QString &lcmess, bool llmodif = false);

    int risposta = 0;

protected:
    bool tastopremuto(QKeyEvent *e) override;

private:
    void rispondi(int n);

    editbox_base *EB1_;
    butt_base *C1_;
    butt_base *C2_;
    butt_base *C3_;
};

} // namespace tavrin

Q_DECLARE_METATYPE(tavrin::ParametriShowerr)
