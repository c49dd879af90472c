/*
 * Loads the open company's settings, fiscal year and identity into one current object, and fills
 * the shared arrays of currencies and payment terms. The company's own database is read through
 * odbzelnor; a linked company also has a family archive, reached through odbpondra.
 * caricaDatiAzienda directs the load: it settles the settings row first, then opens the archive,
 * reads the identity and picks the year, and publishes the object last. Work that belongs to other
 * modules is called through the functions in servizi(), which may be unset.
 */
#include "frame/core/datigen.h"
#include "frame/core/transazione.h"
#include "frame/core/arrayazienda.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"
#include "frame/core/messaggi.h"
#include "frame/core/servizi.h"
#include "frame/core/stringhe.h"

#include <QFileInfo>

#include <memory>

namespace tavrin {

// Does not own its object: datiCorrenti() does. It is null until a first load succeeds, and each
// later load replaces the object, so a copy of this pointer must not be kept across loads.
datigen *odatigen = nullptr;
Matrice array_codiva;
Matrice arr_codiva_partita;

namespace {

std::unique_ptr<datigen> &datiCorrenti()
{
    static std::unique_ptr<datigen> d;
    return d;
}

// A table name cannot be a bound parameter, so it goes into the SQL as text; values are passed
// separately as parameters.
QString tabella(database_link &link, const QString &nome) { return link.schema() + QLatin1Char('.') + nome; }

// A null link and a failed query both come back as null, so callers need one test. The guard does
// not cover tabella(*link, ...) in the arguments, which dereferences the link earlier; callers
// check it before building the statement.
std::unique_ptr<Risultato> leggi(database_link *link, const QString &istruzione, const QVariantList &parametri = {})
{
    if (!link)
        return nullptr;
    return link->eseguiquery2(istruzione, parametri);
}

QString testo(const Risultato &r, int riga, const QString &colonna) { return r.valore(riga, colonna).toString().trimmed(); }

std::unique_ptr<Risultato> leggiDatigen()
{
    return leggi(odbzelnor, QStringLiteral("SELECT * FROM %1").arg(tabella(*odbzelnor, QStringLiteral("datigen"))));
}

// The firm's identity from the company's own table.
void identitaPropria(datigen &d)
{
    // The row with the lowest id_piva from 1 upwards supplies the identity; the others are
    // ignored.
    const auto r = leggi(odbzelnor, QStringLiteral("SELECT * FROM %1 WHERE id_piva >= ? ORDER BY id_piva")
                                        .arg(tabella(*odbzelnor, QStringLiteral("pivadati"))),
                         {1});
    // Set before the early return, so it holds even when the table has no row.
    d.stessanum = true;
    if (!r || r->righe() == 0)
        return;
    d.denom = testo(*r, 0, QStringLiteral("denom"));
    d.partiva = r->valore(0, QStringLiteral("partiva")).toString();
    d.codfisc = r->valore(0, QStringLiteral("codfisc")).toString();
    d.luogo_nasc = testo(*r, 0, QStringLiteral("luogonasc"));
    d.data_nasc = r->valore(0, QStringLiteral("datanasc")).toDate();
    d.codattivita = testo(*r, 0, QStringLiteral("codatt"));
    d.via = testo(*r, 0, QStringLiteral("indir"));
    d.citta = testo(*r, 0, QStringLiteral("citta"));
    d.cap = testo(*r, 0, QStringLiteral("cap"));
    d.e_mail = testo(*r, 0, QStringLiteral("e_mail"));
    d.prov = testo(*r, 0, QStringLiteral("prov"));
    d.fax = testo(*r, 0, QStringLiteral("fax"));
}

// The firm's identity from the family's address book.
void identitaFamiglia(datigen &d)
{
    // Without the archive the identity fields keep their initial values. The three reads below are
    // independent too: a missing row leaves just its own fields untouched.
    if (!odbpondra)
        return;
    const auto anag = leggi(odbpondra, QStringLiteral("SELECT * FROM %1 WHERE id_anag = ?")
                                           .arg(tabella(*odbpondra, QStringLiteral("anag"))),
                            {d.id_tavrin});
    if (anag && anag->righe() > 0) {
        // With titolo "A", nome "B" and denom "C", types up to 2 give "A B C". The other types
        // give "CB", with no title and no space between the parts.
        if (anag->valore(0, QStringLiteral("id_tipo")).toInt() <= 2)
            d.denom = testo(*anag, 0, QStringLiteral("titolo")) + QLatin1Char(' ') + testo(*anag, 0, QStringLiteral("nome"))
                      + QLatin1Char(' ') + testo(*anag, 0, QStringLiteral("denom"));
        else
            d.denom = testo(*anag, 0, QStringLiteral("denom")) + testo(*anag, 0, QStringLiteral("nome"));
        d.partiva = anag->valore(0, QStringLiteral("partiva")).toString();
        d.codfisc = anag->valore(0, QStringLiteral("codfisc")).toString();
        d.luogo_nasc = testo(*anag, 0, QStringLiteral("comun_nasc"));
        d.data_nasc = anag->valore(0, QStringLiteral("data_nasc")).toDate();
    }
    const auto piva = leggi(odbpondra, QStringLiteral("SELECT * FROM %1 WHERE id_anag = ?")
                                           .arg(tabella(*odbpondra, QStringLiteral("anagpiva"))),
                            {d.id_tavrin});
    if (piva && piva->righe() > 0) {
        d.stessanum = piva->valore(0, QStringLiteral("stessanum")).toBool();
        d.codattivita = testo(*piva, 0, QStringLiteral("attivita"));
    }
    // The address with the lowest num wins. Unlike identitaPropria, this path does not fill prov,
    // fax or e_mail.
    const auto indir = leggi(odbpondra, QStringLiteral("SELECT * FROM %1 WHERE id_anag = ? ORDER BY num")
                                            .arg(tabella(*odbpondra, QStringLiteral("indir"))),
                             {d.id_tavrin});
    if (indir && indir->righe() > 0) {
        d.via = testo(*indir, 0, QStringLiteral("via"));
        d.citta = testo(*indir, 0, QStringLiteral("citta"));
        d.cap = testo(*indir, 0, QStringLiteral("cap"));
    }
}

} // namespace

QString campoPercorsoFamiglia()
{
#if defined(Q_OS_WIN)
    // Each platform has its own column, so one settings row can serve workstations that reach the
    // archive by different paths.
    return QStringLiteral("pathwin");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("pathmac");
#else
    return QStringLiteral("pathlinux");
#endif
}

bool percorsoServizio(const QString &percorso)
{
    return percorso.trimmed().startsWith(QLatin1String("service="), Qt::CaseInsensitive);
}

bool archivioFamigliaPresente(const QString &percorso)
{
    const QString p = percorso.trimmed();
    // 8 is the length of "service=": "service=abc" has 11 characters and passes, a bare "service="
    // does not. The service is not contacted, so true means only that a name was given.
    if (percorsoServizio(p))
        return p.size() > 8;
    const QFileInfo fi(p);
    return !p.isEmpty() && fi.exists() && fi.isFile();
}

bool apriArchivioFamiglia(database_link &link, const QString &percorso)
{
    const QString p = percorso.trimmed();
    link.impostaNomedatabase(QStringLiteral("zelnor"));
    // For "service=abc" the path stays empty and "abc" goes in the last argument; otherwise the
    // trimmed text is the path itself.
    if (percorsoServizio(p))
        return link.connettidatabase(QString(), false, true, p.mid(8).trimmed());
    return link.connettidatabase(p, false, false);
}

QVariant datigen::impostazione(const QString &campo) const
{
    // No settings row and an unknown column both give an invalid QVariant, which toInt() reads as
    // 0 and toString() as "".
    if (datigenerali.righe() == 0)
        return QVariant();
    const int colonna = datigenerali.indiceColonna(campo);
    return colonna < 0 ? QVariant() : datigenerali.valore(0, colonna);
}

void datigen::puntaesercizio(int anno)
{
    esercur = anno;
    // A fiscal year is the calendar year: 2012 runs from 1 January to 31 December 2012. Year 0
    // gives invalid dates, since QDate has no such year.
    esercinit = QDate(anno, 1, 1);
    esercend = QDate(anno, 12, 31);
    leggiesercizio(anno);
}

void datigen::leggiesercizio(int anno)
{
    // Cleared before the read, so a failure leaves no data here and not the previous year's row
    // under the new year.
    datiesercizio = Risultato();
    if (!odbzelnor)
        return;
    const auto r = leggi(odbzelnor, QStringLiteral("SELECT * FROM %1 WHERE id_anno = ?").arg(tabella(*odbzelnor, QStringLiteral("eserc"))),
                         {anno});
    if (r)
        datiesercizio = *r;
}

void datigen::caricadatigen()
{
    // As in leggiesercizio, a failed read leaves the settings empty, and impostazione then answers
    // with invalid values.
    datigenerali = Risultato();
    if (!odbzelnor)
        return;
    if (const auto r = leggiDatigen())
        datigenerali = *r;
}

bool datigen::ctrlindiciconti2()
{
    const auto &ricostruisci = servizi().ctrlindiciconti2;
    // An unset service counts as success here, while controllocespiti and cespitiperbilan return
    // false without theirs.
    return ricostruisci ? ricostruisci() : true;
}

EsitoPianoAmmto datigen::pianoammto(int lnproven, sc_cesp &cespite, sc_movcesp &piano, int lnesertrovati,
                                    bool llcheck, int lnlasteserc, int lncalcmesi, const QDate &oggi)
{
    // Without the service the caller receives a default-built result. Otherwise cespite and piano
    // are passed on as the caller's own objects, and the remaining arguments travel by name in one
    // structure.
    const auto &motore = servizi().pianoammto;
    if (!motore)
        return EsitoPianoAmmto{};
    return motore(cespite, piano, ArgomentiPianoAmmto{.lnproven = lnproven,
                                                            .lnesertrovati = lnesertrovati,
                                                            .llcheck = llcheck,
                                                            .lnlasteserc = lnlasteserc,
                                                            .lncalcmesi = lncalcmesi,
                                                            .oggi = oggi});
}

bool datigen::controllocespiti(const Risultato &cespiti, int lnvaluta)
{
    const auto &controllo = servizi().controllocespiti;
    return controllo && controllo(cespiti, lnvaluta);
}

bool datigen::cespitiperbilan(Risultato &conti, int lnvalutaeser, int lncalcmesi, const QDate &oggi)
{
    const auto &aggiunta = servizi().cespitiperbilan;
    return aggiunta && aggiunta(conti, lnvalutaeser, lncalcmesi, oggi);
}

bool caricaDatiAzienda(bool force, int &qualecont, bool primoavvio)
{
    if (!odbzelnor)
        return false;
    // The settings row, and the link wizard of a linked company when it is due.
    auto righe = leggiDatigen();
    // qualecont is both input and output: the caller's value stands while there is no row, and the
    // stored one replaces it as soon as a row is read.
    auto tipoDallaRiga = [&] {
        if (righe && righe->righe() > 0)
            qualecont = righe->valore(0, QStringLiteral("qualecont")).toInt();
    };
    tipoDallaRiga();
    if (tipoCollegato(qualecont)) {
        const bool senzaRiga = !righe || righe->righe() == 0;
        // senzaRiga must come first: it stops the test before the later terms read from a missing
        // row. An id_tavrin of 0 makes the procedure due even when the archive is present.
        const bool dovuto = senzaRiga || force
                            || !archivioFamigliaPresente(righe->valore(0, campoPercorsoFamiglia()).toString())
                            || righe->valore(0, QStringLiteral("id_tavrin")).toInt() == 0;
        if (dovuto) {
            righe.reset();
            const auto &procedura = servizi().collegamentoArchivi;
            const bool fatto = procedura ? procedura() : false;
            // Read again because the procedure can change the row and the company type with it. A
            // false return from here leaves odatigen on the earlier company, but qualecont may
            // already hold a new value.
            righe = leggiDatigen();
            tipoDallaRiga();
            if (!fatto || !righe || righe->righe() == 0)
                return false;
        }
    }
    if (!righe || righe->righe() == 0)
        return false;

    // The new company data.
    auto d = std::make_unique<datigen>();
    const bool collegato = tipoCollegato(qualecont);
    d->pondra = collegato ? righe->valore(0, campoPercorsoFamiglia()).toString().trimmed() : QString();
    d->id_tavrin = righe->valore(0, QStringLiteral("id_tavrin")).toInt();
    if (!righe->valore(0, QStringLiteral("oktabelle")).toBool())
        FaMyAlert(msg(QStringLiteral("msg_tabelleincomplete")));
    // A provisional year from the settings. With esercur 2010 and a newest year of 2012, the call
    // further down moves everything to 2012.
    d->puntaesercizio(righe->valore(0, QStringLiteral("esercur")).toInt());
    righe.reset();
    d->caricadatigen();

    // The link to the family's database.
    if (collegato) {
        // The previous archive link is destroyed, so code that uses it must take odbpondra afresh
        // after a load. A failed opening does not stop the load; the family reads then find
        // nothing.
        delete odbpondra;
        odbpondra = new database_link;
        apriArchivioFamiglia(*odbpondra, d->pondra);
    }

    // The firm's identity.
    if (datiDaFamiglia(qualecont))
        identitaFamiglia(*d);
    else
        identitaPropria(*d);

    // The newest fiscal year.
    const auto anni = anniDellAzienda(*odbzelnor);
    // anniDellAzienda sorts downwards, so row 0 is the newest year. A failed read and an empty
    // table both give 0, and the year set from the settings then remains.
    d->lasteserc = anni && anni->righe() > 0 ? anni->valore(0, 0).toInt() : 0;
    if (d->lasteserc == 0)
        FaMyAlert(msg(QStringLiteral("msg_tavrinnotfound")));
    if (d->lasteserc > 1979)
        d->puntaesercizio(d->lasteserc);

    // The VAT codes, rebuilt only now that nothing can abandon the load.
    caricaarraycodiva(qualecont);
    // The assignment destroys the previous object, so odatigen must be repointed at once, before
    // anything reads it.
    datiCorrenti() = std::move(d);
    odatigen = datiCorrenti().get();

    // A first start on this workstation rebuilds the year's totals; its result is ignored.
    if (primoavvio)
        odatigen->ctrlindiciconti2();
    return true;
}

std::unique_ptr<Risultato> anniDellAzienda(database_link &link)
{
    // The descending order is part of the contract: caricaDatiAzienda takes row 0 as the newest
    // year.
    return link.eseguiquery({QStringLiteral("eserc")}, {QStringLiteral("id_anno")}, QString(),
                            QStringList{QStringLiteral("id_anno DESC")});
}

std::unique_ptr<Risultato> elencoValute(database_link &link, const QString &tabella)
{
    // ricostruisciArrayValute reads these columns by position, 0 to 3, so their order here must
    // match its loop.
    return link.eseguiquery({tabella},
                            {QStringLiteral("nome"), QStringLiteral("simbolo"), QStringLiteral("cambio"),
                             QStringLiteral("id_valuta")},
                            QString(), QStringList{QStringLiteral("id_valuta")});
}

void ricostruisciArrayValute(int qualecont)
{
    // Types up to 1 take currencies from the family archive's `valute`, the others from the
    // company's `fvalute`. The link and the table name are chosen by the same test and must change
    // together.
    database_link *link = qualecont <= 1 ? odbpondra : odbzelnor;
    if (!link)
        return;
    auto r = elencoValute(*link, qualecont <= 1 ? QStringLiteral("valute") : QStringLiteral("fvalute"));
    // A failed or empty read keeps the array already in use.
    if (!r || r->righe() == 0)
        return;
    Matrice valute;
    for (int i = 0; i < r->righe(); ++i)
        valute.append({r->testo(i, 0).trimmed(), r->testo(i, 1), r->numero(i, 2), r->intero(i, 3)});
    // The new table is complete before the swap; the old rows go away with the local variable.
    arrayvaluta.swap(valute);
}

void ricostruisciArrayCondpag()
{
    if (!odbzelnor)
        return;
    const QString condpag = tabella(*odbzelnor, QStringLiteral("condpag"));
    auto r = leggi(odbzelnor, QStringLiteral("SELECT * FROM %1 ORDER BY codice").arg(condpag));
    // A failed read gives null and does not enter here, so defaults are written only after the
    // table was really seen empty.
    if (r && r->righe() == 0) {
        Transazione transazione(*odbzelnor);
        // Only an empty table receives the default terms: rows a user entered are never relabelled.
        const auto ancora = leggi(odbzelnor, QStringLiteral("SELECT count(*) FROM %1").arg(condpag));
        // Counted again inside the transaction, because another workstation may have filled the
        // table since the first read. count(*) returns one row even for an empty table, so no row
        // means the query failed.
        bool ok = transazione.aperta() && ancora && ancora->righe() > 0;
        if (ok && ancora->valore(0, 0).toInt() == 0) {
            const QStringList &descrizioni = condizioniPagamentoPredefinite();
            // Codes start at 1: the first description gets code 1, the second 2. The loop stops at
            // the first failed insert, and the rollback below removes those before it.
            for (int i = 0; ok && i < descrizioni.size(); ++i)
                ok = odbzelnor->eseguicomando(QStringLiteral("INSERT INTO %1 (codice, descr) VALUES (?, ?)").arg(condpag),
                                              {i + 1, descrizioni.at(i)});
        }
        // When the second count finds rows, ok is still true and the commit closes a transaction
        // that wrote nothing.
        if (ok)
            transazione.commit();
        else
            transazione.rollback();
        // Read again in every case, to pick up the defaults just written or the rows someone else
        // added.
        r = leggi(odbzelnor, QStringLiteral("SELECT * FROM %1 ORDER BY codice").arg(condpag));
    }
    if (!r || r->righe() == 0)
        return;
    costruisciArrayCondpag(*r);
}

void costruisciArrayCondpag(const Risultato &condizioni)
{
    // Entry 0 is a blank term with code "00", so the condition in row i lands at i + 1. Stored
    // codes are written without padding: 1 becomes "1" and 0 would become "0", so none equals
    // "00".
    Matrice termini{{QString(), QStringLiteral("00")}};
    for (int i = 0; i < condizioni.righe(); ++i)
        termini.append({condizioni.valore(i, QStringLiteral("descr")).toString(),
                        QString::number(condizioni.valore(i, QStringLiteral("codice")).toInt())});
    arraytipopagnew.swap(termini);
}

} // namespace tavrin
