#include "frame/report/impaginatore.h"
#include "frame/report/pittorereport.h"
#include "frame/core/numeri.h"
#include "frame/report/espressionireport.h"
#include "frame/report/formatoreport.h"
#include "frame/report/sorgenterighe.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <type_traits>

namespace tavrin {

namespace {

// A fault found while laying out: where, and what the engine said.
struct Guasto {
    QString testo;
};

// A compiled expression and what its text allows: a plain column of the row is read from the
// cursor and an expression that reads nothing changing is run once, as long as no expression of
// the layout can change what the engine holds.
struct Espressione {
    int handle = -1;  // -1: no expression
    AnalisiEspressione analisi;
    int colonna = -1;  // the column of a plain `row.NOME`
    mutable bool valutata = false;
    mutable QJSValue valore;  // of a constant expression, once run

    bool presente() const { return handle >= 0; }
};

struct ElementoCompilato {
    const ElementoReport *elemento = nullptr;
    Espressione espressione;
    Espressione quando;
};

struct BandaCompilata {
    const BandaReport *banda = nullptr;
    Espressione quando;
    Espressione spazio;
    QList<ElementoCompilato> elementi;
    bool allunga = false;  // an element grows with its text, and the band with it
};

struct GruppoCompilato {
    const GruppoReport *gruppo = nullptr;
    Espressione espressione;
    BandaCompilata intestazione, piede;
    QList<double> somme;
    int righe = 0;
    QJSValue valore;
};

// The destination could not take a page: the layout stops.
struct Fermata {};

class Lavoro {
public:
    Lavoro(const LayoutReport &layout, EspressioniReport &espr, const SorgenteRighe &righe, DestinazionePagine &d)
        : layout_(layout), espr_(espr), righe_(righe), destinazione_(d), area_(layout.areaStampabile())
    {
    }

    void esegui()
    {
        compilaTutto();
        const bool alcuna = righe_.esiste(0);
        if (alcuna)
            espr_.impostaRiga(righe_, 0);
        QJSValue v = valuta(primapagina_, QStringLiteral("primapagina"));
        if (!v.isNumber())
            throw Guasto{QStringLiteral("primapagina: non dà un numero di pagina")};
        numero_ = int(v.toNumber()) - 1;
        apriPagina(true);
        int r = 0;
        bool ripresa = false;
        for (;;) {
            for (; righe_.esiste(r); ++r) {
                // What the layout may still read: the row before (its groups' footers) and the
                // rows from the point that the closing bands may go back to.
                righe_.rilascia(puntoValido_ && !tornato_ ? std::min(punto_.riga, r - 1) : r - 1);
                espr_.impostaRiga(righe_, r);
                int livello = int(gruppi_.size());
                if (ripresa) {
                    livello = punto_.livello;
                    ripresa = false;
                } else {
                    for (int g = 0; g < gruppi_.size(); ++g) {
                        GruppoCompilato &gc = gruppi_[g];
                        QJSValue nuovo =
                            valuta(gc.espressione, [&gc] { return QStringLiteral("gruppo ") + gc.gruppo->nome; });
                        if (livello == gruppi_.size() && (r == 0 || !nuovo.strictlyEquals(gc.valore)))
                            livello = g;
                        gc.valore = nuovo;
                    }
                    if (r > 0 && livello < gruppi_.size()) {
                        espr_.impostaRiga(righe_, r - 1);
                        for (int g = int(gruppi_.size()) - 1; g >= livello; --g)
                            colloca(gruppi_[g].piede);
                        espr_.impostaRiga(righe_, r);
                    }
                    segnaPunto(r, livello);
                }
                for (int g = livello; g < gruppi_.size(); ++g) {
                    azzeraGruppo(g);
                    if (colloca(gruppi_[g].intestazione))
                        ++righePagina_;
                }
                spazioPerIlDettaglio();
                accumula();
                if (colloca(dettaglio_))
                    ++righePagina_;
            }
            if (chiudiStampa(alcuna))
                break;
            // The closing bands would have started a page of their own: the last rows go with them.
            torna();
            r = punto_.riga;
            ripresa = true;
        }
        chiudiPagina();
    }

private:
    Espressione compila(const QString &espressione, const QString &dove)
    {
        Espressione e;
        if (espressione.trimmed().isEmpty())
            return e;
        QString errore;
        e.handle = espr_.compila(espressione, errore);
        if (e.handle < 0)
            throw Guasto{dove + QStringLiteral(": ") + errore};
        e.analisi = EspressioniReport::analizza(espressione);
        innocue_ = innocue_ && e.analisi.innocua;
        // As the engine's `row` holds them: by name, the last column of a name winning.
        if (!e.analisi.campo.isEmpty())
            for (int c = 0; c < righe_.numeroColonne(); ++c)
                if (righe_.nomeColonna(c) == e.analisi.campo)
                    e.colonna = c;
        return e;
    }

