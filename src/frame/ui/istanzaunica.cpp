/*
 * Lets one process at a time hold a folder, by pairing a lock file with a local socket server.
 * acquisisci() takes the lock first and opens the server only afterwards. A process that fails to
 * get the lock connects to the holder's server and sends a short request, which the holder turns
 * into the signal primoPiano. Both sides work out the server name from the folder through
 * nomeServer(), so they must be given the same folder.
 */
#include "frame/ui/istanzaunica.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace tavrin {

namespace {
const QByteArray RICHIESTA = QByteArrayLiteral("primopiano\n");
}

IstanzaUnica::IstanzaUnica(const QString &cartella, QObject *parent) : QObject(parent), cartella_(cartella) {}

IstanzaUnica::~IstanzaUnica()
{
    if (server_)
        server_->close();
}

// The hash turns a path of any length and characters into a short, valid name: "tavrin-" plus 16
// hex digits. Taking the absolute path first makes a relative spelling of the folder give the same
// name.
QString IstanzaUnica::nomeServer(const QString &cartella)
{
    const QByteArray impronta =
        QCryptographicHash::hash(QDir(cartella).absolutePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("tavrin-") + QString::fromLatin1(impronta);
}

bool IstanzaUnica::acquisisci()
{
    if (server_)
        return true;
    // The lock lies beside the folder, whose files the re-creation of the local database deletes.
    const QString cartella = QDir(cartella_).absolutePath();
    // The lock file cannot be created in a folder that does not exist, as on a first start.
    QDir().mkpath(QFileInfo(cartella).absolutePath());
    blocco_ = std::make_unique<QLockFile>(cartella + QStringLiteral(".lock"));
    blocco_->setStaleLockTime(0);  // a lock left by a process that died is taken over
    if (!blocco_->tryLock(0)) {
        blocco_.reset();
        chiediPrimoPiano();
        return false;
    }
    const QString nome = nomeServer(cartella_);
    // This must come after the lock is won: done earlier, it could take the name away from an
    // instance that is still running.
    QLocalServer::removeServer(nome);  // a server left by a process that died
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(nome)) {
        delete server_;
        server_ = nullptr;
        // Without a server the lock is given back, so that a later attempt can take it.
        blocco_->unlock();
        blocco_.reset();
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            auto leggi = [this, s] {
                if (s->readAll().contains(RICHIESTA.trimmed()))
                    emit primoPiano();
            };
            connect(s, &QLocalSocket::readyRead, this, leggi);
            // The request may have arrived before readyRead was connected; that signal is not
            // repeated for bytes already waiting, so they are read at once.
            if (s->bytesAvailable() > 0)
                leggi();
        }
    });
    return true;
}

void IstanzaUnica::chiediPrimoPiano()
{
    QLocalSocket s;
    s.connectToServer(nomeServer(cartella_));
    // Each wait is limited to two seconds, so a holder that does not respond cannot block the
    // second start for good.
    if (!s.waitForConnected(2000))
        return;
    s.write(RICHIESTA);
    s.waitForBytesWritten(2000);
    s.disconnectFromServer();
}

} // namespace tavrin
