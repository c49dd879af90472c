#pragma once
#include <QMetaType>
#include <QString>

#include <optional>

// The opening parameters of the forms that other subsystems open by name (the frame's menu and
// openers, the pickers of the journal, the registry and the prints): the opener names the fields
// and hands the struct whole (`apriFormCon`), the form's maker reads it back (`parametriForm`,
// frame/ui/registroform.h), so neither depends on the other's subsystem. A form opened only from
// its own subsystem keeps its struct beside it.

namespace tavrin {

// The archive maintenance: after its operations the company is opened again (`start`).
struct ParametriFormManutenzione {
    bool chiamastart = false;
    bool operator==(const ParametriFormManutenzione &) const = default;
};

// The chart of accounts: modal (it holds the function keys), and answering the account chosen.
struct ParametriPianoConti {
    bool llmodal = false;
    bool llritorna = false;
    bool operator==(const ParametriPianoConti &) const = default;
};

// The party registry: modal (it answers the party chosen), the nature (1 customers,
// 2 suppliers) and the party to show (0 none).
struct ParametriAnagrafico {
    bool llmodal = false;
    int lnnatcliforn = 2;
    int lnqualeanag = 0;
    bool operator==(const ParametriAnagrafico &) const = default;
};

// The VAT settlement transfer: its mode (2 only asks a date).
struct ParametriGiroIva {
    int modo = 0;
    bool operator==(const ParametriGiroIva &) const = default;
};

// The party of an account card: its code and nature, its family id, the balance carried from the
// previous year, the years to show (2 the two years) and, when given, the currency of the carried
// balance.
struct SoggettoSchedaConto {
    int codice = 0;
    int natura = 0;
    int famiglia = 0;
    double riporto = 0;
    int anni = 0;
    std::optional<int> valutariporto{};
    bool operator==(const SoggettoSchedaConto &) const = default;
};

// The account card: modal, the account, the window's title, the currency (0 or less the first),
// and the party when the card is a customer's or a supplier's.
struct ParametriSchedaConto {
    bool llmodal = false;
    QString conto{};
    QString titolo{};
    int valuta = 0;
    std::optional<SoggettoSchedaConto> soggetto{};
    bool operator==(const ParametriSchedaConto &) const = default;
};

// The payment schedule: `llmodal` makes it hold the function keys while it is open (it is a
// modeless window whatever it says); with `partita` above 0 it opens on a new item for that entry,
// with the code and the description given.
struct ParametriScadenzario {
    bool llmodal = false;
    int partita = 0;
    int codice = 0;
    QString causale{};
    bool operator==(const ParametriScadenzario &) const = default;
};

// The searches: the party they start from (its code, 0 none), the search to run at once (0 none),
// the party's nature, its family id, and only the open items.
struct ParametriRicerche {
    int lnanag = 0;
    int lnqualeric = 0;
    int lnnatclifo = 0;
    int lnfamiglia = 0;
    bool llpartiteaperte = false;
    bool operator==(const ParametriRicerche &) const = default;
};

// The chart row editor: the id of the row to change ("" a new row).
struct ParametriRigaPiano {
    QString id{};
    bool operator==(const ParametriRigaPiano &) const = default;
};

// The account picker: only sub-accounts chosen, one class letter ("" the whole chart), ledger
// mode, a starting search text (searched at once when it has three characters or more).
struct ParametriCdConti {
    bool solosotto = false;
    QString classe{};
    bool mastrino = false;
    QString testo{};
    bool operator==(const ParametriCdConti &) const = default;
};

// The party picker: nature (1 customers, 2 suppliers) and source (1 the registry, 2 the family's
// address book).
struct ParametriCdClifo {
    int natclifo = 1;
    int qualearch = 1;
    bool operator==(const ParametriCdClifo &) const = default;
};

// The transaction type picker: the party the types are chosen for, its code (0 any) and nature.
struct ParametriCdCaus {
    int codclifo = 0;
    int natclifo = 0;
    bool operator==(const ParametriCdCaus &) const = default;
};

// The rate of a third currency: the table rate and the currency's name.
struct ParametriExtracom {
    double cambio = 0;
    QString nome{};
    bool operator==(const ParametriExtracom &) const = default;
};

// The register heading: the register code (0 the menu's heading sheets printed in advance).
struct ParametriIntestazioneRegistro {
    int codice = 0;
    bool operator==(const ParametriIntestazioneRegistro &) const = default;
};

} // namespace tavrin

Q_DECLARE_METATYPE(tavrin::ParametriFormManutenzione)
Q_DECLARE_METATYPE(tavrin::ParametriPianoConti)
Q_DECLARE_METATYPE(tavrin::ParametriAnagrafico)
Q_DECLARE_METATYPE(tavrin::ParametriSchedaConto)
Q_DECLARE_METATYPE(tavrin::ParametriGiroIva)
Q_DECLARE_METATYPE(tavrin::ParametriScadenzario)
Q_DECLARE_METATYPE(tavrin::ParametriRicerche)
Q_DECLARE_METATYPE(tavrin::ParametriRigaPiano)
Q_DECLARE_METATYPE(tavrin::ParametriCdConti)
Q_DECLARE_METATYPE(tavrin::ParametriCdClifo)
Q_DECLARE_METATYPE(tavrin::ParametriCdCaus)
Q_DECLARE_METATYPE(tavrin::ParametriExtracom)
Q_DECLARE_METATYPE(tavrin::ParametriIntestazioneRegistro)
