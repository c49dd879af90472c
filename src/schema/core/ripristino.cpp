#include "schema/core/ripristino.h"
#include "schema/core/percorsiripristino.h"
#include "frame/core/messaggi.h"
#include "frame/core/sessione.h"
#include "frame/core/stringhe.h"
#include "schema/core/archiviozip.h"
#include "schema/core/nuovaazienda.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <algorithm>

namespace tavrin {

namespace {

// Unix file types held in the upper half of a zip entry's external attributes.
constexpr zip_uint32_t TIPO_FILE = 0170000;
constexpr zip_uint32_t TIPO_REGOLARE = 0100000;
constexpr zip_uint32_t TIPO_CARTELLA = 0040000;

struct Voce {
    zip_uint64_t indice = 0;
    QString nome;  // as the archive holds it
    QString relativo;  // the path under the folder, without a trailing "/"
    bool cartella = false;
    zip_uint64_t dimensione = 0;
};

QString conBarra(const QString &cartella)
{
    return cartella.endsWith(QLatin1Char('/')) ? cartella : cartella + QLatin1Char('/');
}

// True when `percorso` is `radice` or lies under it.
bool sotto(const QString &percorso, const QString &radice)
{
    return percorso == radice || percorso.startsWith(conBarra(radice));
}

// The canonical target of `relativo` under `radice` (a canonical path), through what already
// exists there: the deepest existing part canonicalised, followed by the parts that do not
// exist yet. Empty when a part of it is an existing link.
QString destinazioneCanonica(const QString &radice, const QString &relativo)
{
    QString corrente = radice;
    QString esistente = radice;
    QStringList mancanti;
    for (const QString &parte : relativo.split(QLatin1Char('/'))) {
        if (!mancanti.isEmpty()) {
            mancanti.append(parte);
            continue;
        }
        corrente = conBarra(corrente) + parte;
        const QFileInfo info(corrente);
        if (info.isSymLink())
            return QString();
        if (!info.exists()) {
            mancanti.append(parte);
            continue;
        }
        esistente = corrente;
    }
    const QString canonico = QFileInfo(esistente).canonicalFilePath();
    if (canonico.isEmpty())
        return QString();
    return mancanti.isEmpty() ? canonico : conBarra(canonico) + mancanti.join(QLatin1Char('/'));
}

// The places in use, canonical: folders and files that exist.
QStringList canoniche(const QStringList &percorsi)
{
    QStringList uscita;
    for (const QString &p : percorsi) {
        const QString c = p.isEmpty() ? QString() : QFileInfo(p).canonicalFilePath();
        if (!c.isEmpty() && !uscita.contains(c))
            uscita.append(c);
    }
    return uscita;
}

// True when writing `destinazione` (canonical) would touch a file in use: an existing file
// under a place in use, or the journal or write-ahead file of one (which the engine would
// read as part of the live database).
bool toccaInUso(const QString &destinazione, const QStringList &inUso)
{
    auto inUsoSotto = [&inUso](const QString &percorso) {
        return std::any_of(inUso.cbegin(), inUso.cend(), [&](const QString &r) { return sotto(percorso, r); });
    };
    const QFileInfo info(destinazione);
    if ((info.exists() || info.isSymLink()) && !info.isDir() && inUsoSotto(destinazione))
        return true;
    for (const char *suffisso : {"-journal", "-wal", "-shm"}) {
        const QLatin1String s(suffisso);
        if (!destinazione.endsWith(s))
            continue;
        const QString database = destinazione.chopped(s.size());
        if (QFileInfo(database).isFile() && inUsoSotto(database))
            return true;
    }
    return false;
}

bool carattereDiControllo(QChar c) { return c.category() == QChar::Other_Control; }

// An entry's name as a report shows it: every control character as "\xNN".
QString nomeLeggibile(const QString &nome)
{
    QString uscita;
    for (const QChar c : nome) {
        if (carattereDiControllo(c))
            uscita += QStringLiteral("\\x") + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            uscita += c;
    }
    return uscita;
}

// An entry that is never unpacked, the rest of the archive being: a name holding a control
// character (no file may be called so), or a database's journal or write-ahead file (a copy
// taken with its database holds all of it; beside a restored database the engine would play it
// back into it).
bool daSaltare(const QString &nome)
{
    if (std::any_of(nome.cbegin(), nome.cend(), carattereDiControllo))
        return true;
    if (nome.endsWith(QLatin1Char('/')))
        return false;
    const QString file = nome.section(QLatin1Char('/'), -1);
    for (const char *suffisso : {"-journal", "-wal", "-shm"})
        if (file.endsWith(QLatin1String(suffisso), Qt::CaseInsensitive))
            return true;
    return false;
}

// Reads the archive's list of entries and checks every one before anything is written; the
// entries not to be unpacked go to `saltate`, named as a report shows them.
bool leggiVoci(const ArchivioZip &zip, const QString &radice, const QStringList &inUso, QList<Voce> &voci,
               QStringList &saltate, ErroreArchivio &errore)
{
    const zip_int64_t quante = zip_get_num_entries(zip.zip(), 0);
    if (quante < 0)
        return impostaErroreArchivio(
            errore, ERRZIP_APERTURA, QStringLiteral("Archivio illeggibile"), zip.testoErrore());
    QSet<QString> visti;
    for (zip_uint64_t i = 0; i < zip_uint64_t(quante); ++i) {
        const char *grezzo = zip_get_name(zip.zip(), i, 0);
        if (!grezzo)
            return impostaErroreArchivio(
                errore, ERRZIP_APERTURA, QStringLiteral("Archivio illeggibile"), zip.testoErrore());
        Voce voce;
        voce.indice = i;
        voce.nome = QString::fromUtf8(grezzo);
        if (daSaltare(voce.nome)) {
            saltate.append(nomeLeggibile(voce.nome));
            continue;
        }
        const QString rifiutata = QStringLiteral("Elemento dell'archivio non ammesso: ") + voce.nome;
        if (!Ripristino::nomeAmmesso(voce.nome))
            return impostaErroreArchivio(errore, ERRZIP_VOCE, rifiutata);
        voce.cartella = voce.nome.endsWith(QLatin1Char('/'));
        voce.relativo = voce.cartella ? voce.nome.chopped(1) : voce.nome;

        zip_uint8_t sistema = 0;
        zip_uint32_t attributi = 0;
        if (zip_file_get_external_attributes(zip.zip(), i, 0, &sistema, &attributi) != 0)
            return impostaErroreArchivio(
                errore, ERRZIP_APERTURA, QStringLiteral("Archivio illeggibile"), zip.testoErrore());
        if (sistema == ZIP_OPSYS_UNIX) {
            const zip_uint32_t tipo = (attributi >> 16) & TIPO_FILE;
            const zip_uint32_t atteso = voce.cartella ? TIPO_CARTELLA : TIPO_REGOLARE;
            if (tipo != 0 && tipo != atteso)
                return impostaErroreArchivio(errore, ERRZIP_VOCE, rifiutata);
        }
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip.zip(), i, 0, &st) != 0)
            return impostaErroreArchivio(
                errore, ERRZIP_APERTURA, QStringLiteral("Archivio illeggibile"), zip.testoErrore());
        voce.dimensione = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;

