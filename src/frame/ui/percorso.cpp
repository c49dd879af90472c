/*
 * Lays out a guided window and moves through its pages. avanti and indietro change the current
 * page of Pageframe1, then bring the command labels and the step markers into line with it. Pages
 * count from 1 in the methods and from 0 in the stacked widget. Pages and markers are grown
 * separately by impostapagine, which a wizard calls to get its pages before filling them.
 */
#include "frame/ui/percorso.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/linea_s.h"
#include "frame/ui/semaforo.h"
#include "frame/ui/zelshape.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavrin {

percorso::percorso(QWidget *parent)
    : finestra_base(true, parent), Pageframe1(new QStackedWidget), L2(new label_base), passi_(nullptr),
      comandi_(nullptr)
{
    setWindowTitle(QStringLiteral("Percorso Guidato"));
    impostaCentrata(true);
    Pageframe1->setObjectName(QStringLiteral("Pageframe1"));
    L2->setObjectName(QStringLiteral("L2"));
    L2->setText(QStringLiteral("Stringa"));

    zelshape *S[4];
    for (int i = 0; i < 4; ++i) {
        S[i] = new zelshape;
        S[i]->setObjectName(QStringLiteral("S%1").arg(i + 1));
    }
    linea_s *lin[3];
    for (int i = 0; i < 3; ++i) {
        lin[i] = new linea_s;
        lin[i]->setObjectName(QStringLiteral("Lin%1").arg(i + 1));
    }
    // S1: the title; S2: the steps; S3: the pages; S4: the commands.
    auto *titolo = new QHBoxLayout(S[0]);
    titolo->addWidget(L2);
    passi_ = new QGridLayout(S[1]);
    // The far row takes the spare height, which keeps the step rows packed at the top.
    passi_->setRowStretch(100, 1);
    auto *pagine = new QVBoxLayout(S[2]);
    pagine->addWidget(Pageframe1);
    comandi_ = S[3];
    auto *comandi = new QHBoxLayout(S[3]);
    const QPair<const char *, bool> elenco[] = {{"Annulla", true}, {"Aiuti", false}, {"Indietro", false}, {"Avanti", true}};
    for (const auto &c : elenco) {
        // The stretch goes in just before Indietro, so Annulla and Aiuti sit on the left, Indietro
        // and Avanti on the right.
        if (qstrcmp(c.first, "Indietro") == 0)
            comandi->addStretch(1);
        auto *l = new label_cmd(QString::fromLatin1(c.first), QString::fromLatin1(c.first), S[3]);
        l->setEnabled(c.second);
        comandi->addWidget(l);
    }
    comando(QStringLiteral("Annulla"))->impostaClic([this] { reject(); });
    comando(QStringLiteral("Indietro"))->impostaClic([this] { indietro(); });
    comando(QStringLiteral("Avanti"))->impostaClic([this] { avanti(); });

    auto *centro = new QHBoxLayout;
    centro->addWidget(S[1]);
    centro->addWidget(S[2], 1);
    auto *l = new QVBoxLayout(this);
    l->addWidget(S[0]);
    l->addWidget(lin[0]);
    l->addLayout(centro, 1);
    l->addWidget(lin[1]);
    l->addWidget(S[3]);
    l->addWidget(lin[2]);

    // One page is made here but two markers; until impostapagine adds pages, Avanti is already
    // past the last one and closes the window.
    Pageframe1->addWidget(new QWidget);
    Pageframe1->widget(0)->setObjectName(QStringLiteral("Page1"));
    aggiungipasso(1);
    aggiungipasso(2);
    // Pageframe1 is public, so the first page can also be reached without indietro; Indietro is
    // switched off in that case too.
    connect(Pageframe1, &QStackedWidget::currentChanged, this, [this](int i) {
        if (i == 0)
            comando(QStringLiteral("Indietro"))->setEnabled(false);
    });
}

void percorso::aggiungipasso(int n)
{
    auto *s = new semaforo;
    s->setObjectName(QStringLiteral("Semaforo%1").arg(n));
    auto *l = new label_base;
    l->setObjectName(QStringLiteral("L_%1").arg(n));
    l->setText(QStringLiteral("Fase %1").arg(n));
    // Step n goes in grid row n - 1. The marker is appended at the end of semafori_, so steps must
    // be added in order for the list index to match the page index.
    passi_->addWidget(s, n - 1, 0);
    passi_->addWidget(l, n - 1, 1);
    semafori_.append(s);
}

bool percorso::Init()
{
    if (!finestra_base::Init())
        return false;
    aggiornasemafori();
    comando(QStringLiteral("Indietro"))->setEnabled(false);
    return true;
}

void percorso::impostapagine(int n)
{
    // Only adds: an n below the present count removes neither pages nor markers.
    while (Pageframe1->count() < n) {
        auto *p = new QWidget;
        p->setObjectName(QStringLiteral("Page%1").arg(Pageframe1->count() + 1));
        Pageframe1->addWidget(p);
    }
    while (semafori_.size() < n)
        aggiungipasso(static_cast<int>(semafori_.size()) + 1);
}

int percorso::pagine() const { return Pageframe1->count(); }

int percorso::paginacorrente() const { return Pageframe1->currentIndex() + 1; }

QWidget *percorso::pagina(int n) const { return Pageframe1->widget(n - 1); }

// Looks the label up by object name among the children of the command strip; an unknown name gives
// null, which the callers here don't test.
label_cmd *percorso::comando(const QString &nome) const { return comandi_->findChild<label_cmd *>(nome); }

void percorso::writebuffer()
{
    // focusWidget is this window's own focus child, so the value is found even when another window
    // is active.
    if (QWidget *fuoco = focusWidget())
        scrivicontrollo(fuoco);
}

void percorso::aggiornasemafori()
{
    for (int i = 0; i < semafori_.size(); ++i)
        semafori_[i]->setstato(i + 1 == paginacorrente() ? QStringLiteral("R") : QStringLiteral("B"));
}

void percorso::avanti(int n)
{
    writebuffer();
    // The flush above comes first, so the last typed value is stored whether the page changes or
    // the wizard closes. On page 3 of 3, 3 + 1 is past the end and the window is accepted.
    if (paginacorrente() + n > pagine()) {
        accept();
        return;
    }
    mylockscreen();
    // From page 2 with n 1 the index becomes 2 - 1 + 1 = 2, which is page 3.
    Pageframe1->setCurrentIndex(paginacorrente() - 1 + n);
    if (paginacorrente() == pagine())
        comando(QStringLiteral("Avanti"))->setcaption(QStringLiteral("Fine"));
    if (paginacorrente() > 1)
        comando(QStringLiteral("Indietro"))->setEnabled(true);
    aggiornasemafori();
    myunlockscreen();
}

void percorso::indietro(int n)
{
    if (paginacorrente() - n < 1)
        return;
    mylockscreen();
    Pageframe1->setCurrentIndex(paginacorrente() - 1 - n);
    comando(QStringLiteral("Indietro"))->setEnabled(paginacorrente() > 1);
    // Undoes the "Fine" caption that avanti puts on the last page.
    if (paginacorrente() != pagine())
        comando(QStringLiteral("Avanti"))->setcaption(QStringLiteral("Avanti"));
    aggiornasemafori();
    myunlockscreen();
}

} // namespace tavrin
