#pragma once
#include "frame/ui/form_generica.h"

namespace tavrin {

class butt_base;
class listbox_base;
class textedit_base;

// The about box "Informazioni": the open company archive, the kind of accounting, the program
// and archive versions and the archive folders; a right click on the list adds, once, the
// report layouts the program finds. Its data come from the installed FonteInformazioni.
class INFO : public form_generica {
    Q_OBJECT
public:
    explicit INFO(QWidget *parent = nullptr);

    bool Init() override;
    // The list's lines, as the box fills them on opening.
    static QStringList righe();
    // Adds the report layouts to the list, once per opening.
    void aggiungireport();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    textedit_base *zelnor_;
    listbox_base *lista_;
    butt_base *CB1_;
    bool tag_ = false;
};

} // namespace tavrin
