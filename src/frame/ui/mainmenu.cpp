/*
 * Builds the pads of the system menu on a menu bar and keeps their items enabled or disabled as
 * subsystems register. The tables of Voce in mainmenu() become actions in voci(), which call the
 * pad's procedure with the item's code and carry the item's needs as dynamic properties. When a
 * form or routine registers, aggiornaVoci() reads those properties again on the bars kept in
 * barre(). The edit pad goes another way: its actions run modifica() on the focused text control
 * or, failing that, on the last one recorded by the focus handler. osservaRegistrazioni() hooks up
 * both mechanisms once per process.
 */
#include "frame/ui/mainmenu.h"
#include "frame/core/registroazioni.h"
#include "frame/ui/base.h"
#include "frame/ui/finestraprincipale.h"
#include "frame/ui/gestmenu.h"
#include "frame/ui/registroform.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace tavrin {

namespace {

// One item of a pad. A separator has no caption. `form` or `azione` name what the item needs
// of another subsystem; `condizione` false shows it disabled.
struct Voce {
    // Passed to the pad's procedure and used in the action's object name, so it must be unique
    // within a pad. Separators carry a code too.
    int codice;
    const char *caption = nullptr;
    const char *scorciatoia = nullptr;
    const char *form = nullptr;
    const char *azione = nullptr;
};

using Procedura = void (*)(int);

// Dynamic properties through which voci() hands an item's needs to disponibile(). An action
// without ProprietaCondizione is left alone by aggiornaVoci().
const char *const ProprietaForm = "tavrin_form";
const char *const ProprietaAzione = "tavrin_azione";
const char *const ProprietaCondizione = "tavrin_condizione";

// The edit commands act on the last text control that had the focus: choosing the menu moves
// the focus away from it.
QPointer<QWidget> &ultimoTesto()
{
    // A QPointer turns null when its widget is destroyed, so after a form has closed modifica()
    // finds no target instead of a dangling pointer.
    static QPointer<QWidget> w;
    return w;
}

// Null is accepted and gives false, since qobject_cast of null is null. A combo box counts only
// while it is editable, because otherwise it has no line edit to work on.
bool controlloDiTesto(QWidget *w)
{
    return qobject_cast<QLineEdit *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) ||
           qobject_cast<QAbstractSpinBox *>(w) || (qobject_cast<QComboBox *>(w) && static_cast<QComboBox *>(w)->isEditable());
}

enum class Modifica { Annulla, Taglia, Copia, Incolla, Cancella, SelezionaTutto };

void modifica(Modifica comando)
{
    // A text control that still has the focus wins over the recorded one.
    QWidget *w = QApplication::focusWidget();
    if (!controlloDiTesto(w))
        w = ultimoTesto();
    if (!w)
        return;
    // Combo and spin boxes hand the work to the line edit inside them. If a recorded combo is no
    // longer editable, lineEdit() is null and the casts below do nothing.
    if (auto *c = qobject_cast<QComboBox *>(w))
        w = c->lineEdit();
    if (auto *s = qobject_cast<QAbstractSpinBox *>(w)) {
        if (comando == Modifica::SelezionaTutto)
            s->selectAll();
        // The spin box's own lineEdit() accessor is protected, so the editor is looked up among
        // its children.
        w = s->findChild<QLineEdit *>();
    }
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        switch (comando) {
        case Modifica::Annulla: e->undo(); break;
        case Modifica::Taglia: e->cut(); break;
        case Modifica::Copia: e->copy(); break;
        case Modifica::Incolla: e->paste(); break;
        // With nothing selected, del() removes the character to the right of the cursor; the
        // multi-line editors below remove a selection or nothing.
        case Modifica::Cancella: e->del(); break;
        case Modifica::SelezionaTutto: e->selectAll(); break;
        }
        return;
    }
    // Generic because QTextEdit and QPlainTextEdit offer the same methods without a common base
    // class that declares them.
    const auto testo = [comando](auto *t) {
        switch (comando) {
        case Modifica::Annulla: t->undo(); break;
        case Modifica::Taglia: t->cut(); break;
        case Modifica::Copia: t->copy(); break;
        case Modifica::Incolla: t->paste(); break;
        // textCursor() returns a copy, but an edit made through it changes the document itself, so
        // the cursor need not be set back.
        case Modifica::Cancella: t->textCursor().removeSelectedText(); break;
        case Modifica::SelezionaTutto: t->selectAll(); break;
        }
    };
    if (auto *t = qobject_cast<QTextEdit *>(w))
        testo(t);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        testo(p);
}

// The condition comes first and no registration overrides it. An empty form or routine name means
// that nothing is needed, so an item with neither depends on its condition alone.
bool disponibile(const QAction *a)
{
    if (!a->property(ProprietaCondizione).toBool())
        return false;
    const QString form = a->property(ProprietaForm).toString();
    const QString azione = a->property(ProprietaAzione).toString();
    return (form.isEmpty() || formRegistrato(form)) && (azione.isEmpty() || azioneRegistrata(azione));
}

