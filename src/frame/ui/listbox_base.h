#pragma once
#include <QListWidget>

namespace tavrin {

// The list box of all forms, without lines between columns.
class listbox_base : public QListWidget {
    Q_OBJECT
public:
    explicit listbox_base(QWidget *parent = nullptr) : QListWidget(parent) {}
};

} // namespace tavrin
