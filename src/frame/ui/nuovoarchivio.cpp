/*
 * Asks for the data of a new company, creates its archive in a folder or on a PostgreSQL server,
 * and remembers what was made so that it can be undone. crea() runs controlla() first and then
 * creaInCartella() or creaSulServer(), depending on the choice in Dove. Both fill an
 * ArchivioCreato by comparing the folder before and after the creation; a refused creation is
 * cleaned up at once through its elimina(), a successful one is kept in creato_ for the caller.
 * The creation itself is done by functions taken from servizi(), which may be unset and then count
 * as a failure.
 */
#include "frame/ui/nuovoarchivio.h"
#include "frame/core/connessioneserver.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/password.h"
#include "frame/core/servizi.h"
#include "frame/core/stringhe.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSet>

namespace tavrin {

namespace {

// The folders that making `cartella` creates, the deepest first.
QStringList cartelleMancanti(const QString &cartella)
{
    QStringList mancanti;
    // cartella() ends its result with a slash, and the parent of "/a/b/" is "/a/b", so without
    // cleaning the same folder would be listed twice.
    QString c = QDir::cleanPath(cartella);
    // Climbs until a folder exists: if only /a is there, "/a/b/c" gives "/a/b/c", then "/a/b".
    // This order lets elimina() empty the inner folder before it removes the outer one.
    while (!QFileInfo::exists(c)) {
        mancanti.append(c);
        const QString su = QFileInfo(c).absolutePath();
        // A root is its own parent; the break ends the climb when not even the root exists, such
        // as a drive that is not there.
        if (su == c)
            break;
        c = su;
    }
    return mancanti;
}

QSet<QString> fileIn(const QString &cartella)
{
    // Hidden and system files are included, so a file that was already there is not taken for a
    // new one. A folder that does not exist gives an empty set.
    const QStringList nomi =
        QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    return QSet<QString>(nomi.cbegin(), nomi.cend());
}

// The folder made ready before a creation, and what appeared in it afterwards.
bool preparaCartella(const QString &dove, ArchivioCreato &creato, QSet<QString> &prima)
{
    creato.cartella = dove;
    // The missing folders and the existing files must be noted before mkpath(), after which new
    // and old could no longer be told apart.
    creato.cartelleNuove = cartelleMancanti(dove);
    prima = fileIn(dove);
    if (QDir().mkpath(dove))
        return true;
    // Sets the error that the callers read through ultimoErrore() for their message.
    impostaErrore(ERR_ACCESSONEGATO, QStringLiteral("Impossibile creare la cartella"), QDir::toNativeSeparators(dove));
    return false;
}

// Lists the files that are in the folder now and were not in prima: with a.db there before and
// a.db and b.db after, fileNuovi is b.db. A file that existed and was merely changed is not
// listed, so undoing does not delete it.
void registraNuovi(const QSet<QString> &prima, ArchivioCreato &creato)
{
    creato.fileNuovi.clear();
    for (const QString &f : fileIn(creato.cartella))
        if (!prima.contains(f))
            creato.fileNuovi.append(f);
    // The order of a QSet is not defined; sorting makes the list the same each time.
    creato.fileNuovi.sort();
}

} // namespace

// Undoes a creation and goes on after a failure, so as much as possible is removed; the result is
// true only if nothing was left behind. Files go before folders, since a folder must be empty to
// be removed.
bool ArchivioCreato::elimina() const
{
    bool tutto = true;
    // Set only for a company that the creation made. One that was already on the server is
    // therefore not touched.
    if (creatoSulServer) {
        const auto &elimina = servizi().eliminaAziendaServerNuova;
        tutto = elimina && elimina(servizio);
    }
    // An empty path would make QDir stand for the current working directory, and the names would
    // then be looked up and deleted there.
    if (!cartella.isEmpty()) {
        const QDir d(cartella);
        // A file that has disappeared in the meantime is not a failure.
        for (const QString &f : fileNuovi)
            if (QFileInfo::exists(d.filePath(f)) && !QFile::remove(d.filePath(f)))
                tutto = false;
    }
    // rmdir() removes empty folders only, so a folder into which something else was put afterwards
    // survives and the result becomes false.
    for (const QString &c : cartelleNuove)
        if (QFileInfo(c).isDir() && !QDir().rmdir(c))
            tutto = false;
    return tutto;
}

NUOVOARCHIVIO::NUOVOARCHIVIO(QWidget *parent)
    : form_generica(true, parent), Nome(new textedit_base), Dove(new optgroup_base), EtichettaCartella(new label_base),
      Cartella(new textedit_base), EtichettaServizio(new label_base), Servizio(new textedit_base),
      Qualecont(new QComboBox), Login(new textedit_base), Password1(new textedit_base), Password2(new textedit_base),
      Cerca(new butt_base(QStringLiteral("&Cerca..."))), Crea(new butt_base(QStringLiteral("Crea"))),
      Annulla(new butt_base(QStringLiteral("Annulla")))
{
    setObjectName(QStringLiteral("NUOVOARCHIVIO"));
    setWindowTitle(QStringLiteral("Nuovo Archivio"));
    Nome->setObjectName(QStringLiteral("Nome"));
    Nome->setMaxLength(100);
    Dove->setObjectName(QStringLiteral("Dove"));
    Dove->opzione(1)->setText(QStringLiteral("In una cartella di questo computer o della rete"));
    Dove->opzione(2)->setText(QStringLiteral("Su un server PostgreSQL (servizio di libpq)"));
    Dove->impostavalore(1);
    EtichettaCartella->setObjectName(QStringLiteral("EtichettaCartella"));
    Cartella->setObjectName(QStringLiteral("Cartella"));
    EtichettaServizio->setObjectName(QStringLiteral("EtichettaServizio"));
    EtichettaServizio->setText(QStringLiteral("Servizio"));
    Servizio->setObjectName(QStringLiteral("Servizio"));
    Servizio->setMaxLength(63);
    Servizio->setPlaceholderText(QStringLiteral("nome della sezione in pg_service.conf"));
    Qualecont->setObjectName(QStringLiteral("Qualecont"));
    const char *tipi[] = {"0 - collegata, cassa e competenza", "1 - collegata, competenza",
                          "2 - autonoma, cassa e competenza", "3 - autonoma, competenza",
                          "4 - autonoma, cassa e competenza", "5 - autonoma, competenza",
                          "6 - autonoma, competenza", "7 - autonoma, competenza",
                          "8 - autonoma, competenza", "9 - collegata, dati propri"};
    // The type is stored as item data and read back with currentData(). The count of 10 must match
    // the table above, and each caption must keep the number it begins with as its position.
    for (int i = 0; i < 10; ++i)
        Qualecont->addItem(QString::fromUtf8(tipi[i]), i);
    Qualecont->setCurrentIndex(2);
    Login->setObjectName(QStringLiteral("Login"));
    Login->setMaxLength(10);
    Login->setText(QStringLiteral("admin"));
    for (textedit_base *p : {Password1, Password2}) {
        p->setEchoMode(QLineEdit::Password);
        p->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
        p->setMaxLength(LUNGHEZZA_MAX_PASSWORD);
    }
    Password1->setObjectName(QStringLiteral("Password1"));
    Password2->setObjectName(QStringLiteral("Password2"));
    Cerca->setObjectName(QStringLiteral("Cerca"));
    Crea->setObjectName(QStringLiteral("Crea"));
    Annulla->setObjectName(QStringLiteral("Annulla"));

    auto etichetta = [](const char *testo) {
        auto *l = new label_base;
        l->setText(QString::fromUtf8(testo));
        return l;
    };
    auto *g = new QGridLayout(this);
    g->addWidget(etichetta("Partita IVA"), 0, 0);
    g->addWidget(Nome, 0, 1, 1, 2);
    g->addWidget(etichetta("Archivio"), 1, 0, Qt::AlignTop);
    g->addWidget(Dove, 1, 1, 1, 2);
    g->addWidget(EtichettaServizio, 2, 0);
    g->addWidget(Servizio, 2, 1, 1, 2);
    g->addWidget(EtichettaCartella, 3, 0);
    g->addWidget(Cartella, 3, 1);
    g->addWidget(Cerca, 3, 2);
    g->addWidget(etichetta("Tipo di contabilità"), 4, 0);
    g->addWidget(Qualecont, 4, 1, 1, 2);
    g->addWidget(etichetta("Supervisore"), 5, 0);
    g->addWidget(Login, 5, 1, 1, 2);
    g->addWidget(etichetta("Parola chiave"), 6, 0);
    g->addWidget(Password1, 6, 1, 1, 2);
    g->addWidget(etichetta("Ripeti la parola chiave"), 7, 0);
    g->addWidget(Password2, 7, 1, 1, 2);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Crea);
    pulsanti->addWidget(Annulla);
    g->addLayout(pulsanti, 8, 0, 1, 3);
    g->setColumnStretch(1, 1);
    resize(560, sizeHint().height());

