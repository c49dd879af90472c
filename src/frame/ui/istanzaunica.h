#pragma once
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

namespace tavrin {

// One running program per user and computer: a lock file beside the user's local folder, and a
// local server through which a second start asks the running program to bring its window to
// the front before it ends.
class IstanzaUnica : public QObject {
    Q_OBJECT
public:
    explicit IstanzaUnica(const QString &cartella, QObject *parent = nullptr);
    ~IstanzaUnica() override;

    // True when this is the only instance (the lock is held and the server listens). False when
    // another instance runs: it has been asked to come to the front.
    bool acquisisci();
    bool attiva() const { return server_ != nullptr; }

    // The name of the local server of the folder.
    static QString nomeServer(const QString &cartella);

signals:
    // Another start asked this instance to bring its window to the front.
    void primoPiano();

private:
    void chiediPrimoPiano();

    QString cartella_;
    std::unique_ptr<QLockFile> blocco_;
    QLocalServer *server_ = nullptr;
};

} // namespace tavrin
