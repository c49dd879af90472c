/*
 * Connects the schema to the frame: it registers the table and view definitions, then fills the
 * slots of the shared object that servizi() returns. Where a schema function's signature already
 * fits, the slot takes it directly; otherwise a small lambda adapts the arguments or the result.
 */
#include "schema/core/servizischema.h"
#include "frame/core/servizi.h"
#include "schema/core/aggiornamentoarchivio.h"
#include "schema/core/archivioserver.h"
#include "schema/core/datigenerali.h"
#include "schema/core/nuovaazienda.h"
#include "schema/core/rigeneralocale.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"

namespace tavrin {

void registraServiziSchema()
{
    registraSchema();
    registraViste();
    ServiziContabili &s = servizi();
    s.rigeneraLocale = RigeneraLocale;
    s.creaNuovaAzienda = [](const QString &cartella, int qualecont, const QString &login, const QString &hash) {
        return creaAziendaConSupervisore(cartella, qualecont, login, hash);
    };
    s.creaAziendaServer = [](const QString &servizio, int qualecont, const QString &login, const QString &hash) {
        return creaOApriArchivioServer(servizio, qualecont, login, hash);
    };
    s.eliminaAziendaServerNuova = eliminaArchivioServerNuovo;
    s.verificaAziendaServer = verificaArchivioServer;
    // The slot speaks in plain strings and a bool, so the lambda packs each folder and service
    // pair and unpacks the outcome; motivo is overwritten on success too.
    s.importaDatiGenerali = [](const QString &daCartella, const QString &daServizio, const QString &aCartella,
                               const QString &aServizio, QString &motivo) {
        const EsitoDatiGenerali e = importaDatiGenerali(ArchivioDatiGenerali{daCartella, daServizio},
                                                        ArchivioDatiGenerali{aCartella, aServizio});
        motivo = e.messaggio;
        return e.riuscito;
    };
    s.creaAziendaDemo = [](const QString &cartella, const QString &hash) { return creaAziendaDemo(cartella, 0, hash); };
    // The detailed Esito is dropped here: the caller gets just the bool and motivo.
    s.aggiornaArchivio = [](database_link &link, QString &motivo) {
        AggiornamentoArchivio::Esito esito;
        return AggiornamentoArchivio::aggiorna(link, esito, motivo);
    };
}

} // namespace tavrin
