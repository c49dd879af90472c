/*
 * Keeps one process-wide table from upper-cased form name to maker, so lookups ignore case.
 * Opening a form runs its maker, then either waits for a modal answer or shows a modeless form
 * that deletes itself on closing. Listeners hear of registrations as they happen.
 */
#include "frame/ui/registroform.h"
#include "frame/ui/finestra_base.h"

#include <QApplication>
#include <QHash>
#include <QWidget>

namespace tavrin {

namespace {
struct Registro {
    QHash<QString, CreaForm> forms;
    QList<std::function<void(const QString &)>> avvisi;
};
// Built at the first call, so registrations made during static initialisation elsewhere find it
// ready.
Registro &registro()
{
    static Registro r;
    return r;
}
} // namespace

void registraForm(const QString &nome, CreaForm crea)
{
    registro().forms.insert(nome.toUpper(), std::move(crea));
    for (const auto &avviso : registro().avvisi)
        avviso(nome);
}

bool formRegistrato(const QString &nome) { return registro().forms.contains(nome.toUpper()); }

// Reports later registrations only; forms already in the table are not announced to a new
// listener.
void suRegistrazioneForm(std::function<void(const QString &)> avviso) { registro().avvisi.append(std::move(avviso)); }

QVariant apriForm(const QString &nome, const QVariantList &argomenti, bool modale)
{
    const auto it = registro().forms.constFind(nome.toUpper());
    if (it == registro().forms.cend())
        return QVariant();
    finestra_base *form = (*it)(argomenti);
    if (!form)
        return QVariant();
    if (modale) {
        const QVariant risposta = form->esegui();
        delete form;
        return risposta;
    }
    form->setAttribute(Qt::WA_DeleteOnClose);
    // A form that did not open gets no close to trigger WA_DeleteOnClose, so it is deleted here.
    if (!form->apri())
        delete form;
    return QVariant();
}

QList<QWidget *> formAperti(const QString &nome)
{
    QList<QWidget *> aperti;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == nome && w->isVisible())
            aperti.append(w);
    }
    return aperti;
}

} // namespace tavrin
