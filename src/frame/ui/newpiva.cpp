/*
 * Edits the list of companies in a grid and writes it back in one step. Init() loads righe_ and
 * shows one grid row for each entry; from then on row i of the grid and righe_.at(i) are the same
 * company, with the grid holding the edited text and righe_ the values as loaded or added.
 * Deleting just sets a mark, which keeps the indexes aligned until registra() sorts rows into kept
 * and removed, checks them and stores them. Archives made by nuovoarchivio() wait in creati_: a
 * successful save empties it, while closing with entries left makes done() remove them.
 */
#include "frame/ui/newpiva.h"
#include "frame/core/connessioneserver.h"
#include "frame/core/errori.h"
#include "frame/core/messaggi.h"
#include "frame/core/password.h"
#include "frame/core/servizi.h"
#include "frame/core/stringhe.h"
#include "frame/ui/butt_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/nuovoarchivio.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrin {

namespace {
// Text of the deletion mark. The readers test only whether the cell is empty, not for this value.
const QString MARCA = QStringLiteral("X");
}

NEWPIVA::NEWPIVA(const QString &elenco, QWidget *parent)
    : form_generica(true, parent), elenco_(elenco), griglia(new QTableWidget(0, 4)),
      Aggiungi(new butt_base(QStringLiteral("Aggiungi"))), Elimina(new butt_base(QStringLiteral("Elimina"))),
      Annulla(new butt_base(QStringLiteral("Annulla"))), Registra(new butt_base(QStringLiteral("Registra"))),
      Nuovo(new butt_base(QStringLiteral("Nuovo Archivio"))), DatiGenerali(new butt_base(QStringLiteral("Dati Generali")))
{
    setObjectName(QStringLiteral("NEWPIVA"));
    setWindowTitle(QStringLiteral("Partite Iva Gestite"));
    // CustomizeWindowHint switches off the default window decorations, so the title bar comes
    // without the usual system buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *l1 = new label_base;
    l1->setObjectName(QStringLiteral("Label1"));
    l1->setText(QStringLiteral("Elenco delle Partite IVA gestibili:"));
    griglia->setObjectName(QStringLiteral("Grid1"));
    griglia->setHorizontalHeaderLabels(
        {QString(), QStringLiteral(" Partita IVA"), QStringLiteral(" Archivio"), QStringLiteral(" Server (servizio)")});
    griglia->horizontalHeader()->setSectionResizeMode(COL_ARCHIVIO, QHeaderView::Stretch);
    griglia->setColumnWidth(COL_CANCELLA, 24);
    griglia->setColumnWidth(COL_NOME, 200);
    griglia->setColumnWidth(COL_SERVIZIO, 150);
    griglia->verticalHeader()->hide();
    Aggiungi->setObjectName(QStringLiteral("Aggiungi"));
    Elimina->setObjectName(QStringLiteral("Elimina"));
    Annulla->setObjectName(QStringLiteral("Annulla"));
    Registra->setObjectName(QStringLiteral("Registra"));
    Nuovo->setObjectName(QStringLiteral("Nuovo"));
    DatiGenerali->setObjectName(QStringLiteral("DatiGenerali"));
    DatiGenerali->setToolTip(QStringLiteral("Prende piano dei conti, codici IVA, valute, causali, condizioni di pagamento "
                                            "e impostazioni da un'altra azienda dell'elenco, per l'azienda nuova scelta"));

    auto *v = new QVBoxLayout(this);
    v->addWidget(l1);
    v->addWidget(griglia, 1);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(Aggiungi);
    pulsanti->addWidget(Elimina);
    pulsanti->addWidget(Nuovo);
    pulsanti->addWidget(DatiGenerali);
    pulsanti->addStretch();
    pulsanti->addWidget(Annulla);
    pulsanti->addWidget(Registra);
    v->addLayout(pulsanti);
    resize(760, 360);

    connect(Aggiungi, &QPushButton::clicked, this, &NEWPIVA::aggiungi);
    connect(Elimina, &QPushButton::clicked, this, &NEWPIVA::elimina);
    connect(Annulla, &QPushButton::clicked, this, &NEWPIVA::annulla);
    connect(Registra, &QPushButton::clicked, this, &NEWPIVA::registra);
    connect(Nuovo, &QPushButton::clicked, this, &NEWPIVA::nuovoarchivio);
    connect(DatiGenerali, &QPushButton::clicked, this, &NEWPIVA::datigenerali);
    // Default way of asking, held in a public member that a caller can replace. The answer must be
    // an index into nomi, because datigenerali() uses it directly on its parallel list of
    // companies; a cancelled dialog gives -1.
    scegliOrigine = [this](const QStringList &nomi) {
        bool ok = false;
        const QString scelta = QInputDialog::getItem(this, QStringLiteral("Dati Generali"),
                                                     QStringLiteral("Azienda da cui prendere i dati generali:"), nomi, 0,
                                                     false, &ok);
        return ok ? int(nomi.indexOf(scelta)) : -1;
    };
    // The mark cell is not editable, so a click is how the user toggles it.
    connect(griglia, &QTableWidget::cellClicked, this, [this](int riga, int colonna) {
        if (colonna == COL_CANCELLA)
            scambiaMarca(riga);
    });
}

