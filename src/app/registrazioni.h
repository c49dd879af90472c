#pragma once
// What the program registers at start: the services, forms and routines of every subsystem,
// the regeneration's hooks into the application object and the print dialogs. `main` runs it
// before anything else; the tests of the whole program run it as `main` does.
#include "assets/core/motorecespiti.h"
#include "assets/ui/formcespiti.h"
#include "fiscal/ui/formfiscal.h"
#include "frame/ui/base.h"
#include "frame/ui/dialoghistampa.h"
#include "frame/ui/formframe.h"
#include "frame/ui/gesterr.h"
#include "frame/ui/showerr.h"
#include "frame/ui/registroform.h"
#include "journal/ui/formscadenzario.h"
#include "ledger/core/serviziledger.h"
#include "journal/ui/formpartite.h"
#include "ledger/ui/formledger.h"
#include "ledger/ui/stampeledger.h"
#include "ledger/ui/stampelibreria.h"
#include "journal/ui/formcausali.h"
#include "journal/core/librodemo.h"
#include "journal/ui/formjournal.h"
#include "library/core/controllopartita.h"
#include "library/core/partitequery.h"
#include "prints/ui/formprints.h"
#include "registry/ui/formregistry.h"
#include "schema/core/rigeneralocale.h"
#include "schema/core/servizischema.h"
#include "schema/ui/formmanutenzione.h"
#include "schema/ui/formschema.h"

namespace tavrin {

inline void registraProgramma()
{
    registraServiziSchema();
    registraServiziLedger();
    registraFormFrame();
    registraFormManutenzione();
    registraFormSchema();
    registraServiziCespiti();
    registraFormCespiti();
    registraFormLedger();
    registraStampeLedger();
    registraFormJournal();
    registraFormCausali();
    registraFormPartite();
    registraLibroDemo();
    registraAzioniLibreria();
    registraControlloAnnoProgramma();
    // The library shows an entry's findings and opens an entry through the frame's forms.
    impostaPresentatoreRilievi([](const QString &testo) {
        apriFormCon(QStringLiteral("SHOWERR"), ParametriShowerr{.lcmess = testo, .llmodif = false}, true);
    });
    impostaAperturaPartite({[] { return otavrin && otavrin->finestraaperta(QStringLiteral("PARTITA")); },
                            [](int numreg) {
                                if (otavrin)
                                    otavrin->faipartita(ParametriApertura::memorizzata(numreg));
                            }});
    registraFormRegistry();
    registraFormScadenzario();
    registraFormFiscal();
    registraFormPrints();
    installaDialoghiStampa();
    // The regeneration closes and reopens the working state only when it is open (not at login).
    impostaAzioniRigenerazione({[] { return !otavrin || !otavrin->avviato() || otavrin->end(false); },
                                [] { return otavrin && otavrin->start(); },
                                [] {
                                    if (otavrin)
                                        otavrin->release(true);
                                },
                                [] { terminaForzato(); }});
}

} // namespace tavrin