// The bars of the built menus, enabled again whenever a subsystem registers something.
QList<QPointer<QMenuBar>> &barre()
{
    static QList<QPointer<QMenuBar>> b;
    return b;
}

void aggiornaVoci()
{
    for (const QPointer<QMenuBar> &barra : barre()) {
        // A destroyed bar leaves a null entry in the list.
        if (!barra)
            continue;
        for (QAction *a : barra->findChildren<QAction *>()) {
            // The search also returns separators, the pads' own menu actions and the edit items.
            // They lack the property, and disponibile() would read that as false and disable them.
            if (a->property(ProprietaCondizione).isValid())
                a->setEnabled(disponibile(a));
        }
    }
}

void osservaRegistrazioni()
{
    static bool fatto = false;
    // Rebuilding the menu calls this again; a second round would double the callbacks and the
    // focus connection.
    if (fatto)
        return;
    fatto = true;
    suRegistrazioneForm([](const QString &) { aggiornaVoci(); });
    suRegistrazioneAzione([](const QString &) { aggiornaVoci(); });
    // Focus passing to something that is not text, or to nothing, leaves the record as it was, so
    // the target survives the opening of a menu.
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget *, QWidget *ora) {
        if (controlloDiTesto(ora))
            ultimoTesto() = ora;
        else if (ora && controlloDiTesto(ora->parentWidget()))
            ultimoTesto() = ora->parentWidget();
    });
}

// Qt menus show what follows a tab in the shortcut column: "Esci" with "Ctrl+Q" becomes "Esci", a
// tab and "CTRL+Q".
QString testo(const char *caption, const char *scorciatoia)
{
    QString t = QString::fromUtf8(caption);
    if (scorciatoia)
        t += QLatin1Char('\t') + QString::fromLatin1(scorciatoia).toUpper();
    return t;
}

QMenu *pad(QMenuBar *barra, const char *nome, const char *caption)
{
    QMenu *m = barra->addMenu(QString::fromUtf8(caption));
    m->setObjectName(QString::fromLatin1(nome));
    m->menuAction()->setObjectName(QString::fromLatin1(nome));
    // By default Qt hides separators at the edges of a menu and merges adjacent ones; the
    // Procedure pad can begin with two.
    m->setSeparatorsCollapsible(false);
    return m;
}

// Adds the items of a pad, each bound to the pad's procedure with its code.
void voci(QMenu *m, const QList<Voce> &elenco, Procedura procedura, const QHash<int, bool> &condizioni = {})
{
    for (const Voce &v : elenco) {
        QAction *a;
        if (!v.caption) {
            a = m->addSeparator();
        } else {
            a = m->addAction(testo(v.caption, v.scorciatoia));
            // Copied so that the lambda holds its own value: v refers into a list that is gone
            // when the item is chosen.
            const int codice = v.codice;
            QObject::connect(a, &QAction::triggered, a, [procedura, codice] { procedura(codice); });
            if (v.scorciatoia) {
                a->setShortcut(QKeySequence(QString::fromLatin1(v.scorciatoia)));
                // Makes the shortcut work from whichever window of the program is active, not just
                // the one that holds the menu bar.
                a->setShortcutContext(Qt::ApplicationShortcut);
            }
            a->setProperty(ProprietaForm, v.form ? QString::fromLatin1(v.form) : QString());
            a->setProperty(ProprietaAzione, v.azione ? QString::fromLatin1(v.azione) : QString());
            // A code missing from condizioni counts as true, so callers list just the items that
            // have a condition.
            a->setProperty(ProprietaCondizione, condizioni.value(codice, true));
            a->setEnabled(disponibile(a));
        }
        // The pad "Archivio" and code 7 give "Archivio_7".
        a->setObjectName(m->objectName() + QStringLiteral("_%1").arg(v.codice));
        a->setData(v.codice);
    }
}

// Items are numbered by position with the separators counted, so Annulla is 1, Taglia 3 and
// Seleziona Tutto 8. Inserting a row renumbers those after it. The command given in a separator's
// row is a filler that is not read.
void padModifica(QMenuBar *barra)
{
    QMenu *m = pad(barra, "Modifica", "&Modifica");
    struct Comando {
        const char *caption;
        const char *scorciatoia;
        Modifica comando;
    };
    const Comando comandi[] = {{"Annulla", "Ctrl+Z", Modifica::Annulla},        {nullptr, nullptr, Modifica::Annulla},
                               {"Taglia", "Ctrl+X", Modifica::Taglia},          {"Copia", "Ctrl+C", Modifica::Copia},
                               {"Incolla", "Ctrl+V", Modifica::Incolla},        {"Cancella", nullptr, Modifica::Cancella},
                               {nullptr, nullptr, Modifica::Annulla},           {"Seleziona Tutto", "Ctrl+A", Modifica::SelezionaTutto}};
    int n = 0;
    for (const Comando &c : comandi) {
        ++n;
        QAction *a;
        if (!c.caption) {
            a = m->addSeparator();
        } else {
            a = m->addAction(testo(c.caption, c.scorciatoia));
            if (c.scorciatoia)
                a->setShortcut(QKeySequence(QString::fromLatin1(c.scorciatoia)));
            const Modifica comando = c.comando;
            QObject::connect(a, &QAction::triggered, a, [comando] { modifica(comando); });
        }
        a->setObjectName(QStringLiteral("Modifica_%1").arg(n));
        a->setData(n);
    }
}

} // namespace

