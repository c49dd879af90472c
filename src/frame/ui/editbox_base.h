#pragma once
#include <QPlainTextEdit>

namespace tavrin {

// The edit box of all forms: drops leading and trailing blanks of what the user typed when the
// user leaves it.
class editbox_base : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit editbox_base(QWidget *parent = nullptr) : QPlainTextEdit(parent) {}

protected:
    void focusOutEvent(QFocusEvent *e) override;
};

} // namespace tavrin
