#pragma once
#include "frame/ui/form_base.h"

class QStackedWidget;
class QVBoxLayout;

namespace tavrin {

class qualepag;

// The record form whose content lies on pages without tabs, switched by the command labels
// LC1, LC2, ... of its left column; the page indicator shows the caption of the page's label.
class form_base_tabs : public form_base {
    Q_OBJECT
public:
    explicit form_base_tabs(bool llmodal = false, QWidget *parent = nullptr);

    bool Init() override;

    // Sets the number of pages (two at start); the pages are named Page1, Page2, ...
    void impostapagine(int n);
    QWidget *pagina(int n) const;  // 1-based
    // Adds the next page label LCn with its caption and action; the action switches the page
    // and returns true when it did.
    label_cmd *aggiungicomandopagina(const QString &caption, std::function<bool()> azione);

    QStackedWidget *Pageframe1;
    zelshape *S4;
    qualepag *Qualepag;

private:
    QVBoxLayout *colonna_;
    int comandiPagina_ = 0;
};

} // namespace tavrin
