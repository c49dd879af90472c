#include "frame/ui/utente.h"
#include "frame/core/accessoarchivio.h"
#include "frame/core/database_link.h"
#include "frame/core/databaselocale.h"
#include "frame/core/elencoaziende.h"
#include "frame/core/errori.h"
#include "frame/core/globali.h"
#include "frame/core/messaggi.h"
#include "frame/core/password.h"
#include "frame/core/utenti.h"
#include "frame/core/sessione.h"
#include "frame/core/servizi.h"
#include "frame/core/stringhe.h"
#include "frame/ui/base.h"
#include "frame/ui/login.h"
#include "frame/ui/path.h"
#include "frame/ui/parametriform.h"
#include "frame/ui/registroform.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace tavrin {

utente *outente = nullptr;

namespace {

constexpr qint64 SOGLIA_COMPATTAZIONE = 800000;

QString conSeparatore(const QString &cartella)
{
    if (cartella.isEmpty() || cartella.endsWith(QLatin1Char('/')))
        return cartella;
    return cartella + QLatin1Char('/');
}

QString fileLocale() { return localpath2 + FILE_LOCALE; }

bool apriLinkLocale(bool compatta)
{
    if (!odblocale)
        odblocale = new database_link;
    odblocale->impostaNomedatabase(NOME_LOCALE);
    if (odblocale->aperto())
        return true;
    return odblocale->connettidatabase(fileLocale(), true, false, QString(), compatta, SOGLIA_COMPATTAZIONE);
}

QString fileAzienda() { return pathdat + QStringLiteral("czelnor.db"); }

// Where the company's database is, as the messages name it: its file, or its server connection.
QString doveAzienda()
{
    return _clientserver ? QStringLiteral("Connessione: ") + _connessione : QDir::toNativeSeparators(fileAzienda());
}

void segnala(const QString &id, const QString &causa)
{
    FaMyAlert(msg(id) + QStringLiteral("\n\n") + doveAzienda() + QStringLiteral("\n") + causa);
}

// Connects the company's database, makes sure that it can be written and brings it to the
// program's layout, before anything else reads it. A failure is shown with the file and its
// cause (a missing file has the link's own message) and leaves the link released.
bool apriAzienda()
{
    if (!_clientserver) {
        const QString causa = causaNonScrivibile(fileAzienda());
        if (!causa.isEmpty()) {
            segnala(QStringLiteral("msg_archivioinaccessibile"), causa);
            return false;
        }
    }
    if (!odbzelnor)
        odbzelnor = new database_link;
    if (!odbzelnor->aperto() && !odbzelnor->connettidatabase(fileAzienda(), false, _clientserver, _connessione)) {
        // A missing file, a busy archive and the engine's errors have had the link's own message;
        // a file that the link may not open had none.
        if (odbzelnor->lasterror() == ERR_ACCESSONEGATO)
            segnala(QStringLiteral("msg_archivioinaccessibile"), descrizioneErrore(ultimoErrore()));
        rilasciaLink(odbzelnor);
        return false;
    }
    // A database of the service that holds no company (empty, or another program's) is named
    // for what it is before any table of ours is looked for in it.
    if (_clientserver) {
        const QString rifiuto = rifiutoServer(esaminaServer(*odbzelnor), _connessione, false);
        if (!rifiuto.isEmpty()) {
            FaMyAlert(rifiuto);
            rilasciaLink(odbzelnor);
            return false;
        }
    }
    const QString prova = provaScrittura(*odbzelnor);
    if (!prova.isEmpty()) {
        segnala(QStringLiteral("msg_archivioinaccessibile"), prova);
        rilasciaLink(odbzelnor);
        return false;
    }
    if (const auto &aggiorna = servizi().aggiornaArchivio) {
        QString motivo;
        if (!aggiorna(*odbzelnor, motivo)) {
            segnala(QStringLiteral("msg_aggiornamentoarchivio"), motivo);
            rilasciaLink(odbzelnor);
            return false;
        }
    }
    return true;
}

} // namespace

void rilasciaLink(database_link *&link)
{
    if (!link)
        return;
    link->disconnettidatabase();
    delete link;
    link = nullptr;
}

bool utente::apriLocale()
{
    // A local database that cannot be used is re-created once; when the new one cannot be used
    // either, the folder is reported and the login stops.
    for (int tentativo = 0; tentativo < 2; ++tentativo) {
        if (databaseLocaleValido(localpath2) && apriLinkLocale(false))
            return true;
        if (tentativo == 0)
            ricrealocale();
    }
    if (odblocale)
        odblocale->disconnettidatabase();
    FaMyAlert(msg(QStringLiteral("msg_localenonvalido")) + QStringLiteral("\n\n") + QDir::toNativeSeparators(localpath2));
    return false;
}

void utente::mantieniMisc(int &ultimaAzienda)
{
    database_link &l = *odblocale;
    const RigaMisc avvio = leggiMisc(l, QStringLiteral("avvio"));
    primoavvio = !avvio.esiste || avvio.valore1 == 1;
    scriviMisc1(l, QStringLiteral("avvio"), 2);

    // The regeneration is only scheduled here: it records "prgvers" and "rigen" itself once it
    // has succeeded, so a login abandoned before it, or a failed one, leaves it pending.
    const RigaMisc versione = leggiMisc(l, QStringLiteral("prgvers"));
    if (versione.valore2.trimmed() != VERSIONE_PROGRAMMA)
        rigenera = true;
    const RigaMisc ultima = leggiMisc(l, QStringLiteral("tavrin"));
    ultimaAzienda = ultima.esiste ? ultima.valore1 : 0;
    const RigaMisc rigen = leggiMisc(l, QStringLiteral("rigen"));
    if (!rigen.esiste || rigen.valore1 == 0)
        rigenera = true;
}