    connect(Cerca, &QPushButton::clicked, this, &NUOVOARCHIVIO::cerca);
    connect(Crea, &QPushButton::clicked, this, &NUOVOARCHIVIO::crea);
    connect(Annulla, &QPushButton::clicked, this, [this] {
        risposta_ = false;
        chiudisubito();
    });
    for (int n : {1, 2})
        connect(Dove->opzione(n), &QRadioButton::toggled, this, [this](bool acceso) {
            // Changing the choice toggles two buttons, one off and one on; reacting to the one
            // switched on updates the fields once.
            if (acceso)
                aggiornaDove();
        });
    // The initial choice was set before the connections existed, so the fields are brought into
    // line here.
    aggiornaDove();
    // Stays false until crea() succeeds, so leaving the dialog in another way reports that nothing
    // was made.
    risposta_ = false;
}

// Enables the service field for a server and rewords the folder label. The folder field stays
// enabled because a server company may also have local files.
void NUOVOARCHIVIO::aggiornaDove()
{
    const bool server = Dove->valore() == 2;
    EtichettaServizio->setEnabled(server);
    Servizio->setEnabled(server);
    EtichettaCartella->setText(server ? QStringLiteral("Cartella dei file locali (facoltativa)")
                                      : QStringLiteral("Cartella dell'archivio"));
    Password1->setPlaceholderText(server ? QStringLiteral("solo per un database vuoto") : QString());
}