    BandaCompilata compilaBanda(const BandaReport &b)
    {
        BandaCompilata bc;
        bc.banda = &b;
        if (!b.presente)
            return bc;
        bc.quando = compila(b.stampaquando, b.nome + QStringLiteral(", stampaquando"));
        bc.spazio = compila(b.spazio, b.nome + QStringLiteral(", spazio"));
        for (const ElementoReport &e : b.elementi) {
            ElementoCompilato ec;
            ec.elemento = &e;
            if (e.tipo == TipoElemento::Campo)
                ec.espressione = compila(e.espressione, e.nome);
            ec.quando = compila(e.stampaquando, e.nome + QStringLiteral(", stampaquando"));
            bc.allunga = bc.allunga || e.allunga;
            bc.elementi.append(ec);
        }
        return bc;
    }

    void compilaTutto()
    {
        primapagina_ = compila(layout_.primapagina, QStringLiteral("primapagina"));
        primapagina_.analisi.costante = false;  // run once in any case
        for (const TotaleReport &t : layout_.totali)
            totali_.append(compila(t.espressione, QStringLiteral("totale ") + t.nome));
        somme_ = QList<double>(totali_.size(), 0.0);
        for (const GruppoReport &g : layout_.gruppi) {
            GruppoCompilato gc;
            gc.gruppo = &g;
            gc.espressione = compila(g.espressione, QStringLiteral("gruppo ") + g.nome);
            gc.intestazione = compilaBanda(g.intestazione);
            gc.piede = compilaBanda(g.piede);
            gc.somme = QList<double>(totali_.size(), 0.0);
            gruppi_.append(gc);
        }
        titolo_ = compilaBanda(layout_.titolo);
        intestazione_ = compilaBanda(layout_.intestazionePagina);
        dettaglio_ = compilaBanda(layout_.dettaglio);
        piede_ = compilaBanda(layout_.piedePagina);
        riepilogo_ = compilaBanda(layout_.riepilogo);
        QStringList nomi, nomiGruppi;
        for (const TotaleReport &t : layout_.totali)
            nomi << t.nome;
        for (const GruppoReport &g : layout_.gruppi)
            nomiGruppi << g.nome;
        espr_.nomiTotali(nomi, nomiGruppi);
        pubblicaTotali();
    }

    // `dove` names the expression in the message of a fault; the text is made only then.
    template <class Dove> QJSValue valuta(const Espressione &e, const Dove &dove)
    {
        if (innocue_) {
            if (e.colonna >= 0 && espr_.haRiga())
                return espr_.valoreRiga(e.colonna);
            if (e.valutata)
                return e.valore;
        }
        QJSValue v;
        QString errore;
        const bool tutto = !innocue_;
        if (!espr_.valuta(e.handle, v, errore, tutto || e.analisi.leggeRiga, tutto || e.analisi.leggeTotali)) {
            if constexpr (std::is_invocable_v<Dove>)
                throw Guasto{dove() + QStringLiteral(": ") + errore};
            else
                throw Guasto{dove + QStringLiteral(": ") + errore};
        }
        if (innocue_ && e.analisi.costante) {
            e.valore = v;
            e.valutata = true;
        }
        return v;
    }

