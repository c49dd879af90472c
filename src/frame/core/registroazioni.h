#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace tavrin {

// Routines of higher subsystems that the menu runs, by name ("BackUp", "CntlPartitario",
// "ListaPartite", "PrevSitCassa"). The subsystem that builds one registers it at start, so the
// frame runs it without depending on that subsystem; a menu bar whose routine is missing is
// shown disabled until the routine is registered.
using Azione = std::function<QVariant(const QVariantList &argomenti)>;

void registraAzione(const QString &nome, Azione azione);
bool azioneRegistrata(const QString &nome);
// Notified whenever a routine is registered.
void suRegistrazioneAzione(std::function<void(const QString &nome)> avviso);
// Runs a registered routine and hands back its answer; an unregistered one does nothing and
// answers an invalid value.
QVariant eseguiAzione(const QString &nome, const QVariantList &argomenti = {});

} // namespace tavrin
