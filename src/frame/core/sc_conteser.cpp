#include "frame/core/sc_conteser.h"
#include "frame/core/cursorevista.h"
#include "frame/core/errori.h"
#include "frame/core/globali.h"
#include "frame/core/database_link.h"
#include "frame/core/messaggi.h"
#include "frame/core/numeri.h"
#include "frame/core/sc_ids.h"
#include "frame/core/stringhe.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tavrin {

namespace {

const char *const colonneImporti[] = {"totcassa", "totcompe", "darecassa", "darecompe", "averecassa", "averecompe"};

QVariantList valoriImporti(const ImportiConteser &i)
{
    return {arrotondaDecimali(i.totcassa, 2),   arrotondaDecimali(i.totcompe, 2),
            arrotondaDecimali(i.darecassa, 2),  arrotondaDecimali(i.darecompe, 2),
            arrotondaDecimali(i.averecassa, 2), arrotondaDecimali(i.averecompe, 2)};
}

QString testoAggiornamento()
{
    QStringList assegna;
    for (const char *c : colonneImporti) {
        const QString n = QString::fromLatin1(c);
        // Rounded to the cent in the table, so the stored totals stay canonical.
        assegna << n + QStringLiteral(" = CAST(round(CAST(") + n +
                       QStringLiteral(" + ? AS NUMERIC), 2) AS DOUBLE PRECISION)");
    }
    return QStringLiteral("UPDATE czelnor.conteser SET ") + assegna.join(QStringLiteral(", ")) +
           QStringLiteral(" WHERE id_anno = ? AND vocepianoc = ?");
}

QString testoInserimento()
{
    QStringList campi{QStringLiteral("id_rec"), QStringLiteral("id_anno"), QStringLiteral("vocepianoc")};
    QStringList segni{QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")};
    for (const char *c : colonneImporti) {
        campi << QString::fromLatin1(c);
        segni << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO czelnor.conteser (") + campi.join(QStringLiteral(", ")) +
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

bool sc_conteser::aggiungiimporti(int anno, const QString &conto, const ImportiConteser &importi)
{
    lasterror = 0;
    if (!parentdblink)
        return false;
    database_link &link = *parentdblink;
    if (!link.begintransaction()) {
        lasterror = link.lasterror();
        return false;
    }
    const QSqlDatabase db = link.connessioneSql();
    const QVariantList importiArrotondati = valoriImporti(importi);
    const QString contoScritto = conto.trimmed();
    bool esito = false;
    int creazioni = 0;
    for (;;) {
        QSqlQuery q(db);
        bool ok = q.exec(QStringLiteral("SAVEPOINT sc_importi"));
        if (ok) {
            ok = q.prepare(testoAggiornamento());
            if (ok) {
                for (const QVariant &v : importiArrotondati)
                    q.addBindValue(v);
                q.addBindValue(anno);
                q.addBindValue(contoScritto);
                ok = q.exec();
            }
        }
        bool idMancante = false;
        if (ok && q.numRowsAffected() == 0) {
            // No row yet for the year and account: create it with these amounts.
            const int id = ocursorid ? ocursorid->nuovoid(QStringLiteral("conteser")) : 0;
            if (id <= 0) {
                idMancante = true;
                ok = false;
            } else {
                ok = q.prepare(testoInserimento());
                if (ok) {
                    q.addBindValue(id);
                    q.addBindValue(anno);
                    q.addBindValue(contoScritto);
                    for (const QVariant &v : importiArrotondati)
                        q.addBindValue(v);
                    ok = q.exec();
                }
            }
        }
        int errore = 0;
        if (!ok && !idMancante)
            errore = registraErroreSql(link, q.lastError());
        QSqlQuery fine(db);
        if (ok) {
            fine.exec(QStringLiteral("RELEASE SAVEPOINT sc_importi"));
            esito = link.commit();
            break;
        }
        const ErroreMotore salvato = ultimoErrore();
        fine.exec(QStringLiteral("ROLLBACK TO SAVEPOINT sc_importi"));
        fine.exec(QStringLiteral("RELEASE SAVEPOINT sc_importi"));
        impostaErrore(salvato);
        lasterror = errore;
        if (errore == ERR_INDICEUNIVOCO && ++creazioni < 3)
            continue;  // another workstation created the row meanwhile: add to it
        if (erroreOccupato(errore) && FaMyAlert(msg(QStringLiteral("msg_archoccupato")), 1) == QLatin1String("S"))
            continue;
        if (errore != 0 && !erroreOccupato(errore))
            IOErr();  // no question has been asked about it
        link.rollback();
        break;
    }
    return esito;
}

} // namespace tavrin
