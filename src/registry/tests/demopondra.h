#pragma once
// The linked demo company opened as a workstation opens it: its company file as `odbzelnor`,
// its own family archive as `odbpondra`, the id allocator, the company data of the year and the
// family's VAT codes in the arrays. Everything is released at destruction.
#include "frame/core/arrayazienda.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/sc_ids.h"
#include "registry/core/democollegata.h"
#include "schema/core/nuovaazienda.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"
#include "testsupport/azienda/databaseprova.h"
#include "testsupport/core/avviotest.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

namespace tavrin::test {

class DemoPondra {
public:
    explicit DemoPondra(int anno = 2012) : anno_(anno)
    {
        registraSchema();
        registraViste();
        caricaarrays();
        cartella = dir_.path() + QStringLiteral("/demo/");
        if (!QDir().mkpath(cartella) || !creaAziendaDemoCollegata(cartella, anno))
            return;
        odbzelnor = new database_link;
        odbpondra = new database_link;
        odbpondra->impostaNomedatabase(SCHEMA_FAMIGLIA);
        if (!odbzelnor->connettidatabase(cartella + FILE_AZIENDA, false, false)
            || !odbpondra->connettidatabase(cartella + FILE_FAMIGLIA, false, false) || !creaOcursorid(odbzelnor))
            return;
        if (OggettiProgramma *oggetti = oggettiProgramma()) {
            oggetti->crea(1);
            oggettiCreati_ = true;
        }
        odatigen = new datigen;
        odatigen->esercur = anno;
        odatigen->lasteserc = anno;
        odatigen->caricadatigen();
        odatigen->puntaesercizio(anno);
        odatigen->id_tavrin = odatigen->impostazione(QStringLiteral("id_tavrin")).toInt();
        ricostruisciArrayValute(1);
        valido_ = odatigen->datigenerali.righe() == 1 && caricaarraycodiva(1);
    }
    ~DemoPondra()
    {
        delete odatigen;
        odatigen = nullptr;
        if (oggettiCreati_ && oggettiProgramma())
            oggettiProgramma()->rilascia();
        rilasciaOcursorid();
        delete odbpondra;
        odbpondra = nullptr;
        delete odbzelnor;
        odbzelnor = nullptr;
    }
    DemoPondra(const DemoPondra &) = delete;
    DemoPondra &operator=(const DemoPondra &) = delete;

    bool valido() const { return valido_; }
    int anno() const { return anno_; }
    QString cartella;

    // The non-taxable expense type "N": advances for the clients against the bank.
    static bool speseAnticipate()
    {
        if (!esegui(odbzelnor, QStringLiteral("UPDATE czelnor.datigen SET specod_n = '103001', sperisc_n = '101002'")))
            return false;
        odatigen->caricadatigen();
        return true;
    }
    // A statement on a link; tables named with their schema ("czelnor.partcapo", "zelnor.doc").
    static bool esegui(database_link *link, const QString &sql, const QVariantList &valori = {})
    {
        return link && link->eseguicomando(sql, valori);
    }
    // The first value of a query's first row; invalid when there is none.
    static QVariant leggi(database_link *link, const QString &sql, const QVariantList &valori = {})
    {
        return link ? leggiValore(link->connessioneSql(), sql, valori) : QVariant();
    }

private:
    QTemporaryDir dir_;
    int anno_;
    bool valido_ = false;
    bool oggettiCreati_ = false;
};

} // namespace tavrin::test
