#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

class QWidget;

namespace tavrin {

class finestra_base;

// Forms are opened by name. Each subsystem's user-interface library registers the forms it
// builds at start, so the frame opens forms of higher subsystems without depending on them.
// The maker builds the form from its arguments (the first is `llmodal` where the form takes it).
using CreaForm = std::function<finestra_base *(const QVariantList &argomenti)>;

void registraForm(const QString &nome, CreaForm crea);
bool formRegistrato(const QString &nome);
// Notified whenever a form is registered (the menu enables its bars).
void suRegistrazioneForm(std::function<void(const QString &nome)> avviso);

// Opens a registered form. A modal one runs to its close and hands back its answer; a modeless
// one is shown (and deleted when it closes) and the answer is invalid. An unregistered form, or
// one whose start refused, gives an invalid answer and opens nothing.
QVariant apriForm(const QString &nome, const QVariantList &argomenti = {}, bool modale = false);

// A form that opens with arguments takes them as one struct of named fields, which the registry
// carries whole in the first value: `apriFormCon` packs it, the form's maker reads it back with
// `parametriForm` (the struct's defaults when the opening carried none, or a value of another
// kind).
template <typename Parametri>
QVariant apriFormCon(const QString &nome, const Parametri &parametri, bool modale = false)
{
    return apriForm(nome, {QVariant::fromValue(parametri)}, modale);
}
template <typename Parametri> bool portaParametri(const QVariantList &argomenti)
{
    return !argomenti.isEmpty() && argomenti.first().metaType() == QMetaType::fromType<Parametri>();
}
template <typename Parametri> Parametri parametriForm(const QVariantList &argomenti)
{
    return portaParametri<Parametri>(argomenti) ? argomenti.first().value<Parametri>() : Parametri{};
}

// The open top-level forms whose object name is `nome`, in the order they were opened.
QList<QWidget *> formAperti(const QString &nome);

} // namespace tavrin