void mainmenu()
{
    if (QMainWindow *f = finestraPrincipale())
        mainmenu(f->menuBar());
}

void mainmenu(QMenuBar *barra)
{
    if (!barra)
        return;
    osservaRegistrazioni();
    // clear() takes the actions off the bar but does not delete the submenus, which are its
    // children. Deleting them destroys their actions too, so no old item or shortcut outlives a
    // rebuild.
    barra->clear();
    for (QMenu *vecchio : barra->findChildren<QMenu *>(Qt::FindDirectChildrenOnly))
        delete vecchio;
    barra->setVisible(true);
    if (!barre().contains(barra))
        barre().append(barra);

    // Without otavrin, type 1 is assumed. The result decides both whether item 7 of Archivio can
    // be enabled and what the first entry of Procedure is.
    const bool collegata = contabilitaCollegata(otavrin ? otavrin->qualecont : 1);

    voci(pad(barra, "Archivio", "&Archivio"),
         {{2, "Informazioni", nullptr, "INFO"},
          {3},
          {4, "Manutenzione Archivi", nullptr, "MANU"},
          {5, "Backup Archivi", nullptr, nullptr, "BackUp"},
          {6},
          {7, "Collegamento a Pondra"},
          {8, "Impostazioni Generali", nullptr, "IMPGEN"},
          {9, "Archivio Utenti", nullptr, "UTE"},
          {10},
          {11, "Gestione Esercizi", nullptr, "ESERC"},
          {12, "Piano dei Conti", nullptr, "PCONTI"},
          {13, "Partitario", nullptr, "RICERCHE"},
          {14, "Anagrafico", nullptr, "ANAGFORN"},
          {15, "Causali Contabili", nullptr, "CAUSALI"},
          {16, "Cespiti ammortizzabili", nullptr, "CESPITI"},
          {17},
          {18, "Esci", "Ctrl+Q"}},
         &Menu_Archivio, {{7, collegata}});

    padModifica(barra);

    QList<Voce> procedure;
    // When not linked, code 1 becomes a separator, so the pad has six entries either way and codes
    // 3 to 6 keep their positions.
    if (collegata)
        procedure.append(Voce{1, "Importazioni", nullptr, "IMPORT"});
    else
        procedure.append(Voce{1});
    procedure += QList<Voce>{{2},
                             {3, "Prima Nota: Automatizzata", nullptr, "GETAUTOM"},
                             {4, "Prima Nota: Manuale", nullptr, "PARTITE"},
                             {5, "Giroconto IVA c/Erario", nullptr, "GIROIVA"},
                             {6, "Riscontro contabile", nullptr, "BILAN"}};
    voci(pad(barra, "Procedure", "&Procedure"), procedure, &Menu_Procedure);

    voci(pad(barra, "Stampe", "&Stampe"),
         {{1, "Stampe fiscali", nullptr, "STAMPFIS"},
          {2, "Stampe di servizio", nullptr, "STAMPSRV"},
          {3, "Intestazione Registri fiscali", nullptr, "INTESREG"},
          {4, "Stampe di quadratura", nullptr, "STAMQUAD"}},
         &Menu_Stampe);

    voci(pad(barra, "Utilita", "&Utilità"),
         {{1, "Scadenzario", nullptr, "GESTSCAD"},
          {2, "Controllo del Budget", nullptr, "CTLBUDGE"},
          {3, "Controllo Partitario", nullptr, nullptr, "CntlPartitario"},
          {4, "Controllo Protocollo acquisti", nullptr, nullptr, "ListaPartite"},
          {5, "Previsione situazione di Cassa", nullptr, nullptr, "PrevSitCassa"},
          {6, "Tabella Condizioni di pagamento", nullptr, "CONDPAG"}},
         &Menu_Utility);

    voci(pad(barra, "Aiuti", "A&iuti"),
         {{1, "Manuale"}, {2, "Cerca aggiornamenti"}, {3, "Tasti brevi", nullptr, "CD_TASTIFNZ"}},
         &Menu_Aiuti);
}

} // namespace tavrin
