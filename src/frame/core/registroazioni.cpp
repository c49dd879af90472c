/*
 * Keeps a process-wide table of actions under lower-cased names, so that they can be run by name
 * in any letter case.
 */
#include "frame/core/registroazioni.h"

#include <QHash>
#include <QList>

namespace tavrin {

namespace {
struct Registro {
    QHash<QString, Azione> azioni;
    QList<std::function<void(const QString &)>> avvisi;
};
Registro &registro()
{
    // Built at first use, so an action may be registered even during static initialization,
    // whatever the order of the source files.
    static Registro r;
    return r;
}
} // namespace

void registraAzione(const QString &nome, Azione azione)
{
    registro().azioni.insert(nome.toLower(), std::move(azione));
    // The action is already in the table here, so a listener may run it at once.
    for (const auto &avviso : registro().avvisi)
        avviso(nome);
}

bool azioneRegistrata(const QString &nome) { return registro().azioni.contains(nome.toLower()); }

void suRegistrazioneAzione(std::function<void(const QString &)> avviso) { registro().avvisi.append(std::move(avviso)); }

QVariant eseguiAzione(const QString &nome, const QVariant &argomenti)
{
    const auto it = registro().azioni.constFind(nome.toLower());
    if (it == registro().azioni.cend() || !*it)
        return QVariant();
    return (*it)(argomenti);
}

} // namespace tavrin
