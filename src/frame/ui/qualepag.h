#pragma once
#include <QFrame>

namespace tavrin {

class label_base;
class zelshape;

// The page indicator of the tabbed record form: a borderless container with the label L (the
// caption of the page shown) and the shape S. The paged forms keep it hidden and mark the
// command of the page shown instead.
class qualepag : public QFrame {
    Q_OBJECT
public:
    explicit qualepag(QWidget *parent = nullptr);
    void setstringa(const QString &testo);
    QString stringa() const;
    // Keeps room for a caption the indicator may show, so a longer one is never cut.
    void riservaPer(const QString &testo);

signals:
    // The caption of the page now shown.
    void cambiata(const QString &testo);

private:
    label_base *L_;
    zelshape *S_;
};

} // namespace tavrin
