#include "frame/core/sc_conteser.h"
#include "frame/core/cursorevista.h"
#include "frame/core/errori.h"
#include "frame/core/globali.h"
#include "frame/core/database_link.h"
#include "frame/core/messaggi.h"
#include "frame/core/numeri.h"
#include "frame/core/sc_ids.h"
#include "frame/core/stringhe.h"
#include "frame/core/transazione.h"
#include "frame/core/defschema.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tavrin {

namespace {

const char *const colonneImporti[] = {"totcassa", "totcompe", "darecassa", "darecompe", "averecassa", "averecompe"};

// The decimals of each amount column as the schema defines it; false when a column is not
// defined (nothing is posted then).
bool decimaliImporti(const QString &schema, std::vector<int> &decimali)
{
    // Looked up again only when the registered schema changes.
    thread_local QString schemaNoto;
    thread_local quint64 versioneNota = 0;
    thread_local std::vector<int> decimaliNoti;
    const quint64 versione = RegistroSchema::istanza().versione();
    if (!decimaliNoti.empty() && versioneNota == versione && schemaNoto == schema) {
        decimali = decimaliNoti;
        return true;
    }
    decimali.clear();
    for (const char *c : colonneImporti) {
        const DefCampo *campo = RegistroSchema::istanza().campo(QStringLiteral("conteser"), QString::fromLatin1(c), schema);
        if (!campo || campo->tipo != TipoCampo::Doppio) {
            impostaErrore(ERR_SERVER, QStringLiteral("Colonna non definita: conteser.") + QString::fromLatin1(c));
            return false;
        }
        decimali.push_back(campo->decimali);
    }
    schemaNoto = schema;
    versioneNota = versione;
    decimaliNoti = decimali;
    return true;
}

QVariantList valoriImporti(const ImportiConteser &i, const std::vector<int> &d)
{
    return {arrotondaDecimali(i.totcassa, d[0]),   arrotondaDecimali(i.totcompe, d[1]),
            arrotondaDecimali(i.darecassa, d[2]),  arrotondaDecimali(i.darecompe, d[3]),
            arrotondaDecimali(i.averecassa, d[4]), arrotondaDecimali(i.averecompe, d[5])};
}

// The relative update of one row, built once per schema, engine and decimals.
const QString &testoAggiornamento(const QString &schema, Motore motore, const std::vector<int> &decimali)
{
    struct Testo {
        QString schema;
        Motore motore = Motore::SQLite;
        std::vector<int> decimali;
        QString sql;
    };
    thread_local Testo ultimo;
    if (!ultimo.sql.isEmpty() && ultimo.schema == schema && ultimo.motore == motore && ultimo.decimali == decimali)
        return ultimo.sql;
    QStringList assegna;
    int k = 0;
    for (const char *c : colonneImporti) {
        const QString n = QString::fromLatin1(c);
        const QString d = QString::number(decimali[size_t(k++)]);
        // Rounded to the column's decimals in the table, so the stored totals stay canonical:
        // PostgreSQL rounds a numeric only; SQLite's round() of the sum gives the same value.
        if (motore == Motore::PostgreSQL)
            assegna << n + QStringLiteral(" = CAST(round(CAST(") + n + QStringLiteral(" + ? AS NUMERIC), ") + d +
                           QStringLiteral(") AS DOUBLE PRECISION)");
        else
            assegna << n + QStringLiteral(" = round(") + n + QStringLiteral(" + ?, ") + d + QLatin1Char(')');
    }
    ultimo.schema = schema;
    ultimo.motore = motore;
    ultimo.decimali = decimali;
    ultimo.sql = QStringLiteral("UPDATE ") + schema + QStringLiteral(".conteser SET ") + assegna.join(QStringLiteral(", ")) +
                 QStringLiteral(" WHERE id_anno = ? AND vocepianoc = ?");
    return ultimo.sql;
}

QString testoInserimento(const QString &schema)
{
    QStringList campi{QStringLiteral("id_rec"), QStringLiteral("id_anno"), QStringLiteral("vocepianoc")};
    QStringList segni{QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")};
    for (const char *c : colonneImporti) {
        campi << QString::fromLatin1(c);
        segni << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO ") + schema + QStringLiteral(".conteser (") + campi.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + segni.join(QStringLiteral(", ")) + QStringLiteral(")");
}

} // namespace

sc_conteser::sc_conteser()
{
    salvataggio_ = Salvataggio::Forzato;
    righeForzate_ = RigheForzate::PerMultirecord;
    campiNuovo_ = {{QStringLiteral("id_rec"), 0}, {QStringLiteral("id_anno"), 0}, {QStringLiteral("vocepianoc"), QString()}};
}

bool sc_conteser::leggirecord(int, int anno, const QString &conto)
{
    globals.conteser_anno = anno;
    globals.conteser_conto = conto;
    return rileggi();
}

bool sc_conteser::preparaChiave() { return chiaveDaContatore(QStringLiteral("conteser"), {QStringLiteral("id_rec")}); }

bool sc_conteser::aggiungiimporti(int anno, const QString &conto, const ImportiConteser &importi, RigaMancante mancante)
{
    lasterror = 0;
    if (!parentdblink)
        return false;
    database_link &link = *parentdblink;
    const QString schema = link.schema();
    std::vector<int> decimali;
    if (!decimaliImporti(schema, decimali)) {
        lasterror = ErrNum();
        IOErr();
        return false;
    }
    Transazione transazione(link);
    if (!transazione.aperta()) {
        lasterror = link.lasterror();
        return false;
    }
    const QVariantList importiArrotondati = valoriImporti(importi, decimali);
    const QString contoScritto = conto.trimmed();
    const QString &aggiornamento = testoAggiornamento(schema, link.motore(), decimali);
    QVariantList parametri = importiArrotondati;
    parametri << anno << contoScritto;
    bool esito = false;
    int creazioni = 0;
    for (;;) {
        // Nothing runs on the connection once the transaction has failed (it would run alone).
        if (link.rifiutaSeFallita()) {
            lasterror = link.lasterror();
            break;
        }
        // The row is there nearly always: one statement the link keeps prepared, which on its
        // own changes nothing when it fails.
        int aggiornate = 0;
        if (!link.eseguicomando(aggiornamento, parametri, &aggiornate)) {
            lasterror = link.lasterror();
            if (link.connessioneCaduta())
                break;  // the link has shown the drop
            ErroreMotore e = ultimoErrore();
            e.operazione = QStringLiteral("aggiungiimporti");
            e.oggetto = schema + QStringLiteral(".conteser");
            link.registraErroreEsterno(e);
            if (link.fallita() || !erroreOccupato(lasterror))
                IOErr();  // no question has been asked about it
            break;
        }
        if (aggiornate > 0 || mancante == RigaMancante::Salta) {
            esito = transazione.commit();
            if (!esito)
                lasterror = link.lasterror();
            break;
        }
        // No row yet for the year and account: create it with these amounts, its id and the
        // row together or neither.
        QSqlQuery q(link.connessioneSql());
        Savepoint sp(link, QStringLiteral("sc_importi"), QStringLiteral("aggiungiimporti"));
        if (!sp.aperto()) {
            lasterror = link.lasterror();
            break;  // the engine's refusal is recorded
        }
        bool ok = false;
        bool idMancante = false;
        const int id = ocursorid ? ocursorid->nuovoid(QStringLiteral("conteser")) : 0;
        if (id <= 0 || link.fallita()) {
            idMancante = true;
        } else {
            ok = q.prepare(testoInserimento(schema));
            if (ok) {
                q.addBindValue(id);
                q.addBindValue(anno);
                q.addBindValue(contoScritto);
                for (const QVariant &v : importiArrotondati)
                    q.addBindValue(v);
                ok = q.exec();
            }
        }
        int errore = 0;
        if (!ok && !idMancante)
            errore = registraErroreSql(link, q.lastError(), QStringLiteral("aggiungiimporti"),
                                       schema + QStringLiteral(".conteser"));
        if (ok) {
            esito = sp.rilascia() && transazione.commit();
            if (!esito)
                lasterror = link.lasterror();
            break;
        }
        lasterror = errore;
        if (!link.fallita()) {
            sp.annulla();
            if (link.fallita()) {
                IOErr();  // the engine ended the transaction: nothing more can be written
                break;
            }
        } else {
            break;  // the id allocator's failure has been reported
        }
        if (errore == ERR_INDICEUNIVOCO && ++creazioni < 3)
            continue;  // another workstation created the row meanwhile: add to it
        if (errore != 0 && !erroreOccupato(errore))
            IOErr();  // no question has been asked about it
        break;
    }
    // A busy archive is asked about once the transaction has let the lock go.
    transazione.rollback();
    if (!esito && erroreOccupato(lasterror) && link.txnlevel() == 0 && link.riprovaSeOccupato())
        return aggiungiimporti(anno, conto, importi, mancante);
    return esito;
}

} // namespace tavrin