    bool stampaQuando(const Espressione &e, const QString &dove)
    {
        return !e.presente() || valuta(e, dove + QStringLiteral(", stampaquando")).toBool();
    }

    // The running totals as the expressions read them: the report's, then each group's.
    void pubblicaTotali()
    {
        valoriTotali_.resize(0);
        valoriTotali_.append(righe_tot_);
        valoriTotali_.append(somme_);
        for (const GruppoCompilato &gc : gruppi_) {
            valoriTotali_.append(gc.righe);
            valoriTotali_.append(gc.somme);
        }
        espr_.impostaTotali(valoriTotali_);
    }

    void azzeraGruppo(int g)
    {
        gruppi_[g].righe = 0;
        gruppi_[g].somme.fill(0.0);
        pubblicaTotali();
    }

    void accumula()
    {
        ++righe_tot_;
        for (GruppoCompilato &gc : gruppi_)
            ++gc.righe;
        for (int t = 0; t < totali_.size(); ++t) {
            const auto dove = [&] { return QStringLiteral("totale ") + layout_.totali.at(t).nome; };
            const QJSValue v = valuta(totali_.at(t), dove);
            if (!v.isNumber())
                throw Guasto{dove() + QStringLiteral(": non dà un numero")};
            const double x = v.toNumber();
            somme_[t] = arrotondaDecimali(somme_[t] + x, 9);
            for (GruppoCompilato &gc : gruppi_)
                gc.somme[t] = arrotondaDecimali(gc.somme[t] + x, 9);
        }
        pubblicaTotali();
    }

    void apriPagina(bool prima)
    {
        // A page holds about as many items as the one before it: the page's lists are emptied
        // and filled again in the room they hold (a destination that took them left them
        // empty), so that a long print does not allocate and free a page's room at every page.
        const qsizetype voci = pagina_.voci.size();
        pagina_.voci.clear();
        pagina_.bande.clear();
        pagina_.voci.reserve(voci);
        ++numero_;
        pagina_.numero = numero_;
        espr_.impostaPagina(numero_);
        y_ = 0;
        righePagina_ = 0;
        riservaFino_ = 0;
        puntoValido_ = false;
        if (prima)
            metti(titolo_);
        metti(intestazione_);
        inizioCorpo_ = y_;
        if (!prima)
            inizioCorpoSeguenti_ = y_;
    }

    // The page footer, then the page goes to the destination.
    void chiudiPagina()
    {
        if (piede_.banda->presente) {
            y_ = area_.height() - piede_.banda->altezza;
            metti(piede_);
        }
        if (!destinazione_.pagina(pagina_))
            throw Fermata{};
        espr_.raccogli();
    }

    // The room a band takes in the flow: its height, or what its `spazio` asks when a page can
    // hold that.
    double serveA(const BandaCompilata &b)
    {
        const double limite = area_.height() - piede_.banda->altezza;
        double serve = b.banda->altezza;
        if (b.spazio.presente()) {
            const QString dove = b.banda->nome + QStringLiteral(", spazio");
            const QJSValue v = valuta(b.spazio, dove);
            if (!v.isNumber())
                throw Guasto{dove + QStringLiteral(": non dà un numero")};
            // What no page can hold goes where the flow stands.
            if (v.toNumber() > serve && v.toNumber() <= limite - inizioCorpo_ + 0.001)
                serve = v.toNumber();
        }
        return serve;
    }

    // Places a band where the flow stands, on a new page when it does not fit; true when placed.
    // Among the closing bands, a break that would leave them alone on the new page is not made
    // when the last rows can go with them (`tornare_` is set instead).
    bool colloca(const BandaCompilata &b)
    {
        if (!b.banda->presente || !stampaQuando(b.quando, b.banda->nome))
            return false;
        const double limite = area_.height() - piede_.banda->altezza;
        const double serve = serveA(b);
        double occupa = serve;
        if (b.allunga) {
            // Laid out first, for the height its texts give it.
            provvisorie_.clear();
            const double alta = componi(b, provvisorie_, 0);
            if (y_ + std::max(serve, alta) <= limite + 0.001) {
                if (serve > b.banda->altezza)
                    riservaFino_ = y_ + serve;
                pagina_.bande.append(b.banda->nome);
                for (VocePagina &v : provvisorie_) {
                    v.rettangolo.translate(0, y_);
                    pagina_.voci.append(std::move(v));
                }
                y_ += alta;
                return true;
            }
            occupa = limite + 1;  // laid out again on the new page, whose number it may show
        }
        if (y_ + occupa > limite + 0.001) {
            if (inChiusura_ && righeConChiusura(serve)) {
                tornare_ = true;
                return false;
            }
            chiudiPagina();
            apriPagina(false);
        }
        if (serve > b.banda->altezza)
            riservaFino_ = y_ + serve;
        disponi(b);
        return true;
    }