        const QString destinazione = destinazioneCanonica(radice, voce.relativo);
        if (visti.contains(voce.relativo) || destinazione.isEmpty() || !sotto(destinazione, radice))
            return impostaErroreArchivio(errore, ERRZIP_VOCE, rifiutata);
        if (!voce.cartella && toccaInUso(destinazione, inUso))
            return impostaErroreArchivio(errore, ERRZIP_INUSO,
                                         QStringLiteral("Il ripristino scriverebbe sul file in uso ") +
                                             QDir::toNativeSeparators(destinazione));
        visti.insert(voce.relativo);
        voci.append(voce);
    }
    return true;
}

// Writes every entry into the work folder, read whole and checked.
bool scriviVoci(const ArchivioZip &zip, const QList<Voce> &voci, const QDir &nuovi, ErroreArchivio &errore)
{
    zip_uint64_t totale = 0;
    for (const Voce &voce : voci)
        totale += voce.dimensione;
    AvanzamentoAttesa avanzamento(QStringLiteral("Ripristino in corso: "));
    avanzamento.mostra(0.0);
    zip_uint64_t scritti = 0;
    for (const Voce &voce : voci) {
        const QString non = QStringLiteral("Estrazione non riuscita: ") + voce.nome;
        const QString destinazione = nuovi.filePath(voce.relativo);
        if (voce.cartella) {
            if (!QDir().mkpath(destinazione))
                return impostaErroreArchivio(errore, ERRZIP_ESTRAZIONE, non);
            continue;
        }
        if (!QDir().mkpath(QFileInfo(destinazione).path()))
            return impostaErroreArchivio(errore, ERRZIP_ESTRAZIONE, non);
        QFile uscita(destinazione);
        // What a backup holds (databases with password hashes) is for its owner only.
        if (!uscita.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return impostaErroreArchivio(errore, ERRZIP_ESTRAZIONE, non, uscita.errorString());
        QString motivo;
        zip_uint64_t diQuesta = 0;
        const bool letta = zip.leggiVoce(
            voce.indice,
            [&](const char *dati, qint64 n) {
                // An entry that expands beyond what it declares is not trusted further.
                diQuesta += zip_uint64_t(n);
                if (diQuesta > voce.dimensione)
                    return false;
                scritti += zip_uint64_t(n);
                avanzamento.mostra(totale ? double(scritti) / double(totale) : 1.0);
                return uscita.write(dati, n) == n;
            },
            motivo);
        if (!letta)
            return impostaErroreArchivio(errore, ERRZIP_ESTRAZIONE, non, motivo);
        if (!uscita.flush() || uscita.error() != QFileDevice::NoError)
            return impostaErroreArchivio(errore, ERRZIP_ESTRAZIONE, non, uscita.errorString());
        uscita.close();
    }
    return true;
}

// Moves the extracted entries into the folder. Every step is recorded so that a failure puts
// the folder back as it was: replaced files come back, created folders go.
class Collocazione {
public:
    Collocazione(const QString &radice, const QDir &nuovi, const QDir &vecchi)
        : radice_(radice)
        , nuovi_(nuovi)
        , vecchi_(vecchi)
    {
    }

    bool colloca(const QList<Voce> &voci, ErroreArchivio &errore)
    {
        QStringList cartelle;
        for (const Voce &voce : voci) {
            const QStringList parti = voce.relativo.split(QLatin1Char('/'));
            const qsizetype livelli = voce.cartella ? parti.size() : parti.size() - 1;
            for (qsizetype n = 1; n <= livelli; ++n)
                cartelle.append(parti.mid(0, n).join(QLatin1Char('/')));
        }
        std::sort(cartelle.begin(), cartelle.end());  // a folder sorts before what it holds
        cartelle.erase(std::unique(cartelle.begin(), cartelle.end()), cartelle.end());
        for (const QString &relativa : cartelle) {
            const QString cartella = conBarra(radice_) + relativa;
            const QFileInfo info(cartella);
            if (info.isDir() && !info.isSymLink())
                continue;
            if (info.exists() || info.isSymLink() || !QDir().mkdir(cartella))
                return fallita(errore, relativa);
            create_.append(cartella);
        }
        for (const Voce &voce : voci) {
            if (voce.cartella)
                continue;
            const QString destinazione = conBarra(radice_) + voce.relativo;
            const QFileInfo info(destinazione);
            QString vecchio;
            if (info.exists() || info.isSymLink()) {
                if (info.isDir() || info.isSymLink())
                    return fallita(errore, voce.relativo);
                vecchio = vecchi_.filePath(voce.relativo);
                if (!QDir().mkpath(QFileInfo(vecchio).path()) || !QDir().rename(destinazione, vecchio))
                    return fallita(errore, voce.relativo);
            }
            if (!QDir().rename(nuovi_.filePath(voce.relativo), destinazione)) {
                if (!vecchio.isEmpty())
                    QDir().rename(vecchio, destinazione);
                return fallita(errore, voce.relativo);
            }
            spostati_.append({destinazione, vecchio});
        }
        return true;
    }

private:
    struct Spostato {
        QString destinazione;
        QString vecchio;  // where the replaced file waits; empty when none was replaced
    };

    bool fallita(ErroreArchivio &errore, const QString &relativo)
    {
        for (auto it = spostati_.crbegin(); it != spostati_.crend(); ++it) {
            QFile::remove(it->destinazione);
            if (!it->vecchio.isEmpty())
                QDir().rename(it->vecchio, it->destinazione);
        }
        for (auto it = create_.crbegin(); it != create_.crend(); ++it)
            QDir().rmdir(*it);
        return impostaErroreArchivio(
            errore, ERRZIP_COLLOCAZIONE, QStringLiteral("Impossibile collocare nella cartella ") + relativo);
    }

    QString radice_;
    QDir nuovi_;
    QDir vecchi_;
    QStringList create_;
    QList<Spostato> spostati_;
};

// Before the unpacked entries replace anything: every company database of the archive that
// would replace a company database of the folder must name the same firm, or the user must
// confirm the replacement by a question that names both. Over a company of the folder, a firm
// that cannot be read, in the archive or in the folder, refuses the restore. False with the
// error (ERRZIP_ANNULLATO when the user said no).
bool stesseAziendeOConfermate(const QList<Voce> &voci, const QString &radice, const QDir &nuovi, ErroreArchivio &errore)
{
    const QString illeggibile = QStringLiteral("Impossibile leggere quale azienda contiene il file ");
    for (const Voce &voce : voci) {
        if (voce.cartella || voce.relativo.section(QLatin1Char('/'), -1) != FILE_AZIENDA)
            continue;
        const QString presente = QDir(radice).filePath(voce.relativo);
        const IdentitaAzienda qui = leggiIdentitaAzienda(presente, QDir(radice));
        if (qui.stato == IdentitaAzienda::Nessuna)
            continue;
        if (qui.stato == IdentitaAzienda::Illeggibile)
            return impostaErroreArchivio(errore, ERRZIP_ESTRAZIONE, illeggibile + QDir::toNativeSeparators(presente));
        const IdentitaAzienda copia = leggiIdentitaAzienda(nuovi.filePath(voce.relativo), nuovi);
        if (copia.stato != IdentitaAzienda::Letta)
            return impostaErroreArchivio(errore, ERRZIP_ESTRAZIONE,
                                         illeggibile + voce.relativo + QStringLiteral(" della copia"));
        if (copia.stessa(qui))
            continue;
        const QString domanda = QStringLiteral("La copia contiene l'azienda \"%1\", ma la cartella %2 contiene "
                                               "l'azienda \"%3\".\nRipristinare comunque la copia al posto di \"%3\"?")
                                    .arg(copia.descrizione(), QDir::toNativeSeparators(QFileInfo(presente).path()),
                                         qui.descrizione());
        if (FaMyAlert(domanda, 1, QStringLiteral("N")) != QLatin1String("S"))
            return impostaErroreArchivio(errore, ERRZIP_ANNULLATO, QStringLiteral("Ripristino annullato"));
    }
    return true;
}

bool stessaCartella(const QString &a, const QString &b)
{
    const QString pulitaA = QDir::cleanPath(QFileInfo(a).absoluteFilePath());
    const QString pulitaB = QDir::cleanPath(QFileInfo(b).absoluteFilePath());
    if (pulitaA.compare(pulitaB, Qt::CaseInsensitive) == 0)
        return true;
    const QString canonicaA = QFileInfo(a).canonicalFilePath();
    return !canonicaA.isEmpty() && canonicaA == QFileInfo(b).canonicalFilePath();
}

}  // namespace

