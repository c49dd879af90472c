/*
 * Enlarges a fixed-geometry form and its controls by one factor. Init chooses the factor from the
 * screen, then resizeform saves the original fonts in fonti_, scales the form's own box and hands
 * the direct children to resizecontrol, which goes down through the containers. Sizes are read
 * from the controls as they stand, so a second run would scale them again.
 */
#include "frame/ui/zelzoom.h"
#include "frame/core/riscalatura.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>

namespace tavrin {

zelzoom::zelzoom(QWidget *form) : QObject(form), form_(form) { setObjectName(QStringLiteral("Zelzoom1")); }

double zelzoom::calcolafattore() const
{
    QScreen *schermo = form_ && form_->screen() ? form_->screen() : QGuiApplication::primaryScreen();
    if (!schermo)
        return f800x600;
    const QSize s = schermo->geometry().size();
    return tavrin::calcolafattore(s.width(), s.height(), {f800x600, f1024x768, f1280x1024});
}

void zelzoom::Init()
{
    factor = calcolafattore();
    resizeform();
}

// fonti_ is filled only while resizeform runs; outside it the widget's current font is the
// starting point.
QFont zelzoom::fontOriginale(QWidget *w) const { return fonti_.value(w, w->font()); }

void zelzoom::scalaFont(QWidget *w)
{
    QFont f = fontOriginale(w);
    // Qt gives a point size of -1 for a font set in pixels, so one of the two sizes is scaled: 10
    // points at 1.3 become 13.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * factor);
    else if (f.pixelSize() > 0)
        f.setPixelSize(scalaArrotonda(f.pixelSize(), factor));
    w->setFont(f);
}

void zelzoom::resizeform()
{
    if (!form_ || factor == 1.0 || form_->layout())
        return;
    // Fonts propagate from parent to child: take every original font before changing any.
    fonti_.clear();
    for (QWidget *w : form_->findChildren<QWidget *>())
        fonti_.insert(w, w->font());
    const bool aggiorna = form_->updatesEnabled();
    form_->setUpdatesEnabled(false);
    const QRect prima = form_->geometry();
    form_->setGeometry(scalaRiquadro(prima, factor));
    for (QObject *o : form_->children()) {
        if (auto *w = qobject_cast<QWidget *>(o); w && !w->isWindow())
            resizecontrol(w);
    }
    // Centred after the scaling, because the box has its new size only now.
    if (form_->property("centrata").toBool()) {
        if (QScreen *s = form_->screen()) {
            QRect r = form_->geometry();
            r.moveCenter(s->availableGeometry().center());
            form_->setGeometry(r);
        }
    }
    form_->setUpdatesEnabled(aggiorna);
    // The keys are plain pointers and could outlive their widgets; later calls must also start
    // from the current fonts.
    fonti_.clear();
}

void zelzoom::resizecontrol(QWidget *controllo)
{
    if (!controllo || factor == 1.0)
        return;
    // Grids, labels and simple controls return early so that their inner widgets, such as the line
    // edit of a spin box, are not scaled as members.
    if (auto *griglia = qobject_cast<QTableView *>(controllo)) {
        resizegrid(griglia);
        return;
    }
    if (auto *label = qobject_cast<QLabel *>(controllo)) {
        const QRect r = label->geometry();
        label->move(scalaArrotonda(r.x(), factor), scalaArrotonda(r.y(), factor));
        scalaFont(label);
        // Measured with the font already scaled.
        if (label->property("autosize").toBool())
            label->adjustSize();
        else
            label->resize(scalaArrotonda(r.width(), factor), scalaArrotonda(r.height(), factor));
        return;
    }
    controllo->setGeometry(scalaRiquadro(controllo->geometry(), factor));
    if (qobject_cast<QAbstractButton *>(controllo) || qobject_cast<QLineEdit *>(controllo) ||
        qobject_cast<QAbstractSpinBox *>(controllo) || qobject_cast<QComboBox *>(controllo) ||
        qobject_cast<QListWidget *>(controllo)) {
        scalaFont(controllo);
        const QVariant larghezze = controllo->property("columnwidths");
        if (larghezze.isValid())
            controllo->setProperty("columnwidths", scalaLarghezzeColonne(larghezze.toString(), factor));
        return;
    }
    // Page frames, pages and containers: their members follow.
    QWidget *interno = controllo;
    // The pages of a tab widget sit in a stacked widget inside it; starting there leaves out the
    // tab bar.
    if (auto *schede = qobject_cast<QTabWidget *>(controllo))
        interno = schede->findChild<QStackedWidget *>();
    const QList<QWidget *> membri = interno ? interno->findChildren<QWidget *>(Qt::FindDirectChildrenOnly) : QList<QWidget *>();
    for (QWidget *m : membri) {
        // A stacked widget sizes its own pages, so only their font and controls are scaled.
        if (qobject_cast<QStackedWidget *>(controllo)) {
            scalaFont(m);  // a page: its font, then its controls
            for (QWidget *c : m->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                resizecontrol(c);
        } else {
            resizecontrol(m);
        }
    }
}

void zelzoom::resizecolum(QTableView *griglia, int colonna)
{
    const int w = griglia->horizontalHeader()->sectionSize(colonna);
    if (w == 0 || factor == 1.0)
        return;
    griglia->setColumnWidth(colonna, scalaArrotonda(w, factor));
}

void zelzoom::resizegrid(QTableView *griglia)
{
    QHeaderView *intestazione = griglia->horizontalHeader();
    MisureGriglia m;
    m.riquadro = griglia->geometry();
    m.altezzaRiga = griglia->verticalHeader()->defaultSectionSize();
    m.altezzaIntestazione = intestazione->height();
    // Hidden columns count as 0 but keep their place, so that index i is still the same column
    // when the widths are written back.
    for (int i = 0; i < intestazione->count(); ++i)
        m.colonne.append(griglia->isColumnHidden(i) ? 0 : intestazione->sectionSize(i));
    const MisureGriglia n = scalaGriglia(m, factor);
    griglia->setGeometry(n.riquadro);
    griglia->verticalHeader()->setDefaultSectionSize(n.altezzaRiga);
    intestazione->setFixedHeight(n.altezzaIntestazione);
    for (int i = 0; i < n.colonne.size(); ++i)
        griglia->setColumnWidth(i, n.colonne[i]);
    scalaFont(griglia);
    // The grid's new font can pass down to the header; starting from the font saved in fonti_
    // keeps the header from being scaled twice.
    scalaFont(intestazione);
}

} // namespace tavrin
