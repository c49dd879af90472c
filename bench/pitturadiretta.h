#pragma once
// The plain sides of the print benchmarks: texts and lines painted at millimetre positions of
// the printable area straight onto a QPdfWriter, bands placed in the flow with the report
// writer's page breaks (a band that does not fit above the page footer starts a new page), and
// the texts of every page recorded for the check against the writer's page model. A text that
// grows with its lines is broken as the writer breaks it (`adattaTestoIntero`) and its band
// grows by a line for each line more, placed whole on a new page when it does not fit.
#include "confronto.h"

#include "frame/core/impostazioni.h"
#include "frame/core/stringhe.h"
#include "frame/report/layoutreport.h"
#include "frame/report/modellopagine.h"
#include "frame/report/pittorereport.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <QFont>
#include <QGuiApplication>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>

namespace pitturadiretta {

// The texts of the pages as the check compares them: a digest of each page's number and texts,
// in order, so that neither side keeps the pages' texts while it prints and the memory
// measured is the print's own. With `senzaVuoti`, empty texts are left out.
class TestiPagine {
public:
    explicit TestiPagine(bool senzaVuoti = false) : senzaVuoti_(senzaVuoti) {}
    // A new page, numbered after the last one; the texts added go on it.
    void nuovaPagina()
    {
        chiudi();
        aperta_ = true;
    }
    void aggiungi(const QString &t)
    {
        if (!senzaVuoti_ || !t.isEmpty())
            corrente_.append(t);
    }
    // A whole page with its number.
    void pagina(int numero, const QStringList &testi)
    {
        chiudi();
        for (const QString &t : testi)
            aggiungi(t);
        impronte_.append(impronta(numero));
        corrente_.clear();
    }
    // The pages' digests, the open page closed.
    const QList<QByteArray> &impronte()
    {
        chiudi();
        return impronte_;
    }

private:
    void chiudi()
    {
        if (!aperta_)
            return;
        aperta_ = false;
        impronte_.append(impronta(int(impronte_.size()) + 1));
        corrente_.clear();
    }
    QByteArray impronta(int numero) const
    {
        QCryptographicHash h(QCryptographicHash::Sha1);
        h.addData(QByteArray::number(numero));
        for (const QString &t : corrente_) {
            h.addData(QByteArrayView("\x1f", 1));
            h.addData(t.toUtf8());
        }
        return h.result();
    }
    bool senzaVuoti_;
    bool aperta_ = false;
    QStringList corrente_;
    QList<QByteArray> impronte_;
};

// Our side's pages as the writer hands them, after painting: their digests, and how many
// bands of each name they hold.
class TestiReport : public tavrin::DestinazionePagine {
public:
    explicit TestiReport(bool senzaVuoti = false) : testi(senzaVuoti) {}
    bool pagina(tavrin::PaginaStampata &p) override
    {
        testi.pagina(p.numero, p.testi());
        for (const QString &b : std::as_const(p.bande))
            ++bande[b];
        return true;
    }
    TestiPagine testi;
    QHash<QString, long> bande;
};

class Pittore {
public:
    // `area`: the printable height in millimetres; `piede`: the page footer's height.
    Pittore(QPdfWriter &w, TestiPagine &testi, double area, double piede)
        : w_(w), testi_(testi), area_(area), piede_(piede)
    {
    }
    virtual ~Pittore() = default;

protected:
    // Begins painting and opens the first page.
    bool inizia()
    {
        if (!p_.begin(&w_))
            return false;
        pxmm_ = w_.logicalDpiX() / 25.4;
        apriPagina();
        return true;
    }
    // Closes the last page and ends painting.
    bool finisci()
    {
        chiudiPagina();
        return p_.end();
    }
    // A text of one line in its box; an empty text is recorded but not painted.
    void scrivi(double x, double y, double larghezza, int allinea, const QFont &f, const QString &t, double altezza = 5)
    {
        dipingiTesto(x, y, larghezza, altezza, allinea | Qt::TextSingleLine, f, t);
    }
    // A text of as many lines as it holds ("\n" between them), painted from the top of its box.
    void scriviRighe(double x, double y, double larghezza, int allinea, const QFont &f, const QString &t,
                     double altezza)
    {
        dipingiTesto(x, y, larghezza, altezza, allinea | Qt::TextDontClip, f, t);
    }
    void dipingiTesto(double x, double y, double larghezza, double altezza, int flag, const QFont &f, const QString &t)
    {
        testi_.aggiungi(t);
        if (t.isEmpty())
            return;
        p_.setFont(f);
        p_.setPen(Qt::black);
        p_.drawText(QRectF(x * pxmm_, (y_ + y) * pxmm_, larghezza * pxmm_, altezza * pxmm_), flag | Qt::AlignTop, t);
    }
    // The text of a growing box `larghezza` wide and `riquadro` high broken into its lines as the
    // writer breaks it; `altezza`, the band's height so far (at least the box's), grows to hold them.
    static void aCapo(QString &t, const tavrin::CarattereReport &c, double larghezza, double riquadro,
                      double &altezza)
    {
        double alta = riquadro;
        t = tavrin::adattaTestoIntero(t, c, larghezza, alta);
        altezza = std::max(altezza, alta);
    }
    void linea(double x, double y, double larghezza, double spessore)
    {
        p_.setPen(QPen(Qt::black, spessore * pxmm_));
        p_.drawLine(QPointF(x * pxmm_, (y_ + y) * pxmm_), QPointF((x + larghezza) * pxmm_, (y_ + y) * pxmm_));
    }
    // The top of a landscape register's page header: the title, the page number, the firm's
    // data and the period (empty: the print asked no heading), the line under them.
    void testaRegistro(const QString &titolo, const QFont &carattereTitolo, const QFont &caratterePagina,
                       const QFont &normale)
    {
        scrivi(0, 0, 230, Qt::AlignLeft, carattereTitolo, titolo);
        scrivi(230, 0, 47, Qt::AlignRight, caratterePagina, QStringLiteral("Pagina ") + QString::number(pagina_));
        scrivi(0, 6, 200, Qt::AlignLeft, normale, QString());
        scrivi(200, 6, 77, Qt::AlignRight, normale, QString());
        linea(0, 11.5, 277, 0.4);
    }
    // A new page's record and its header; the subclass paints the header and sets the flow.
    virtual void apriPagina()
    {
        ++pagina_;
        testi_.nuovaPagina();
        y_ = 0;
    }
    // The page footer at the bottom of the page.
    virtual void chiudiPagina() { y_ = area_ - piede_; }
    // Before the print's last rows, `altezza` mm that the closing bands (`chiusura` mm) follow,
    // as the writer keeps them: a new page first when the page holds rows already (its body
    // begins at `testa`) and the rows and the closing bands do not fit in what is left of it
    // but fit together on a new page.
    void conLaChiusura(double altezza, double chiusura, double testa)
    {
        const double limite = area_ - piede_;
        if (y_ > testa + 0.001 && y_ + altezza + chiusura > limite + 0.001 && altezza + chiusura <= limite - testa + 0.001)
            saltaPagina();
    }
    // The page closed and a new one opened.
    void saltaPagina()
    {
        chiudiPagina();
        w_.newPage();
        apriPagina();
    }
    // A band at the current position, on a new page when it does not fit above the footer.
    template <class Contenuto> void banda(double altezza, Contenuto &&contenuto)
    {
        if (y_ + altezza > area_ - piede_ + 0.001)
            saltaPagina();
        contenuto();
        y_ += altezza;
    }