QString RisultatoRipristino::resoconto() const
{
    QString testo = QStringLiteral("Ripristino eseguito: l'archivio\n") + QDir::toNativeSeparators(archivio) +
                    QStringLiteral("\nè stato decompresso nella cartella\n") + QDir::toNativeSeparators(cartella);
    if (!saltate.isEmpty())
        testo += QStringLiteral("\n\nNon sono stati ripristinati (nomi con caratteri di controllo, file di giornale "
                                "dei database):\n") +
                 saltate.join(QLatin1Char('\n'));
    return testo;
}

std::function<qint64(const QString &)> &Ripristino::spazioLibero()
{
    static std::function<qint64(const QString &)> libero = [](const QString &cartella) {
        const QStorageInfo disco(cartella);
        return disco.isValid() ? disco.bytesAvailable() : qint64(-1);
    };
    return libero;
}

bool Ripristino::nomeAmmesso(const QString &nome)
{
    static const QRegularExpression unita(QStringLiteral("^[A-Za-z]:"));
    if (nome.isEmpty() || nome.startsWith(QLatin1Char('/')) || nome.contains(QLatin1Char('\\'))
        || unita.match(nome).hasMatch())
        return false;
    const QString percorso = nome.endsWith(QLatin1Char('/')) ? nome.chopped(1) : nome;
    for (const QString &parte : percorso.split(QLatin1Char('/'))) {
        if (parte.isEmpty() || parte == QLatin1String(".") || parte == QLatin1String(".."))
            return false;
        if (std::any_of(parte.cbegin(), parte.cend(), carattereDiControllo))
            return false;
    }
    return true;
}

