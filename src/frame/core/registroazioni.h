#pragma once
#include <QString>
#include <QVariant>

#include <functional>

namespace tavrin {

// Routines of higher subsystems that the menu runs, by name ("BackUp", "CntlPartitario",
// "ListaPartite", "PrevSitCassa"). The subsystem that builds one registers it at start, so the
// frame runs it without depending on that subsystem; a menu bar whose routine is missing is
// shown disabled until the routine is registered.
//
// A routine that takes arguments takes its own struct of named fields (declared with
// Q_DECLARE_METATYPE beside the routine); the name's lookup carries it in one value.
using Azione = std::function<QVariant(const QVariant &argomenti)>;

void registraAzione(const QString &nome, Azione azione);
bool azioneRegistrata(const QString &nome);
// Notified whenever a routine is registered.
void suRegistrazioneAzione(std::function<void(const QString &nome)> avviso);
// Runs a registered routine and hands back its answer; an unregistered one does nothing and
// answers an invalid value.
QVariant eseguiAzione(const QString &nome, const QVariant &argomenti = {});

// A routine taking its struct of arguments `A`: run with the struct handed over, or with its
// defaults when none was; a value of any other type runs nothing and answers an invalid value.
template <typename A> void registraAzioneTipizzata(const QString &nome, std::function<QVariant(const A &)> azione)
{
    registraAzione(nome, [azione = std::move(azione)](const QVariant &argomenti) -> QVariant {
        if (!argomenti.isValid())
            return azione(A{});
        if (argomenti.metaType() != QMetaType::fromType<A>())
            return QVariant();
        return azione(argomenti.value<A>());
    });
}
// Runs the routine `nome` with its struct of arguments.
template <typename A> QVariant eseguiAzione(const QString &nome, const A &argomenti)
{
    return eseguiAzione(nome, QVariant::fromValue(argomenti));
}

} // namespace tavrin