QString NUOVOARCHIVIO::nome() const { return Nome->text().trimmed(); }

QString NUOVOARCHIVIO::cartella() const
{
    const QString c = Cartella->text().trimmed();
    // Returned as it is, since adding the slash to an empty path would turn it into the root
    // folder.
    if (c.isEmpty())
        return c;
    // Gives one form whatever was typed: "/x//y" and "/x/y/" both become "/x/y/".
    return QDir::cleanPath(c) + QLatin1Char('/');
}

// Blank when the folder choice is active, even if text is left in the disabled field, so callers
// can tell the two kinds of company by it.
QString NUOVOARCHIVIO::servizio() const { return Dove->valore() == 2 ? Servizio->text().trimmed() : QString(); }

void NUOVOARCHIVIO::cerca()
{
    const QString c = QFileDialog::getExistingDirectory(this, QStringLiteral("Cartella dell'archivio"), Cartella->text());
    // Cancelling the folder dialog gives an empty string, which must not wipe out a path already
    // typed.
    if (!c.isEmpty())
        Cartella->setText(c);
}

// Checks the fields in order and reports the first problem. It creates nothing, and dove is
// meaningful only when the result is true.
bool NUOVOARCHIVIO::controlla(QString &dove)
{
    const bool server = Dove->valore() == 2;
    if (nome().isEmpty()) {
        FaMyAlert(QStringLiteral("Indicare il nome dell'azienda."));
        Nome->setFocus();
        return false;
    }
    if (server && !nomeServizioValido(servizio())) {
        FaMyAlert(servizio().isEmpty() ? QStringLiteral("Indicare il servizio di libpq che porta al database "
                                                        "dell'azienda (una sezione di pg_service.conf).")
                                       : QStringLiteral("Nome di servizio non valido: \"%1\" (lettere, cifre, \"_\", "
                                                        "\".\" e \"-\").")
                                             .arg(servizio()));
        Servizio->setFocus();
        return false;
    }
    const QString testo = Cartella->text().trimmed();
    if (testo.isEmpty() && !server) {
        FaMyAlert(QStringLiteral("Indicare la cartella dell'archivio dell'azienda."));
        Cartella->setFocus();
        return false;
    }
    // A relative folder would depend on where the program happens to be started.
    if (!testo.isEmpty() && !QDir::isAbsolutePath(testo)) {
        FaMyAlert(QStringLiteral("Indicare la cartella con il suo percorso completo, per esempio "
                                 "/home/studio/archivi/azienda: \"%1\" è un percorso relativo.")
                      .arg(testo));
        Cartella->setFocus();
        return false;
    }
    dove = cartella();
    // Trimmed here and again where it is hashed; the two must agree, or the stored password would
    // differ from the one checked.
    const QString pw = Password1->text().trimmed();
    // On a server the supervisor is needed only for an empty database: a company found there
    // keeps its own users.
    if (server && pw.isEmpty() && Password2->text().trimmed().isEmpty())
        return true;
    // Reached for a server too when at least one password field is filled: a blank first field
    // with "abc" in the second is reported as an empty password.
    if (pw.isEmpty() || Login->text().trimmed().isEmpty()) {
        FaMyAlert(msg(QStringLiteral("msg_pwvuota")));
        return false;
    }
    if (pw != Password2->text().trimmed()) {
        FaMyAlert(msg(QStringLiteral("msg_pwdiverse")));
        return false;
    }
    if (!passwordAccettabile(pw)) {
        FaMyAlert(msg(QStringLiteral("msg_pwcorta")));
        return false;
    }
    return true;
}

