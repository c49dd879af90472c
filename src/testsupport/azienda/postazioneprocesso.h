#pragma once
// For the workstation processes of the concurrency tests (header only: the processes link the
// program's libraries, not the test support).
#include "frame/core/arrayazienda.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/sc_ids.h"
#include "frame/core/stringhe.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"

#include <QString>

#include <cstdio>
#include <memory>

namespace tavrin::test {

// The link's last error as one line: number, text, parameter and the server's own text.
inline QString testoErroreMotore()
{
    const ErroreMotore &e = ultimoErrore();
    QString testo = QStringLiteral("errore %1: %2").arg(e.numero).arg(e.messaggio);
    if (!e.parametro.isEmpty())
        testo += QStringLiteral(" (%1)").arg(e.parametro);
    if (!e.testoServer.isEmpty())
        testo += QStringLiteral(" [server %1: %2]").arg(e.nativo, e.testoServer);
    return testo;
}

// Loads the message texts (so that every question gets its default answer: retry when busy),
// registers the schema and the views, opens the company named by "--sqlite FILE" or
// "--pg SERVICE" and binds the id allocator to it. Null when any step failed, with the reason
// (and the engine's error) in `perche`.
inline std::unique_ptr<database_link> apriPostazione(const QString &opzione, const QString &dove, QString &perche)
{
    QString testi;
    if (!caricastringhe(cartellaShare() + QStringLiteral("/stringhe.tsv"), testi)) {
        perche = QStringLiteral("testi dei messaggi non caricati: ") + testi;
        return nullptr;
    }
    registraSchema();
    registraViste();
    auto link = std::make_unique<database_link>();
    const bool pg = opzione == QLatin1String("--pg");
    if (!link->connettidatabase(pg ? QString() : dove, false, pg, pg ? dove : QString())) {
        perche = QStringLiteral("connessione a %1 non riuscita, ").arg(dove) + testoErroreMotore();
        return nullptr;
    }
    if (!creaOcursorid(link.get())) {
        perche = QStringLiteral("contatori degli id non aperti, ") + testoErroreMotore();
        return nullptr;
    }
    return link;
}

// A workstation process's company opened as apriPostazione opens it, the link as `odbzelnor`
// and the company data of the year (settings row and year row) as `odatigen`; all released at
// destruction. Check `link` before use (`perche` says why it is null).
class DatiPostazione {
public:
    DatiPostazione(const QString &opzione, const QString &dove, int anno) : link(apriPostazione(opzione, dove, perche))
    {
        if (!link)
            return;
        odbzelnor = link.get();
        odatigen = dati_.get();
        odatigen->caricadatigen();
        odatigen->puntaesercizio(anno);
    }
    ~DatiPostazione()
    {
        odatigen = nullptr;
        odbzelnor = nullptr;
        rilasciaOcursorid();
    }
    DatiPostazione(const DatiPostazione &) = delete;
    DatiPostazione &operator=(const DatiPostazione &) = delete;

    QString perche;
    std::unique_ptr<database_link> link;

private:
    std::unique_ptr<datigen> dati_ = std::make_unique<datigen>();
};

// Checks the process's arguments (`argomenti` in all, the first two "--sqlite FILE" or
// "--pg SERVICE") and opens the company with `anno` current. On failure says why on the
// standard error, naming the process, and answers null with the exit code in `esito`
// (2 wrong arguments, 3 no company).
inline std::unique_ptr<DatiPostazione> apriPostazioneAnno(const char *nome, const QStringList &a, int argomenti,
                                                          const char *uso, int anno, int &esito)
{
    if (a.size() != argomenti) {
        std::fprintf(stderr, "%s: uso: %s %s\n", nome, nome, uso);
        esito = 2;
        return nullptr;
    }
    auto p = std::make_unique<DatiPostazione>(a[1], a[2], anno);
    if (!p->link) {
        std::fprintf(stderr, "%s: %s\n", nome, qPrintable(p->perche));
        esito = 3;
        return nullptr;
    }
    return p;
}

// Opens the family's archive `percorso` on `famiglia` as `odbpondra`, with the company's link
// to it and the VAT codes and currencies of the family loaded; false, after saying so on the
// standard error, when it cannot be opened.
inline bool apriFamigliaPostazione(const char *nome, database_link &famiglia, const QString &percorso)
{
    famiglia.impostaNomedatabase(SCHEMA_FAMIGLIA);
    if (!famiglia.connettidatabase(percorso, false, false)) {
        std::fprintf(stderr, "%s: archivio %s non aperto\n", nome, qPrintable(percorso));
        return false;
    }
    odbpondra = &famiglia;
    odatigen->id_tavrin = odatigen->impostazione(QStringLiteral("id_tavrin")).toInt();
    caricaarraycodiva(1);
    ricostruisciArrayValute(1);
    return true;
}

// A responder that answers every message with its default answer.
class RispostePredefinite : public RisponditoreAvvisi {
public:
    QString rispondi(const QString &, int, const QString &predefinito, bool) override { return predefinito; }
};

} // namespace tavrin::test
