#include "frame/core/marcamanutenzione.h"

#include <QFileInfo>
#include <QLockFile>
#include <QSet>

namespace tavrin {

namespace {

// The marks this process holds, by the mark's absolute path.
QSet<QString> &marcheProprie()
{
    static QSet<QString> marche;
    return marche;
}

QString chiave(const QString &fileDatabase) { return QFileInfo(MarcaManutenzione::fileMarca(fileDatabase)).absoluteFilePath(); }

} // namespace

MarcaManutenzione::MarcaManutenzione() = default;

MarcaManutenzione::~MarcaManutenzione() { rilascia(); }

QString MarcaManutenzione::fileMarca(const QString &fileDatabase) { return fileDatabase + QStringLiteral(".manutenzione"); }

bool MarcaManutenzione::prendi(const QString &fileDatabase)
{
    rilascia();
    auto blocco = std::make_unique<QLockFile>(fileMarca(fileDatabase));
    blocco->setStaleLockTime(0);  // only a mark whose process has ended is stale
    if (!blocco->tryLock(0))
        return false;
    file_ = chiave(fileDatabase);
    marcheProprie().insert(file_);
    blocco_ = std::move(blocco);
    return true;
}

void MarcaManutenzione::rilascia()
{
    if (!blocco_)
        return;
    marcheProprie().remove(file_);
    blocco_->unlock();
    blocco_.reset();
    file_.clear();
}

bool MarcaManutenzione::presa() const { return blocco_ != nullptr; }

bool manutenzioneAltrui(const QString &fileDatabase)
{
    const QString marca = MarcaManutenzione::fileMarca(fileDatabase);
    if (!QFileInfo::exists(marca) || marcheProprie().contains(chiave(fileDatabase)))
        return false;
    QLockFile prova(marca);
    prova.setStaleLockTime(0);
    if (prova.tryLock(0)) {
        prova.unlock();  // a mark left behind by a process that ended: removed
        return false;
    }
    return prova.error() == QLockFile::LockFailedError;
}

} // namespace tavrin
