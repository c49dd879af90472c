// The registry form's prints and spreadsheet lists.
#include "registry/ui/anagforn.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/report/esportazione.h"
#include "frame/report/reportenv.h"
#include "frame/ui/optgroup_base.h"
#include "registry/core/anagrafe.h"
#include "registry/core/controllianagrafe.h"
#include "registry/ui/paginacontrolli.h"

namespace tavrin {

// ---- prints and spreadsheet lists

namespace {

// Resets the print environment with the nature, lets the user choose a layout of the pattern
// and prints the rows; nothing when the choice is given up.
void stampaelenco(const Risultato &righe, const QString &pattern, int natura, int swreport2, const QString &titolo)
{
    if (!oreportenv)
        return;
    // The reset must come before the assignments, which describe the print to the environment.
    oreportenv->reset();
    oreportenv->swreport = natura;
    oreportenv->swreport2 = swreport2;
    oreportenv->titoloreport = titolo;
    QList<QStringList> lista;
    oreportenv->chiediqualereport(lista, pattern, QStringLiteral("PRNANAG"));
    // The choice comes back through the environment itself: a number below 1 or an empty layout
    // counts as given up.
    if (oreportenv->param_reportnum < 1 || oreportenv->param_report.isEmpty())
        return;
    oreportenv->stampapredefinita(righe);
}

} // namespace

// Prints what the current page shows. origine 3 comes from esporta and asks for a spreadsheet,
// which only page 5 handles here; the list and the card act on 0 alone.
void ANAGFORN::stamp(int origine)
{
    const int natura = naturaelenco();
    switch (paginacorrente()) {
    case 1:
        // The list passes its row count as swreport2, where the card passes 1 and the checks pass
        // 0.
        if (origine == 0 && lcaliasmask_)
            stampaelenco(*lcaliasmask_, QStringLiteral("PRNANAG*"), natura, lcaliasmask_->righe(), QString());
        return;
    case 2: {
        if (origine != 0 || !cw_anagcf_)
            return;
        // The stored row: changes not saved yet are not printed.
        WaitStart(QStringLiteral("Fase di ricerca"));
        const auto riga = schedamemorizzata(campo(QStringLiteral("anag_id")).toInt());
        WaitEnd();
        // No row here means that the read failed, so the error is shown and no layout is asked
        // for.
        if (!riga) {
            IOErr();
            return;
        }
        stampaelenco(*riga, QStringLiteral("PRNANAG2"), natura, 1, QString());
        return;
    }
    case 5: {
        const RichiestaControllo r = p5_->richiesta(natura);
        // The start date is kept for the next time ricerchecontrolli prepares the page; an invalid
        // one leaves the earlier date in place.
        data_da = r.dal.isValid() ? r.dal : data_da;
        WaitStart(QStringLiteral("Fase di ricerca"));
        const ListaControllo c = controlloanagrafe(r);
        WaitEnd();
        // A failed query shows the error, while the other outcomes have a message of their own.
        // Only Pronto goes on to the lines that dereference c.righe.
        if (c.esito == EsitoLista::Errore) {
            IOErr();
            return;
        }
        if (c.esito != EsitoLista::Pronto) {
            FaMyAlert(messaggiocontrollo(c.esito));
            return;
        }
        // Options 5 and 6 are the duplicates: they are exported without a list of column names and
        // printed with the exact pattern PRNANAG in place of the wildcard one.
        const bool doppi = r.opzione == 5 || r.opzione == 6;
        if (origine == 3) {
            // The duplicates export their six columns, in the groups' order.
            ::tavrin::esporta(*c.righe, naturaelenco() == 1 ? QStringLiteral("Elenco clienti") : QStringLiteral("Elenco fornitori"),
                    doppi ? QStringList()
                          : QStringList{QStringLiteral("codclifo"), QStringLiteral("tipoclifo"), QStringLiteral("denom"),
                                        QStringLiteral("indir"), QStringLiteral("citta"), QStringLiteral("cap"),
                                        QStringLiteral("prov"), QStringLiteral("codfisc"), QStringLiteral("partiva")});
            return;
        }
        stampaelenco(*c.righe, doppi ? QStringLiteral("PRNANAG") : QStringLiteral("PRNANAG*"), natura, 0, c.titolo);
        return;
    }
    default:
        return;
    }
}

// On page 5 the export goes through stamp, which runs the check again with the page's present
// settings. Pages other than 5 and 1 export nothing.
void ANAGFORN::esporta()
{
    if (paginacorrente() == 5)
        stamp(3);
    else if (paginacorrente() == 1)
        esportaarchivio();
}

void ANAGFORN::esportaarchivio()
{
    // The archive is queried again and lcaliasmask_ is not used, because the list on screen may be
    // filtered. Nature and order still follow the choices on the page.
    RicercaAnagrafe r;
    r.natura = naturaelenco();
    r.tutto = true;
    r.alfabetico = ordine_->valore() != 2;
    WaitStart(QStringLiteral("Fase di completamento della ricerca"));
    const std::unique_ptr<Risultato> tutti = cercaanagrafe(r);
    WaitEnd();
    // Null is a failed query; an archive with no rows still goes on to the export.
    if (!tutti) {
        IOErr();
        return;
    }
    static const QStringList colonne{
        QStringLiteral("codclifo"),  QStringLiteral("tipoclifo"), QStringLiteral("denom"),   QStringLiteral("indir"),    QStringLiteral("citta"),
        QStringLiteral("cap"),       QStringLiteral("prov"),    QStringLiteral("codfisc"),  QStringLiteral("partiva"),
        QStringLiteral("fax"),       QStringLiteral("email"),   QStringLiteral("luogonasc"), QStringLiteral("datanasc"),
        QStringLiteral("provanag"),  QStringLiteral("banca"),   QStringLiteral("agenzia"),  QStringLiteral("cc"),
        QStringLiteral("abi"),       QStringLiteral("cab"),     QStringLiteral("cin"),      QStringLiteral("codpagto")};
    ::tavrin::esporta(*tutti, r.natura == 1 ? QStringLiteral("Anagrafica clienti") : QStringLiteral("Anagrafica fornitori"),
                      colonne);
}

} // namespace tavrin