bool NEWPIVA::Init()
{
    if (!form_generica::Init())
        return false;
    ElencoAziende(elenco_).leggi(righe_);
    // Dropping the old rows first lets the grid start at row 0 together with righe_, so the two
    // stay parallel.
    griglia->setRowCount(0);
    for (const Azienda &a : righe_) {
        griglia->insertRow(griglia->rowCount());
        mostraRiga(griglia->rowCount() - 1, a, false);
    }
    return true;
}

// Fills the four cells of a row that must already exist. Every column gets an item, even an empty
// one, because registra() and datigenerali() read the cells without testing for null.
void NEWPIVA::mostraRiga(int riga, const Azienda &a, bool cancellata)
{
    auto *marca = new QTableWidgetItem(cancellata ? MARCA : QString());
    // Leaving out the editable flag stops the user from typing a mark; the cell still reports
    // clicks.
    marca->setFlags(Qt::ItemIsEnabled);
    auto *nome = new QTableWidgetItem(a.nome.trimmed());
    // The folder is typed for a company whose files are already there (a restored backup).
    auto *archivio = new QTableWidgetItem(a.path_win);
    // A company on a server is named by its libpq service; the folder then holds its local files.
    auto *servizio = new QTableWidgetItem(a.cs ? a.conn.trimmed() : QString());
    griglia->setItem(riga, COL_CANCELLA, marca);
    griglia->setItem(riga, COL_NOME, nome);
    griglia->setItem(riga, COL_ARCHIVIO, archivio);
    griglia->setItem(riga, COL_SERVIZIO, servizio);
}

// Tests run from the name to the service to the folder, and the first failure is the one reported.
// Callers are expected to pass conn and path_win already trimmed and cs in line with conn, as
// registra() does.
QString NEWPIVA::rifiutoRiga(const Azienda &a)
{
    const QString nome = a.nome.trimmed();
    if (nome.isEmpty())
        return QStringLiteral("Indicare il nome dell'azienda.");
    if (a.cs && !nomeServizioValido(a.conn))
        return QStringLiteral("Il servizio \"%1\" dell'azienda %2 non è un nome valido (lettere, cifre, \"_\", \".\" "
                              "e \"-\").")
            .arg(a.conn, nome);
    // A server company may do without a folder, so an empty path is accepted there and refused for
    // a local one. A folder that is given goes through the two tests below in both cases.
    if (a.path_win.isEmpty())
        return a.cs ? QString()
                    : QStringLiteral("Indicare la cartella dell'archivio dell'azienda %1, o il servizio del server che "
                                     "la tiene.")
                          .arg(nome);
    if (!QDir::isAbsolutePath(a.path_win))
        return QStringLiteral("La cartella %1 dell'azienda %2 non è un percorso completo.").arg(a.path_win, nome);
    if (!QFileInfo(a.path_win).isDir())
        return QStringLiteral("La cartella %1 dell'azienda %2 non esiste.").arg(a.path_win, nome);
    return QString();
}

// Toggles, whereas elimina() sets the mark and leaves a marked row marked.
void NEWPIVA::scambiaMarca(int riga)
{
    if (QTableWidgetItem *marca = griglia->item(riga, COL_CANCELLA))
        marca->setText(marca->text().isEmpty() ? MARCA : QString());
}

void NEWPIVA::aggiungi()
{
    // Appended to righe_ and to the grid together, which keeps the row indexes equal.
    righe_.append(Azienda{});
    griglia->insertRow(griglia->rowCount());
    mostraRiga(griglia->rowCount() - 1, righe_.last(), false);
    // Puts the user in the name cell, since rifiutoRiga() would refuse the row while its name is
    // empty.
    griglia->setCurrentCell(griglia->rowCount() - 1, COL_NOME);
    griglia->setFocus();
}

