#pragma once
#include "frame/core/aperturapartita.h"
#include "frame/core/globali.h"
#include "frame/ui/finestra_base.h"
#include "frame/ui/registroform.h"

#include <QApplication>
#include <QList>
#include <QMap>
#include <QVariantList>
#include <functional>

namespace tavrin::test {

// Stand-ins for the forms of subsystems not built here: a form registered under a given name
// that records how it was opened and, when modal, runs a step while it is open and answers.
struct Apertura {
    QString nome;
    QVariantList argomenti;
    bool modale = false;
    bool bloccoDuranteApertura = false;  // the function-key lock while it was open
};

class FormFinta : public finestra_base {
public:
    FormFinta(const QString &nome, const QVariantList &argomenti, bool modale) : finestra_base(modale)
    {
        setObjectName(nome);
        argomenti_ = argomenti;
    }
    // Run while a modal form is shown, before it closes with its answer.
    static std::function<void(FormFinta *)> &durante()
    {
        static std::function<void(FormFinta *)> f;
        return f;
    }
    static QList<Apertura> &aperture()
    {
        static QList<Apertura> a;
        return a;
    }
    static QMap<QString, QVariant> &risposte()
    {
        static QMap<QString, QVariant> r;
        return r;
    }

protected:
    void showEvent(QShowEvent *e) override
    {
        finestra_base::showEvent(e);
        aperture().append({objectName(), argomenti_, isModal(), bloccotastifunz});
        if (isModal()) {
            if (durante())
                durante()(this);
            risposta_ = risposte().value(objectName());
            QMetaObject::invokeMethod(this, [this] { chiudisubito(); }, Qt::QueuedConnection);
        }
    }

private:
    QVariantList argomenti_;
};

// The journal entry form's parameters that an opening carried (the defaults when it carried none).
inline ParametriApertura parametriPartita(const Apertura &a) { return a.argomenti.value(0).value<ParametriApertura>(); }

// Registers stand-ins under these names, modal when their first argument says so (for the
// journal entry form, its parameters' `llmodal`).
inline void registraFinte(const QStringList &nomi, const QString &nomeFinestra = QString())
{
    for (const QString &nome : nomi) {
        const QString finestra = nomeFinestra.isEmpty() ? nome : nomeFinestra;
        registraForm(nome, [finestra](const QVariantList &a) {
            const QVariant primo = a.value(0);
            const bool modale = primo.metaType() == QMetaType::fromType<ParametriApertura>()
                                    ? primo.value<ParametriApertura>().llmodal
                                    : primo.toBool();
            return new FormFinta(finestra, a, modale);
        });
    }
}

// Stand-ins of forms that are modeless windows whatever their first argument says.
inline void registraFinteNonModali(const QStringList &nomi)
{
    for (const QString &nome : nomi)
        registraForm(nome, [nome](const QVariantList &a) { return new FormFinta(nome, a, false); });
}

// Closes every open stand-in and forgets what was recorded.
inline void chiudiFinte()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (dynamic_cast<FormFinta *>(w) && w->isVisible())
            static_cast<FormFinta *>(w)->chiudisubito();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FormFinta::aperture().clear();
    FormFinta::risposte().clear();
    FormFinta::durante() = nullptr;
}

inline int aperti(const QString &nome)
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += w->objectName() == nome && w->isVisible();
    return n;
}

} // namespace tavrin::test