bool utente::login()
{
    localpath2 = cartellaLocale();
    if (!apriLocale()) {
        if (otavrin)
            otavrin->release(true);
        return false;
    }
    int ultimaAzienda = 0;
    mantieniMisc(ultimaAzienda);
    odblocale->disconnettidatabase();

    tavrinpath = ElencoAziende::fileStandard();
    ElencoAziende elenco(tavrinpath);
    if (!elenco.esiste() && !elenco.crea()) {
        FaMyAlert(msg(QStringLiteral("msg_pathnotfound")));
        if (otavrin)
            otavrin->release(true);
        return false;
    }

    LOGIN form(tavrinpath, ultimaAzienda);
    const bool entrato = form.esegui().toBool();
    if (!entrato || !testok)
        return false;
    // Maintenance run from the login form closes the links while it works: the local one is
    // opened again for the company just chosen.
    if (!apriLinkLocale(false))
        return false;
    scriviMisc1(*odblocale, QStringLiteral("tavrin"), otavrin ? otavrin->ute_piva : 0);
    return true;
}

void utente::release()
{
    impostaUtenteCollegato(0);
    testok = false;
    id_utente = 0;
    nome.clear();
}

bool utente::verificapw(const QString &login, const QString &password, int azienda)
{
    testok = false;
    impostaUtenteCollegato(0);
    pwerrata = false;
    // A maintenance request holds for this attempt only, whichever way it ends.
    const bool manutenzione = otavrin && std::exchange(otavrin->manutenzione, false);
    ElencoAziende elenco(tavrinpath.isEmpty() ? ElencoAziende::fileStandard() : tavrinpath);
    if (azienda < 1)
        azienda = elenco.aggiungi(QStringLiteral("P.IVA ") + QString::number(elenco.conta() + 1));
    const std::optional<Azienda> riga = elenco.trova(azienda);
    if (!riga) {
        FaMyAlert(msg(QStringLiteral("msg_aziendanontrovata")));
        return false;
    }

    // The company's folder: asked for until it holds the company's database or the user cancels.
    // A company kept on a server has no file to look for.
    pathdat = conSeparatore(riga->path_win.trimmed());
    if (pathdat.isEmpty())
        pathdat = conSeparatore(QDir::currentPath());
    if (!riga->cs) {
        while (!QFileInfo(pathdat + QStringLiteral("czelnor.db")).isFile()) {
            const QString risposta = PATH::chiedi(riga->nome.trimmed());
            if (risposta.isEmpty())
                return false;
            const QFileInfo fi(risposta);
            pathdat = conSeparatore(fi.isDir() ? fi.absoluteFilePath() : fi.absolutePath());
        }
        elenco.impostaPercorso(azienda, pathdat);
    }
    QDir su(pathdat);
    su.cdUp();
    pathbase = conSeparatore(su.absolutePath());
    _clientserver = riga->cs;
    _connessione = riga->cs ? riga->conn.trimmed() : QString();

    if (!apriLinkLocale(true))
        return false;
    // The company's database is brought to the program's layout first: the regeneration of
    // the views runs their queries on it, and the password check reads its users.
    if (!apriAzienda())
        return false;

    if (rigenera) {
        rigenera = false;
        if (const auto &rigenerazione = servizi().rigeneraLocale)
            rigenerazione(false);
    }
    if (!connettidatabase())
        return false;
    odbzelnor->testdbfs();

    const EsitoAccesso accesso = verificaAccesso(*odbzelnor, login, password);
    if (accesso.letturaFallita) {
        // A failed read is no wrong password: its own error is shown.
        IOErr();
        if (otavrin)
            otavrin->ute_piva = 0;
        rilasciaLink(odbzelnor);
        return false;
    }
    if (accesso.secondiDiAttesa > 0) {
        // The delay after wrong passwords, kept by the company for this user, still runs.
        if (otavrin)
            otavrin->ute_piva = 0;
        rilasciaLink(odbzelnor);
        FaMyAlert(msg(QStringLiteral("msg_pwattesa")).replace(QStringLiteral("#1"), QString::number(accesso.secondiDiAttesa)));
        return false;
    }
    if (accesso.utente) {
        testok = true;
        id_utente = accesso.utente->id_utente;
        nome = accesso.utente->nome;
        globals.ute_id_utente = id_utente;
        impostaUtenteCollegato(id_utente);
        if (otavrin)
            otavrin->ute_piva = azienda;
    } else {
        if (otavrin)
            otavrin->ute_piva = 0;
        rilasciaLink(odbzelnor);
        pwerrata = true;
        FaMyAlert(msg(QStringLiteral("msg_pwerrata")));
        return false;
    }

    // Maintenance asked for from the login form: only for the supervisor, after the password.
    if (manutenzione) {
        if (!supervisore())
            FaMyAlert(msg(QStringLiteral("msg_solosupervisore")));
        else if (formRegistrato(QStringLiteral("MANU")))
            apriFormCon(QStringLiteral("MANU"), ParametriFormManutenzione{.chiamastart = false}, true);
    }
    return testok;
}

bool utente::connettidatabase()
{
    if (!apriLinkLocale(false))
        return false;
    if (!odbzelnor)
        odbzelnor = new database_link;
    if (!odbzelnor->aperto()
        && !odbzelnor->connettidatabase(fileAzienda(), false, _clientserver, _connessione))
        return false;
    return true;
}

bool utente::ricrealocale()
{
    if (odblocale)
        odblocale->disconnettidatabase();
    return creaDatabaseLocale(localpath2);
}

} // namespace tavrin