    // A detail that does not fit opens the next page before its amounts are added, so that the
    // totals carried from a page are those of the rows it holds.
    void spazioPerIlDettaglio()
    {
        const BandaCompilata &b = dettaglio_;
        if (!b.banda->presente || !stampaQuando(b.quando, b.banda->nome))
            return;
        const double limite = area_.height() - piede_.banda->altezza;
        double serve = serveA(b);
        if (b.allunga) {
            provvisorie_.clear();
            serve = std::max(serve, componi(b, provvisorie_, 0));
        }
        if (y_ > inizioCorpo_ + 0.001 && y_ + serve > limite + 0.001) {
            chiudiPagina();
            apriPagina(false);
        }
    }

    // The bands after the last row: the last groups' footers and the summary. False when they
    // asked to go back to the last rows' start.
    bool chiudiStampa(bool righe)
    {
        chiusura_.clear();
        if (righe)
            for (int g = int(gruppi_.size()) - 1; g >= 0; --g)
                chiusura_.append(&gruppi_[g].piede);
        chiusura_.append(&riepilogo_);
        inChiusura_ = true;
        while (!chiusura_.isEmpty()) {
            const BandaCompilata *b = chiusura_.takeFirst();
            colloca(*b);
            if (tornare_) {
                chiusura_.clear();
                break;
            }
        }
        inChiusura_ = false;
        return !tornare_;
    }

    // A point where the rest of the print could start a page: before the headers and the detail
    // of a row, with rows on the page above it and outside the room that a band asked for its
    // own (an entry kept on one page). Only the last such point of the page is kept. Going
    // back to it lays the rows out again, which is the same only while no expression can change
    // what the engine holds.
    void segnaPunto(int riga, int livello)
    {
        if (!innocue_ || righePagina_ == 0 || y_ < riservaFino_ - 0.001)
            return;
        punto_.riga = riga;
        punto_.livello = livello;
        punto_.voci = pagina_.voci.size();
        punto_.bande = pagina_.bande.size();
        punto_.y = y_;
        punto_.righe = righe_tot_;
        punto_.somme.assign(somme_.cbegin(), somme_.cend());
        punto_.gruppi.resize(size_t(gruppi_.size()));
        for (qsizetype g = 0; g < gruppi_.size(); ++g) {
            StatoGruppo &sg = punto_.gruppi[size_t(g)];
            sg.righe = gruppi_.at(g).righe;
            sg.somme.assign(gruppi_.at(g).somme.cbegin(), gruppi_.at(g).somme.cend());
            sg.valore = gruppi_.at(g).valore;
        }
        puntoValido_ = true;
    }

    // Whether the closing band that does not fit, of room `serve`, and the closing bands after
    // it fit on a new page with the rows from the last point on: then going back is worth it.
    bool righeConChiusura(double serve)
    {
        if (!puntoValido_ || tornato_)
            return false;
        double resto = y_ - punto_.y + serve;
        for (const BandaCompilata *b : std::as_const(chiusura_))
            if (b->banda->presente && stampaQuando(b->quando, b->banda->nome))
                resto += serveA(*b);
        const double corpo = inizioCorpoSeguenti_ >= 0
                                 ? inizioCorpoSeguenti_
                                 : (intestazione_.banda->presente ? intestazione_.banda->altezza : 0);
        return resto <= area_.height() - piede_.banda->altezza - corpo + 0.001;
    }