bool Ripristino::estrai(const QString &archivio, const QString &cartella, ErroreArchivio &errore,
                        const QStringList &inUso, QStringList *saltate)
{
    QStringList nonScritte;
    const QFileInfo infoCartella(cartella);
    const QString radice = infoCartella.canonicalFilePath();
    if (radice.isEmpty() || !infoCartella.isDir())
        return impostaErroreArchivio(errore, ERRZIP_CARTELLA, QStringLiteral("La cartella non esiste: ") + cartella);
    ArchivioZip zip;
    if (!zip.apri(archivio, ZIP_RDONLY | ZIP_CHECKCONS))
        return impostaErroreArchivio(
            errore, ERRZIP_APERTURA, QStringLiteral("Archivio illeggibile: ") + archivio, zip.testoErrore());
    QList<Voce> voci;
    if (!leggiVoci(zip, radice, canoniche(inUso), voci, nonScritte, errore))
        return false;
    if (saltate)
        *saltate = nonScritte;
    // The expanded entries must fit on the folder's disk, where they are written before they
    // are moved into place.
    zip_uint64_t totale = 0;
    for (const Voce &voce : voci)
        totale += voce.dimensione;
    const qint64 libero = spazioLibero()(radice);
    if (libero < 0 || totale > zip_uint64_t(libero))
        return impostaErroreArchivio(errore, ERRZIP_SPAZIO,
                                     QStringLiteral("Spazio insufficiente in %1: l'archivio espanso occupa %2 byte, "
                                                    "ne restano liberi %3")
                                         .arg(QDir::toNativeSeparators(radice))
                                         .arg(totale)
                                         .arg(libero < 0 ? 0 : libero));

    // The work folder lies inside the chosen folder, so every move is a rename on one disk;
    // it goes on every way out, with the replaced files once the restore has succeeded.
    QTemporaryDir lavoro(conBarra(radice) + QStringLiteral(".ripristino-XXXXXX"));
    if (!lavoro.isValid())
        return impostaErroreArchivio(errore, ERRZIP_LAVORO,
            QStringLiteral("Impossibile creare la cartella di lavoro in ") + radice, lavoro.errorString());
    const QDir nuovi(lavoro.filePath(QStringLiteral("nuovi")));
    const QDir vecchi(lavoro.filePath(QStringLiteral("vecchi")));
    if (!QDir().mkpath(nuovi.path()) || !QDir().mkpath(vecchi.path()))
        return impostaErroreArchivio(
            errore, ERRZIP_LAVORO, QStringLiteral("Impossibile creare la cartella di lavoro in ") + radice);
    if (!scriviVoci(zip, voci, nuovi, errore) || !stesseAziendeOConfermate(voci, radice, nuovi, errore))
        return false;
    Collocazione collocazione(radice, nuovi, vecchi);
    return collocazione.colloca(voci, errore);
}