void NEWPIVA::elimina()
{
    const int riga = griglia->currentRow();
    if (riga >= 0)
        if (QTableWidgetItem *marca = griglia->item(riga, COL_CANCELLA))
            marca->setText(MARCA);
    griglia->setFocus();
}

void NEWPIVA::annulla() { chiudisubito(); }

// Copies general data into the company of the current row from another one in the list. The work
// is done by a service that is told where both companies are; the list itself is not changed or
// saved here.
void NEWPIVA::datigenerali()
{
    // The rows as the grid shows them now.
    const auto riga = [this](int i) {
        // Starts from the stored entry so that fields without a column, such as the id, are kept,
        // then lays the grid's text over it. A company is on a server exactly when its service
        // cell is not blank.
        Azienda a = righe_.at(i);
        a.nome = griglia->item(i, COL_NOME)->text().trimmed();
        a.path_win = griglia->item(i, COL_ARCHIVIO)->text().trimmed();
        a.conn = griglia->item(i, COL_SERVIZIO)->text().trimmed();
        a.cs = !a.conn.isEmpty();
        return a;
    };
    const int destinazione = griglia->currentRow();
    if (destinazione < 0 || destinazione >= righe_.size()) {
        FaMyAlert(QStringLiteral("Scegliere nell'elenco l'azienda nuova che riceve i dati generali."));
        return;
    }
    const Azienda a = riga(destinazione);
    QList<Azienda> origini;
    QStringList nomi;
    for (int i = 0; i < righe_.size(); ++i) {
        const Azienda o = riga(i);
        // The target itself, rows marked for deletion and rows with neither folder nor service
        // cannot be a source.
        if (i == destinazione || !griglia->item(i, COL_CANCELLA)->text().isEmpty() ||
            (o.path_win.isEmpty() && !o.cs))
            continue;
        // origini and nomi grow together, so the chosen index is valid for both. With rows 0 to 3,
        // target 1 and row 2 marked, index 1 stands for row 3.
        origini << o;
        nomi << (o.cs ? QStringLiteral("%1 (server: %2)").arg(o.nome, o.conn)
                      : QStringLiteral("%1 (%2)").arg(o.nome, QDir::toNativeSeparators(o.path_win)));
    }
    if (origini.isEmpty()) {
        FaMyAlert(QStringLiteral("Nell'elenco non c'è un'altra azienda da cui prendere i dati generali."));
        return;
    }
    // An unset function counts as giving up, and the range test below also covers an index out of
    // bounds from a replacement.
    const int scelta = scegliOrigine ? scegliOrigine(nomi) : -1;
    if (scelta < 0 || scelta >= origini.size())
        return;
    const Azienda &o = origini.at(scelta);
    const auto &importa = servizi().importaDatiGenerali;
    QString motivo;
    // Each company is passed as a folder and a service, with one of the two blank: a local source
    // gives its path and an empty service, a server source the reverse. A service that was not
    // installed ends in the failure message, without a reason.
    if (importa && importa(o.cs ? QString() : o.path_win, o.cs ? o.conn : QString(), a.cs ? QString() : a.path_win,
                           a.cs ? a.conn : QString(), motivo)) {
        FaMyAlert(QStringLiteral("L'azienda %1 ha ora piano dei conti, codici IVA, valute, causali, condizioni di "
                                 "pagamento e impostazioni generali di %2.")
                      .arg(a.nome, o.nome),
                  3);
        return;
    }
    // The reason, when the service gave one, goes on a second line.
    FaMyAlert(QStringLiteral("Dati generali non importati.") + (motivo.isEmpty() ? QString() : QStringLiteral("\n") + motivo));
}

void NEWPIVA::done(int r)
{
    // The base class runs first because it may leave the form open. In that case the new archives
    // are still in use and must not be removed.
    form_generica::done(r);
    if (isVisible())
        return;
    // The list was not saved: the archives made for it go again.
    for (const ArchivioCreato &c : std::as_const(creati_))
        if (!c.elimina())
            FaMyAlert(QStringLiteral("L'archivio creato per l'azienda non è stato eliminato del tutto: ") +
                      (c.servizio.isEmpty() ? QDir::toNativeSeparators(c.cartella) : descrizioneServizio(c.servizio)));
    creati_.clear();
}