// Creates the company in a folder. On failure the new files and folders are removed and creato_
// keeps its former value.
bool NUOVOARCHIVIO::creaInCartella(const QString &dove)
{
    ArchivioCreato creato;
    QSet<QString> prima;
    const auto &creazione = servizi().creaNuovaAzienda;
    // The order of the tests matters: without a creation function the folder is not touched, and
    // without a ready folder the creation is not started.
    const bool ok = creazione && preparaCartella(dove, creato, prima)
                    && creazione(dove, Qualecont->currentData().toInt(), Login->text().trimmed(),
                                 hashPassword(Password1->text().trimmed()));
    // Runs after a failure as well, because a creation that stopped halfway may have left files
    // that elimina() has to remove.
    registraNuovi(prima, creato);
    if (!ok) {
        // Read before the cleanup, so that the message describes why the creation failed.
        const ErroreMotore errore = ultimoErrore();
        creato.elimina();
        FaMyAlert(msg(QStringLiteral("msg_nuovaaziendafallita")) + QStringLiteral("\n") + descrizioneErrore(errore));
        return false;
    }
    creato_ = creato;
    return true;
}

// Handles three outcomes: refused, created now, or an existing company opened. The last two both
// succeed and differ in whether a later undo may remove the company from the server.
bool NUOVOARCHIVIO::creaSulServer(const QString &dove)
{
    ArchivioCreato creato;
    creato.servizio = servizio();
    QSet<QString> prima;
    // The folder is optional here; when it is blank, cartella stays empty and no local files are
    // tracked.
    if (!dove.isEmpty() && !preparaCartella(dove, creato, prima)) {
        FaMyAlert(msg(QStringLiteral("msg_nuovaaziendafallita")) + QStringLiteral("\n") + descrizioneErrore(ultimoErrore()));
        return false;
    }
    const auto &creazione = servizi().creaAziendaServer;
    const QString pw = Password1->text().trimmed();
    const RisultatoArchivioServer esito =
        creazione ? creazione(creato.servizio, Qualecont->currentData().toInt(), Login->text().trimmed(),
                              pw.isEmpty() ? QString() : hashPassword(pw))
                  : RisultatoArchivioServer{EsitoArchivioServer::Rifiutato, msg(QStringLiteral("msg_nuovaaziendafallita"))};
    // With no folder the comparison would read the current directory and list its files as new.
    if (!dove.isEmpty())
        registraNuovi(prima, creato);
    if (esito.esito == EsitoArchivioServer::Rifiutato) {
        // creatoSulServer is still false at this point, so just the local files and folders are
        // undone.
        creato.elimina();
        if (!esito.messaggio.isEmpty())
            FaMyAlert(esito.messaggio);
        return false;
    }
    // Must be set before the copy into creato_, because elimina() relies on it to know whether the
    // company on the server is this dialog's own.
    creato.creatoSulServer = esito.esito == EsitoArchivioServer::Creato;
    if (creato.creatoSulServer)
        FaMyAlert(QStringLiteral("L'azienda è stata creata sul %1 senza piano dei conti, codici IVA e causali.\n"
                                 "Passo successivo: in \"Partite Iva Gestite\" sceglierla nell'elenco e premere "
                                 "\"Dati Generali\" per prenderli da un'altra azienda (anche dall'azienda dimostrativa).")
                      .arg(descrizioneServizio(creato.servizio)),
                  3);
    if (esito.esito == EsitoArchivioServer::Aperto)
        FaMyAlert(QStringLiteral("Il %1 contiene già l'archivio di un'azienda: viene aggiunto all'elenco così "
                                 "com'è, con i suoi utenti.")
                      .arg(descrizioneServizio(creato.servizio)),
                  3);
    creato_ = creato;
    return true;
}

void NUOVOARCHIVIO::crea()
{
    QString dove;
    if (!controlla(dove))
        return;
    // A failure has already been reported by the function called; the dialog stays open with its
    // fields filled for another try.
    if (!(Dove->valore() == 2 ? creaSulServer(dove) : creaInCartella(dove)))
        return;
    // Set before closing, so the dialog ends with the answer that tells the caller to add the
    // company.
    risposta_ = true;
    chiudisubito();
}

} // namespace tavrin