    QPdfWriter &w_;
    TestiPagine &testi_;
    QPainter p_;
    double area_, piede_;
    double pxmm_ = 1;
    double y_ = 0;
    int pagina_ = 0;
};

// Both sides printed the same texts on the same pages, numbered from 1; otherwise the first
// different page is printed and the benchmark marked failed.
inline bool stessePagine(benchmark::State &state, TestiPagine &nostro, TestiPagine &base)
{
    const QList<QByteArray> &a = nostro.impronte(), &b = base.impronte();
    if (a == b)
        return true;
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a.at(i) == b.at(i))
        ++i;
    std::fprintf(stderr, "pagina %lld diversa (pagine: %lld e %lld)\n", static_cast<long long>(i + 1),
                 static_cast<long long>(a.size()), static_cast<long long>(b.size()));
    return confronto::verifica(state, false, "i due lati non stampano gli stessi testi sulle stesse pagine");
}

// Paints an A4 document into the file through a QSaveFile: complete or not at all.
template <class Dipingi> bool suPdf(const QString &file, QPageLayout::Orientation orientamento, Dipingi &&dipingi)
{
    QSaveFile uscita(file);
    if (!uscita.open(QIODevice::WriteOnly))
        return false;
    bool ok = false;
    {
        QPdfWriter w(&uscita);
        w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientamento, QMarginsF(10, 10, 10, 10),
                                    QPageLayout::Millimeter));
        ok = dipingi(w);
    }
    return ok && uscita.commit();
}

// The main of a print benchmark: the offscreen platform, the settings and the message texts,
// the layout that the benchmark prints (when it is missing the program ends with status 2), the
// benchmarks, and the summary under `titolo`.
inline int principale(int argc, char **argv, const QString &layout, const char *titolo)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    tavrin::applicaImpostazioni();
    QString errore;
    if (!tavrin::caricastringhe(tavrin::cartellaShare() + QStringLiteral("/stringhe.tsv"), errore)) {
        std::fprintf(stderr, "%s\n", qPrintable(errore));
        return 2;
    }
    if (!QFileInfo::exists(layout)) {
        std::fprintf(stderr, "layout del benchmark non trovato: %s\n", qPrintable(layout));
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return confronto::concludi(titolo);
}

} // namespace pitturadiretta