    // Back to the last point of the page: what was placed after it taken off, the totals and
    // groups as they stood there, and the page closed there.
    void torna()
    {
        tornare_ = false;
        tornato_ = true;
        pagina_.voci.resize(punto_.voci);
        pagina_.bande.resize(punto_.bande);
        y_ = punto_.y;
        righe_tot_ = punto_.righe;
        std::copy(punto_.somme.cbegin(), punto_.somme.cend(), somme_.begin());
        for (qsizetype g = 0; g < gruppi_.size(); ++g) {
            const StatoGruppo &sg = punto_.gruppi[size_t(g)];
            gruppi_[g].righe = sg.righe;
            std::copy(sg.somme.cbegin(), sg.somme.cend(), gruppi_[g].somme.begin());
            gruppi_[g].valore = sg.valore;
        }
        pubblicaTotali();
        chiudiPagina();
        apriPagina(false);
    }

    // Places a band at the current position without a page check (title and page bands).
    void metti(const BandaCompilata &b)
    {
        if (!b.banda->presente || !stampaQuando(b.quando, b.banda->nome))
            return;
        disponi(b);
    }

    void disponi(const BandaCompilata &b)
    {
        PaginaStampata &p = pagina_;
        p.bande.append(b.banda->nome);
        y_ += componi(b, p.voci, y_);
    }

    // The band's items at `y` into `voci`; returns the band's height, grown with its texts.
    double componi(const BandaCompilata &b, QList<VocePagina> &voci, double y)
    {
        double altezza = b.banda->altezza;
        for (const ElementoCompilato &ec : b.elementi) {
            const ElementoReport &e = *ec.elemento;
            if (!stampaQuando(ec.quando, e.nome))
                continue;
            VocePagina v;
            v.rettangolo = e.posizione.translated(0, y);
            v.carattere = e.carattere;
            v.allineamento = e.allineamento;
            v.acapo = e.acapo;
            v.spessore = e.spessore;
            switch (e.tipo) {
            case TipoElemento::Testo:
                v.tipo = TipoVoce::Testo;
                v.testo = e.testo;
                break;
            case TipoElemento::Campo: {
                v.tipo = TipoVoce::Testo;
                // A date of the row in the date picture: the engine would hand it back as
                // "yyyy-MM-dd", which that picture reads back into the same date.
                if (innocue_ && ec.espressione.colonna >= 0 && espr_.haRiga() && e.formato == u"data") {
                    const QVariant d = espr_.valoreRigaGrezzo(ec.espressione.colonna);
                    if (d.typeId() == QMetaType::QDate && d.toDate().isValid() && d.toDate().year() >= 1 &&
                        d.toDate().year() <= 9999) {
                        v.testo = applicaFormato(d, e.formato, espr_.valutacur(), e.zerovuoto);
                        break;
                    }
                }
                const QJSValue r = valuta(ec.espressione, e.nome);
                if (r.isUndefined())
                    throw Guasto{e.nome + QStringLiteral(": l'espressione \"") + e.espressione +
                                 QStringLiteral("\" non dà alcun valore (campo inesistente?)")};
                v.testo = r.isNull() ? QString()
                                     : applicaFormato(r.toVariant(), e.formato, espr_.valutacur(), e.zerovuoto);
                break;
            }
            case TipoElemento::Linea: v.tipo = TipoVoce::Linea; break;
            case TipoElemento::Riquadro: v.tipo = TipoVoce::Riquadro; break;
            case TipoElemento::Immagine:
                v.tipo = TipoVoce::Immagine;
                v.immagine = e.immagine;
                break;
            }
            // Parameters such as the heading hold their lines separated by carriage returns.
            if (v.tipo == TipoVoce::Testo && v.testo.contains(QLatin1Char('\r')))
                v.testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
            if (v.tipo == TipoVoce::Testo && e.allunga) {
                double alta = v.rettangolo.height();
                v.testo = adattaTestoIntero(v.testo, v.carattere, v.rettangolo.width(), alta);
                altezza = std::max(altezza, b.banda->altezza + alta - v.rettangolo.height());
                v.rettangolo.setHeight(alta);
            } else if (v.tipo == TipoVoce::Testo) {
                v.testo = adattaTesto(v.testo, v.carattere, v.rettangolo.size(), v.acapo, e.eccedenza);
            }
            voci.append(std::move(v));
        }
        return altezza;
    }

