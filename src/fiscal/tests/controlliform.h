#pragma once
// What the form tests of the fiscal dialogs share: a named control, a click on a named button
// and the file of a screenshot.
#include "frame/ui/textedit_base.h"
#include "testsupport/ui/schermata.h"

#include <QDir>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

namespace tavrin::test {

// The screenshot file of that name in the screenshots' folder (the temporary folder without one).
inline QString schermata(const char *nome)
{
    return (cartellaSchermate().isEmpty() ? QDir::tempPath() : cartellaSchermate()) + QLatin1Char('/') +
           QString::fromLatin1(nome);
}

// The form's control of that name and class; the test fails when there is none.
template <class T = textedit_base> T *c(QWidget &f, const char *nome)
{
    auto *w = f.findChild<T *>(QString::fromLatin1(nome));
    EXPECT_TRUE(w) << nome;
    return w;
}

// A click on the form's button of that name.
inline void clic(QWidget &f, const char *nome)
{
    if (auto *b = c<QPushButton>(f, nome))
        b->click();
}

} // namespace tavrin::test
