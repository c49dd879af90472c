#include "frame/ui/form_base_tabs.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/qualepag.h"
#include "frame/ui/zelshape.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// The pages scroll when the form is smaller than they are (a small screen); otherwise the
// area asks for the whole page, so the form opens at its full size where it fits.
class AreaPagine : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        const int bordo = 2 * frameWidth();
        return widget()->sizeHint() + QSize(bordo + verticalScrollBar()->sizeHint().width(), bordo);
    }
};

} // namespace

form_base_tabs::form_base_tabs(bool llmodal, QWidget *parent)
    : form_base(llmodal, parent), Pageframe1(new QStackedWidget), S4(new zelshape), Qualepag(new qualepag),
      colonna_(new QVBoxLayout(S4))
{
    Pageframe1->setObjectName(QStringLiteral("Pageframe1"));
    S4->setObjectName(QStringLiteral("S4"));
    Qualepag->setObjectName(QStringLiteral("Qualepag"));
    // The page shown is marked on its command (in bold) rather than repeated above the commands.
    colonna_->addWidget(Qualepag);
    Qualepag->hide();
    colonna_->addStretch(1);
    connect(Qualepag, &qualepag::cambiata, this, [this](const QString &testo) {
        for (label_cmd *lc : S4->findChildren<label_cmd *>()) {
            if (!lc->objectName().startsWith(QLatin1String("LC")))
                continue;
            QFont f = lc->font();
            f.setBold(lc->text() == testo);
            lc->setFont(f);
        }
    });
    auto *l = new QHBoxLayout(corpo());
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(S4);
    auto *area = new AreaPagine;
    area->setObjectName(QStringLiteral("AreaPagine"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(Pageframe1);
    l->addWidget(area, 1);
    // The pages take the room of the one shown: a wide page hidden behind never widens the
    // others past the window (which would need a horizontal scrollbar and cut their labels).
    connect(Pageframe1, &QStackedWidget::currentChanged, this, [this](int corrente) {
        for (int i = 0; i < Pageframe1->count(); ++i) {
            const auto politica = i == corrente ? QSizePolicy::Preferred : QSizePolicy::Ignored;
            Pageframe1->widget(i)->setSizePolicy(politica, politica);
        }
        Pageframe1->updateGeometry();
    });
    impostapagine(2);
}

bool form_base_tabs::Init()
{
    if (!form_base::Init())
        return false;
    if (auto *lc1 = findChild<label_cmd *>(QStringLiteral("LC1")))
        Qualepag->setstringa(lc1->text());
    return true;
}

void form_base_tabs::impostapagine(int n)
{
    while (Pageframe1->count() < n) {
        auto *p = new QWidget;
        p->setObjectName(QStringLiteral("Page%1").arg(Pageframe1->count() + 1));
        if (Pageframe1->count() > 0)
            p->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        Pageframe1->addWidget(p);
    }
    while (Pageframe1->count() > n && n > 0) {
        QWidget *p = Pageframe1->widget(Pageframe1->count() - 1);
        Pageframe1->removeWidget(p);
        delete p;
    }
}

QWidget *form_base_tabs::pagina(int n) const { return Pageframe1->widget(n - 1); }

label_cmd *form_base_tabs::aggiungicomandopagina(const QString &caption, std::function<bool()> azione)
{
    auto *l = new label_cmd(QStringLiteral("LC%1").arg(++comandiPagina_), caption, S4);
    l->impostaAzione(std::move(azione));
    Qualepag->riservaPer(caption);
    // Room for the caption in bold, so that marking the page shown never moves the column.
    QFont grassetto = l->font();
    grassetto.setBold(true);
    l->setMinimumWidth(QFontMetrics(grassetto).horizontalAdvance(l->text()) + 2 * l->frameWidth() + 2 * l->margin() + 2);
    colonna_->insertWidget(colonna_->count() - 1, l);
    return l;
}

} // namespace tavrin
