#pragma once
#include <QString>

#include <functional>

namespace tavrin {

class database_link;

// Services of higher subsystems that the frame calls. Each is filled by the subsystem that
// builds it when its library registers at start; an empty one does nothing.
struct ServiziContabili {
    // Rebuilds the running account totals of a fiscal year from its entries on the company's own
    // basis (ledger); false when nothing was changed.
    std::function<bool(int anno)> ricostruisciSaldi;
    // The company data's `ctrlindiciconti2` with its defaults: the current year on the cash basis
    // (ledger).
    std::function<bool()> ctrlindiciconti2;
    // The link wizard of a company linked to the family's archives (registry); false when cancelled.
    std::function<bool()> collegamentoArchivi;

    // Start-up and login (schema): the regeneration of the local views (`riavvia`: the
    // working state is closed and opened again around it), and a new empty company database
    // in a folder with its kind of accounting and the supervisor (id 1) with its login and
    // password hash; false with the error recorded.
    std::function<bool(bool riavvia)> rigeneraLocale;
    std::function<bool(const QString &cartella, int qualecont, const QString &login, const QString &hash)>
        creaNuovaAzienda;
    // The demo company in a folder, its supervisor "admin" with the password's hash.
    std::function<bool(const QString &cartella, const QString &hash)> creaAziendaDemo;
    // The company's database of the link brought to the program's layout, in one transaction,
    // at the login before anything else reads it; false with the cause in `motivo` (the
    // database is then as it was).
    std::function<bool(database_link &link, QString &motivo)> aggiornaArchivio;
};

ServiziContabili &servizi();

} // namespace tavrin
