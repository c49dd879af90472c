#include "schema/ui/browsertabella.h"
#include "frame/core/database_link.h"
#include "frame/core/messaggi.h"
#include "frame/core/stringhe.h"
#include "schema/core/manutenzione.h"
#include "schema/ui/promptcomandi.h"

#include <QMenuBar>
#include <QSqlError>
#include <QSqlTableModel>
#include <QTableView>
#include <QVBoxLayout>

namespace tavrin {

namespace {

QString virgolette(const QString &nome) { return QLatin1Char('"') + QString(nome).replace(u'"', QLatin1String("\"\"")) + QLatin1Char('"'); }

} // namespace

browsertabella::browsertabella(database_link &link, const QString &tabella, QWidget *parent)
    : form_generica(true, parent), link_(link), tabella_(tabella), griglia_(new QTableView(this))
{
    setObjectName(QStringLiteral("browsertabella"));
    setWindowTitle(tabella);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    auto *barra = new QMenuBar(this);
    barra->setObjectName(QStringLiteral("MANUMENU"));
    QMenu *pad = barra->addMenu(QStringLiteral("&Manutenzione"));
    pad->setObjectName(QStringLiteral("Manutenzione"));
    pad->addAction(QStringLiteral("Append Blank"), this, [this]() { appendBlank(); });
    pad->addAction(QStringLiteral("Remove Deleted Records"), this, [this]() { removeDeletedRecords(); });
    pad->addAction(QStringLiteral("Rebuild Indexes"), this, [this]() { rebuildIndexes(); });
    griglia_->setObjectName(QStringLiteral("griglia"));
    auto *l = new QVBoxLayout(this);
    l->setMenuBar(barra);
    l->addWidget(griglia_);
    resize(800, 500);
}

bool browsertabella::Init()
{
    if (!form_generica::Init())
        return false;
    if (!utenteSupervisore()) {
        FaMyAlert(msg(QStringLiteral("msg_solosupervisore")), 0);
        return false;
    }
    modello_ = new QSqlTableModel(this, link_.connessioneSql());
    modello_->setTable(link_.schema() + QLatin1Char('.') + tabella_);
    modello_->setEditStrategy(QSqlTableModel::OnFieldChange);
    if (!modello_->select()) {
        impostaErrore(link_.mappaErrore(modello_->lastError()));
        Manutenzione::ManutenzErr(ultimoErrore(), QStringLiteral("ModificaTabella"));
        return false;
    }
    griglia_->setModel(modello_);
    return true;
}

bool browsertabella::eseguiComando(const QString &procedura, const QString &istruzione)
{
    for (;;) {
        if (link_.eseguicomando(istruzione))
            break;
        if (Manutenzione::ManutenzErr(ultimoErrore(), procedura) != AzioneErrore::Riprova)
            return false;
    }
    if (modello_)
        modello_->select();
    return true;
}

bool browsertabella::appendBlank()
{
    return eseguiComando(QStringLiteral("Append Blank"), QStringLiteral("INSERT INTO %1.%2 DEFAULT VALUES").arg(link_.schema(), virgolette(tabella_)));
}

bool browsertabella::removeDeletedRecords()
{
    return eseguiComando(QStringLiteral("Remove Deleted Records"), QStringLiteral("VACUUM ") + link_.schema());
}

bool browsertabella::rebuildIndexes()
{
    return eseguiComando(QStringLiteral("Rebuild Indexes"), QStringLiteral("REINDEX %1.%2").arg(link_.schema(), virgolette(tabella_)));
}

} // namespace tavrin