RisultatoRipristino Ripristino::esegui(const QString &pathbase, const QStringList &altriInUso)
{
    RisultatoRipristino risultato;
    if (!richiediSupervisore())
        return risultato;
    FaMyAlert(msg(QStringLiteral("msg_restoreistruz")), 3);
    const QString archivio = ambiente_.scegliArchivio(QStringLiteral("Backup:"));
    if (archivio.isEmpty() || !QFileInfo(archivio).isFile())
        return risultato;
    const QString cartella = ambiente_.scegliCartella();
    if (cartella.isEmpty())
        return risultato;
    if (stessaCartella(cartella, pathbase)) {
        FaMyAlert(msg(QStringLiteral("msg_norestoresuarchivi")), 0);
        return risultato;
    }
    ErroreArchivio errore;
    bool ok = estrai(archivio, cartella, errore, QStringList{pathbase} + altriInUso, &risultato.saltate);
    // The restored companies' stored paths name the files of their new folder.
    QString motivo;
    if (ok && !ripuntaPercorsiRipristinati(cartella, motivo)) {
        ok = false;
        errore = {ERRZIP_ESTRAZIONE, QStringLiteral("Impossibile aggiornare i percorsi dell'archivio ripristinato: ") + motivo};
    }
    WaitEnd();
    if (!ok && errore.codice == ERRZIP_ANNULLATO)
        return risultato;
    if (!ok && errore.codice == ERRZIP_INUSO) {
        FaMyAlert(msg(QStringLiteral("msg_norestoresuarchivi")) + QLatin1Char('\n') + errore.descrizione, 0);
        return risultato;
    }
    risultato.archivio = archivio;
    risultato.cartella = cartella;
    if (ok) {
        risultato.esito = EsitoOperazione::Riuscito;
    } else {
        risultato.saltate.clear();
        mostraErroreArchivio(errore);
        risultato.esito = EsitoOperazione::Fallito;
    }
    return risultato;
}

}  // namespace tavrin
