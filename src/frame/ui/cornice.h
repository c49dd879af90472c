#pragma once
#include <QString>

class QHBoxLayout;
class QWidget;

namespace tavrin {

class label_base;
class label_cmd;
class zelshape;

// The frame shared by the list and record forms: the heading S1 with the labels L1 and L2, the
// body S2 holding the derived form's area, and the command row S3 of command labels.
class cornice {
public:
    cornice(QWidget *form, const QString &testoL1, const QString &testoL2);

    label_cmd *aggiungicomando(const QString &nome, const QString &caption);
    void aggiungispazio();
    label_cmd *comando(const QString &nome) const;

    zelshape *S1;
    zelshape *S2;
    zelshape *S3;
    label_base *L1;
    label_base *L2;
    QWidget *corpo;

private:
    QHBoxLayout *comandi_;
};

} // namespace tavrin
