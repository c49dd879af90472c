#pragma once
#include "frame/ui/form_base_tabs.h"

#include <memory>

class QTableWidget;

namespace tavrin {

class check_base;
class CursoreVista;
class Risultato;
class supercursor;
class textedit_base;

// "Archivio Utenti": the list of the users by name and one user's card (name, login,
// password). The supervisor (user 1) creates users and changes every card; any other user
// changes only their own card and sees the others read-only. The rule holds where the card is
// saved, not only in the controls. Passwords are kept as salted hashes; the placeholder shown
// in the password fields means "unchanged". Users are never deleted.
class UTE : public form_base_tabs {
    Q_OBJECT
public:
    UTE(bool llmodal = false, bool llreadonly = false, bool llnuovo = false, QWidget *parent = nullptr);
    ~UTE() override;

    bool Init() override;

    // The password fields show it whenever a card is loaded.
    static QString segnaposto() { return QStringLiteral("xxxxxxxxxx"); }

    // The page commands.
    bool mostraelenco();  // "Elenco"
    bool visualizza();    // "Visualizza"
    bool nuovo();         // "Nuovo"

    // The user on the card (0 for a new one); the page shown (1 list, 2 card).
    int idscheda() const;
    int paginacorrente() const;

protected:
    bool hacursore() const override { return true; }
    bool cursoresalva() override;
    void cursoreripristina() override;
    bool cursorenuovo() override;
    bool cursorecambiato() const override;
    bool cursoreleggi(const QVariant &id) override;
    bool elencoaperto() const override;
    int righeelenco() const override;
    QVariant campoelenco(int riga, int campo) const override;
    void impostacontrolli() override;

private:
    void caricaelenco();
    void mostrapagina(int n);
    // True when the logged-in user may change the card of that user (0: a new user).
    static bool puomodificare(int id);

    bool nuovoAllAvvio_;
    bool soloLettura_;
    std::unique_ptr<CursoreVista> cw_utenti_;
    std::unique_ptr<supercursor> utente_;
    std::unique_ptr<Risultato> elenco_;
    QTableWidget *griglia_;
    textedit_base *denom_;
    textedit_base *login_;
    textedit_base *pw_;
    textedit_base *controllo_;
    check_base *sv_;
};

} // namespace tavrin