// Works in stages: read and check the rows, verify new server names, ask about removals, then
// write. A return before the write leaves the form open with the edits in place and creati_
// untouched, so a later cancel still cleans up.
void NEWPIVA::registra()
{
    // A cell being edited hands over its text first.
    griglia->setCurrentCell(-1, -1);
    QList<Azienda> tenute;
    QList<int> righeTenute;  // the grid row of each kept company
    QList<int> eliminate;
    QStringList nomiEliminati;
    for (int i = 0; i < righe_.size(); ++i) {
        Azienda a = righe_.at(i);
        a.nome = griglia->item(i, COL_NOME)->text();
        a.path_win = griglia->item(i, COL_ARCHIVIO)->text().trimmed();
        a.conn = griglia->item(i, COL_SERVIZIO)->text().trimmed();
        a.cs = !a.conn.isEmpty();
        if (!griglia->item(i, COL_CANCELLA)->text().isEmpty()) {
            // Only an entry with a positive id has something to remove from the stored list;
            // another marked row is just left out.
            if (a.id > 0) {
                eliminate.append(a.id);
                // The stored name is used, not the edited one, so the question shows the company
                // as the list knows it.
                nomiEliminati.append(righe_.at(i).nome.trimmed());
            }
            continue;
        }
        if (const QString rifiuto = rifiutoRiga(a); !rifiuto.isEmpty()) {
            FaMyAlert(rifiuto);
            griglia->setCurrentCell(i, a.nome.trimmed().isEmpty() ? COL_NOME : COL_ARCHIVIO);
            griglia->setFocus();
            return;
        }
        tenute.append(a);
        // Marked rows are skipped, so positions in tenute differ from grid rows: with row 1 of
        // three marked, righeTenute is 0, 2 and tenute.at(1) belongs to row 2.
        righeTenute.append(i);
    }
    // A server company new to the list, or moved to another service, must be one that the
    // program can open; one just made by "Nuovo Archivio" has been checked already.
    for (int k = 0; k < tenute.size(); ++k) {
        const Azienda &a = tenute.at(k);
        const Azienda &prima = righe_.at(righeTenute.at(k));
        // Compares with the entry as loaded, so a changed service name is verified again while an
        // untouched one causes no connection. An archive in creati_ matches by service name.
        const bool nota = (prima.id > 0 && prima.cs && prima.conn.trimmed() == a.conn)
                          || std::any_of(creati_.cbegin(), creati_.cend(),
                                         [&](const ArchivioCreato &c) { return c.servizio == a.conn; });
        if (!a.cs || nota)
            continue;
        const auto &verifica = servizi().verificaAziendaServer;
        // Without an installed check the answer is a refusal with no message: the cell is selected
        // and nothing is saved.
        const RisultatoArchivioServer esito =
            verifica ? verifica(a.conn) : RisultatoArchivioServer{EsitoArchivioServer::Rifiutato, QString()};
        // Opening is the one accepted result; any other outcome stops the save at this row.
        if (esito.esito != EsitoArchivioServer::Aperto) {
            if (!esito.messaggio.isEmpty())
                FaMyAlert(esito.messaggio);
            griglia->setCurrentCell(righeTenute.at(k), COL_SERVIZIO);
            griglia->setFocus();
            return;
        }
    }
    // A company leaves the list only when the user confirms it; its files stay where they are.
    if (!nomiEliminati.isEmpty()
        && FaMyAlert(QStringLiteral("Confermi di voler togliere dall'elenco delle aziende:\n") +
                         nomiEliminati.join(QLatin1Char('\n')) +
                         QStringLiteral("\n\nGli archivi restano sul disco."),
                     1, QStringLiteral("N")) != QLatin1String("S"))
        return;
    // Kept companies and removed ids go in the same call. On failure the error is shown and
    // creati_ stays filled, because the new archives are not in the list yet.
    if (!ElencoAziende(elenco_).registra(tenute, eliminate)) {
        IOErr();
        return;
    }
    // Must come before closing: done() deletes whatever is still in creati_, which would now be
    // archives that the saved list refers to.
    creati_.clear();
    chiudisubito();
}

void NEWPIVA::nuovoarchivio()
{
    NUOVOARCHIVIO dialogo;
    // A false answer means that nothing was created, so there is no row to add and nothing to
    // undo.
    if (!dialogo.esegui().toBool())
        return;
    Azienda a;
    a.nome = dialogo.nome();
    a.path_win = dialogo.cartella();
    a.conn = dialogo.servizio();
    // servizio() is blank for an archive in a folder, so the kind of company follows from it.
    a.cs = !a.conn.isEmpty();
    // Recorded at once, so that closing without saving undoes the creation even if the row is
    // later marked.
    creati_.append(dialogo.creato());
    righe_.append(a);
    griglia->insertRow(griglia->rowCount());
    mostraRiga(griglia->rowCount() - 1, a, false);
    griglia->setCurrentCell(griglia->rowCount() - 1, COL_NOME);
}

} // namespace tavrin
