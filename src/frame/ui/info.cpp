/*
 * Builds the box's widgets once in the constructor and refills the list each time Init() succeeds.
 * The lines come from righe(), a static function that reads the installed information source and
 * the connection globals, with fallbacks when no source is installed. A right click on the list is
 * caught by eventFilter() and passed to aggiungireport(), which appends the reports. The flag
 * tag_, cleared by Init() and set by aggiungireport(), keeps them from being appended twice.
 */
#include "frame/ui/info.h"
#include "frame/core/connessioneserver.h"
#include "frame/core/fonteinformazioni.h"
#include "frame/core/globali.h"
#include "frame/core/stringhe.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/listbox_base.h"
#include "frame/ui/textedit_base.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Codes 0, 2 and 4 give cash accounting and 9 the internal one; any other code, even an unknown
// one, falls through to the last text.
QString etichettaContabilita(int qualecont)
{
    if (qualecont == 0 || qualecont == 2 || qualecont == 4)
        return QStringLiteral("di Cassa");
    if (qualecont == 9)
        return QStringLiteral("Interna");
    return QStringLiteral("di Competenza");
}

} // namespace

INFO::INFO(QWidget *parent)
    : form_generica(true, parent), zelnor_(new textedit_base), lista_(new listbox_base), CB1_(new butt_base(QStringLiteral("&OK")))
{
    setObjectName(QStringLiteral("INFO"));
    setWindowTitle(QStringLiteral("Informazioni"));
    zelnor_->setObjectName(QStringLiteral("zelnor"));
    zelnor_->setText(msg(QStringLiteral("msg_zelnor")));
    // Disabled, the box only shows its text: it takes neither typing nor the focus.
    zelnor_->setEnabled(false);
    lista_->setObjectName(QStringLiteral("lista"));
    lista_->setMinimumSize(420, 220);
    // Mouse presses on a scrolling list are delivered to its viewport, so the filter must sit
    // there; installed on the list itself it would not see them.
    lista_->viewport()->installEventFilter(this);
    CB1_->setObjectName(QStringLiteral("CB1"));
    CB1_->setDefault(true);
    connect(CB1_, &QPushButton::clicked, this, &INFO::accept);

    auto *logo = new label_base;
    logo->setObjectName(QStringLiteral("logo"));
    const QString immagine = cartellaShare() + QStringLiteral("/bitmaps/logo_corvade_inf.bmp");
    // Without the bitmap the label simply stays empty and the rest of the layout is unaffected.
    if (QFileInfo::exists(immagine))
        logo->setPixmap(QPixmap(immagine));
    auto *titolo = new label_base;
    titolo->setObjectName(QStringLiteral("L1"));
    titolo->setText(QStringLiteral("Informazioni:"));

    auto *l = new QVBoxLayout(this);
    auto *sopra = new QHBoxLayout;
    sopra->addWidget(logo);
    sopra->addWidget(zelnor_, 1);
    l->addLayout(sopra);
    l->addWidget(titolo);
    l->addWidget(lista_, 1);
    auto *sotto = new QHBoxLayout;
    sotto->addStretch(1);
    sotto->addWidget(CB1_);
    l->addLayout(sotto);
}

QStringList INFO::righe()
{
    const FonteInformazioni *f = fonteInformazioni();
    // Without a source the kind is taken as 1, so the list shows "di Competenza" and also the
    // Pondra line below, with nothing after its caption.
    const int qualecont = f ? f->qualecont() : 1;
    QString versione;
    if (f) {
        const std::optional<qint64> v = f->versioneArchivi();
        // A source that knows no archive version shows 0, while a missing source leaves the text
        // blank.
        versione = QString::number(v.value_or(0));
    }
    QStringList r;
    r << QStringLiteral(" Archivio contabile: ") + (f ? f->denominazione() : QString()) << QStringLiteral(" ")
      << QStringLiteral(" Tipo Contabilità: ") + etichettaContabilita(qualecont) << QStringLiteral(" ")
      << QStringLiteral(" Versione programma: 2012.5.0") << QStringLiteral(" Versione Archivi: ") + versione
      << QStringLiteral(" ");
    if (_clientserver) {
        // A company on a server has no folder of archives: its connection is shown instead.
        const std::optional<ServizioPostgres> servizio = leggiServizio(_connessione);
        // An empty entry in the service means that libpq applies its own default, so the line says
        // that instead of showing a blank.
        const auto oPredefinito = [](const QString &v) { return v.isEmpty() ? QStringLiteral("predefinito di libpq") : v; };
        // If the service cannot be read, this text takes the place of the host and the database
        // line stays blank. If it is found, a port is added only when set: host "srv" with port
        // 5433 gives "srv, porta 5433".
        QString host = servizio ? oPredefinito(servizio->host) : QStringLiteral("servizio non trovato");
        if (servizio && !servizio->porta.isEmpty())
            host += QStringLiteral(", porta ") + servizio->porta;
        r << QStringLiteral(" Archivi sul server PostgreSQL") << QStringLiteral(" Servizio: ") + _connessione
          << QStringLiteral(" Server: ") + host
          << QStringLiteral(" Database: ") + (servizio ? oPredefinito(servizio->database) : QString());
    } else {
        r << QStringLiteral(" Percorso Archivi: ") + pathdat;
    }
    // These are the same codes that contabilitaCollegata() is declared to accept; a change to one
    // set must be made in the other too.
    if (qualecont == 0 || qualecont == 1 || qualecont == 9)
        r << QStringLiteral(" Archivi Pondra: ") + (f ? f->archiviPondra() : QString());
    return r;
}

bool INFO::Init()
{
    if (!form_generica::Init())
        return false;
    // The flag must be reset together with the list: left at true, it would keep the reports out
    // of the list after this refill.
    tag_ = false;
    lista_->clear();
    lista_->addItems(righe());
    return true;
}

void INFO::aggiungireport()
{
    if (tag_)
        return;
    lista_->addItem(QStringLiteral(" "));
    lista_->addItem(QStringLiteral(" Reports: "));
    const FonteInformazioni *f = fonteInformazioni();
    const QList<QPair<QString, QString>> report = f ? f->elencoReport() : QList<QPair<QString, QString>>();
    // With no reports this line takes their place, and tag_ is still set at the end, so more
    // clicks do not repeat it.
    if (report.isEmpty())
        lista_->addItem(QStringLiteral(" Nessuna disponibile ()"));
    // Only the file name of the path is shown: "Bilancio" with "/a/b/bil.rpt" gives " Bilancio
    // (bil.rpt)".
    for (const auto &r : report)
        lista_->addItem(QStringLiteral(" ") + r.first + QStringLiteral(" (") + QFileInfo(r.second).fileName() +
                        QStringLiteral(")"));
    tag_ = true;
}

bool INFO::eventFilter(QObject *o, QEvent *e)
{
    if (o == lista_->viewport() && e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(e)->button() == Qt::RightButton) {
        aggiungireport();
        // Returning true ends the event here, so the right click does not also change the selected
        // line.
        return true;
    }
    return form_generica::eventFilter(o, e);
}

} // namespace tavrin
