#include "frame/core/sequenzaaccesso.h"
#include "frame/core/accessoarchivio.h"
#include "frame/core/database_link.h"
#include "frame/core/databaselocale.h"
#include "frame/core/elencoaziende.h"
#include "frame/core/errori.h"
#include "frame/core/globali.h"
#include "frame/core/messaggi.h"
#include "frame/core/ritardoaccesso.h"
#include "frame/core/servizi.h"
#include "frame/core/sessione.h"
#include "frame/core/stringhe.h"
#include "frame/core/utenti.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace tavrin {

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

// The company's folder: the one stored in its row, asked for until it holds the company's
// database or the user cancels (false). A company kept on a server has no file to look for.
bool trovaCartella(ElencoAziende &elenco, const Azienda &riga)
{
    pathdat = conSeparatore(riga.path_win.trimmed());
    if (pathdat.isEmpty())
        pathdat = conSeparatore(QDir::currentPath());
    if (riga.cs)
        return true;
    while (!QFileInfo(pathdat + QStringLiteral("czelnor.db")).isFile()) {
        const QString risposta = FaChiediCartella(riga.nome.trimmed());
        if (risposta.isEmpty())
            return false;
        const QFileInfo fi(risposta);
        pathdat = conSeparatore(fi.isDir() ? fi.absoluteFilePath() : fi.absolutePath());
    }
    elenco.impostaPercorso(riga.id, pathdat);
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

bool SequenzaAccesso::apriLocale()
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

int SequenzaAccesso::mantieniMisc()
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
    const RigaMisc rigen = leggiMisc(l, QStringLiteral("rigen"));
    if (!rigen.esiste || rigen.valore1 == 0)
        rigenera = true;
    return ultima.esiste ? ultima.valore1 : 0;
}

std::optional<int> SequenzaAccesso::prepara()
{
    localpath2 = cartellaLocale();
    if (!apriLocale())
        return std::nullopt;
    const int ultimaAzienda = mantieniMisc();
    odblocale->disconnettidatabase();

    tavrinpath = ElencoAziende::fileStandard();
    ElencoAziende elenco(tavrinpath);
    if (!elenco.esiste() && !elenco.crea()) {
        FaMyAlert(msg(QStringLiteral("msg_pathnotfound")));
        return std::nullopt;
    }
    return ultimaAzienda;
}

EsitoVerifica SequenzaAccesso::tenta(RitardoAccesso &ritardo, const QString &login, const QString &password,
                                     int azienda, bool &manutenzione)
{
    if (const int attesa = ritardo.secondiDiAttesa(); attesa > 0) {
        FaMyAlert(msg(QStringLiteral("msg_pwattesa")).replace(QStringLiteral("#1"), QString::number(attesa)));
        return {};
    }
    const EsitoVerifica esito = verifica(login, password, azienda, manutenzione);
    if (esito.accettato)
        ritardo.accettata();
    else if (pwerrata)
        ritardo.errata();
    return esito;
}

EsitoVerifica SequenzaAccesso::verifica(const QString &login, const QString &password, int azienda,
                                        bool &manutenzione)
{
    testok = false;
    impostaUtenteCollegato(0);
    pwerrata = false;
    EsitoVerifica esito;
    const bool chiestaManutenzione = std::exchange(manutenzione, false);
    ElencoAziende elenco(tavrinpath.isEmpty() ? ElencoAziende::fileStandard() : tavrinpath);
    if (azienda < 1)
        azienda = elenco.aggiungi(QStringLiteral("P.IVA ") + QString::number(elenco.conta() + 1));
    const std::optional<Azienda> riga = elenco.trova(azienda);
    if (!riga) {
        FaMyAlert(msg(QStringLiteral("msg_aziendanontrovata")));
        return esito;
    }
    if (!trovaCartella(elenco, *riga))
        return esito;
    QDir su(pathdat);
    su.cdUp();
    pathbase = conSeparatore(su.absolutePath());
    _clientserver = riga->cs;
    _connessione = riga->cs ? riga->conn.trimmed() : QString();

    if (!apriLinkLocale(true))
        return esito;
    // The company's database is brought to the program's layout first: the regeneration of
    // the views runs their queries on it, and the password check reads its users.
    if (!apriAzienda())
        return esito;

    if (rigenera) {
        rigenera = false;
        if (const auto &rigenerazione = servizi().rigeneraLocale)
            rigenerazione(false);
    }
    if (!connettidatabase())
        return esito;
    odbzelnor->testdbfs();

    const EsitoAccesso accesso = verificaAccesso(*odbzelnor, login, password);
    if (accesso.letturaFallita) {
        // A failed read is no wrong password: its own error is shown.
        IOErr();
        esito.azienda = 0;
        rilasciaLink(odbzelnor);
        return esito;
    }
    if (accesso.secondiDiAttesa > 0) {
        // The delay after wrong passwords, kept by the company for this user, still runs.
        esito.azienda = 0;
        rilasciaLink(odbzelnor);
        FaMyAlert(msg(QStringLiteral("msg_pwattesa")).replace(QStringLiteral("#1"), QString::number(accesso.secondiDiAttesa)));
        return esito;
    }
    if (!accesso.utente) {
        esito.azienda = 0;
        rilasciaLink(odbzelnor);
        pwerrata = true;
        FaMyAlert(msg(QStringLiteral("msg_pwerrata")));
        return esito;
    }
    testok = true;
    id_utente = accesso.utente->id_utente;
    nome = accesso.utente->nome;
    globals.ute_id_utente = id_utente;
    impostaUtenteCollegato(id_utente);
    esito.accettato = true;
    esito.azienda = azienda;

    // Maintenance asked for from the login form: only for the supervisor, after the password.
    if (chiestaManutenzione) {
        if (!supervisore())
            FaMyAlert(msg(QStringLiteral("msg_solosupervisore")));
        else
            esito.manutenzione = true;
    }
    return esito;
}

bool SequenzaAccesso::ricordaAzienda(int azienda)
{
    if (!apriLinkLocale(false))
        return false;
    scriviMisc1(*odblocale, QStringLiteral("tavrin"), azienda);
    return true;
}

bool SequenzaAccesso::connettidatabase()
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

bool SequenzaAccesso::ricrealocale()
{
    if (odblocale)
        odblocale->disconnettidatabase();
    return creaDatabaseLocale(localpath2);
}

void SequenzaAccesso::release()
{
    impostaUtenteCollegato(0);
    testok = false;
    id_utente = 0;
    nome.clear();
}

} // namespace tavrin