    const LayoutReport &layout_;
    EspressioniReport &espr_;
    const SorgenteRighe &righe_;
    DestinazionePagine &destinazione_;
    QSizeF area_;
    PaginaStampata pagina_;  // the page being laid out
    bool innocue_ = true;  // no expression of the layout can change what the engine holds
    Espressione primapagina_;
    QList<Espressione> totali_;
    QList<double> somme_;
    QList<double> valoriTotali_;
    int righe_tot_ = 0;
    QList<GruppoCompilato> gruppi_;
    BandaCompilata titolo_, intestazione_, dettaglio_, piede_, riepilogo_;
    int numero_ = 0;
    double y_ = 0;
    double inizioCorpo_ = 0;  // where the bands below the page header begin
    QList<VocePagina> provvisorie_;  // a growing band's items before it is placed
    double inizioCorpoSeguenti_ = -1;  // the same on a page after the first; -1 before one
    int righePagina_ = 0;  // the rows' bands (group headers, details) on the page
    double riservaFino_ = 0;  // the end of the room that a band of the page asked for

    // The state at a point where the rest of the print could start a page.
    struct StatoGruppo {
        int righe = 0;
        std::vector<double> somme;
        QJSValue valore;
    };
    struct Punto {
        int riga = 0, livello = 0;
        qsizetype voci = 0, bande = 0;
        double y = 0;
        int righe = 0;
        std::vector<double> somme;
        std::vector<StatoGruppo> gruppi;
    };
    Punto punto_;
    bool puntoValido_ = false;
    QList<const BandaCompilata *> chiusura_;  // the closing bands still to place, while placing them
    bool inChiusura_ = false;
    bool tornare_ = false;  // the closing bands asked to go back to the point
    bool tornato_ = false;  // gone back once: not again
};

} // namespace

Impaginatore::Impaginatore(const LayoutReport &layout, const QVariantMap &parametri, const QString &stampatoil,
                           const QString &stampatoilSoloData)
    : layout_(layout), parametri_(parametri), stampatoil_(stampatoil), stampatoilSoloData_(stampatoilSoloData)
{
}

template <class Sorgente>
bool Impaginatore::esegui(Sorgente &sorgente, DestinazionePagine &destinazione, QString &errore)
{
    EspressioniReport espr(parametri_, stampatoil_, stampatoilSoloData_);
    espr.impostaLimite(limite_);
    errore.clear();
    bool riuscita = true;
    try {
        const SorgenteRighe righe(sorgente);
        Lavoro(layout_, espr, righe, destinazione).esegui();
    } catch (const Guasto &g) {
        errore = g.testo;
        riuscita = false;
    } catch (const SorgenteRighe::ErroreLettura &e) {
        errore = QStringLiteral("lettura delle righe: ") + e.testo;
        riuscita = false;
    } catch (const Fermata &) {
        riuscita = false;
    }
    motoreCreato_ = espr.motoreCreato();
    return riuscita;
}

bool Impaginatore::impagina(const Risultato &cursore, DestinazionePagine &destinazione, QString &errore)
{
    return esegui(cursore, destinazione, errore);
}

bool Impaginatore::impagina(FlussoRighe &flusso, DestinazionePagine &destinazione, QString &errore)
{
    errore.clear();
    if (!flusso.riavvolgi(errore)) {
        errore = QStringLiteral("lettura delle righe: ") + errore;
        return false;
    }
    return esegui(flusso, destinazione, errore);
}

bool Impaginatore::impagina(const Risultato &cursore, ModelloPagine &modello, QString &errore)
{
    ModelloPagine m;
    m.impaginazione = layout_.impaginazione();
    RaccoltaPagine raccolta(m);
    if (!impagina(cursore, raccolta, errore))
        return false;
    modello = std::move(m);
    return true;
}

} // namespace tavrin
