#pragma once
#include <QString>

namespace tavrin {

// Who answers FaMyAlert: the ALERT dialog in the program, a scripted responder in tests.
class RisponditoreAvvisi {
public:
    virtual ~RisponditoreAvvisi() = default;
    // Returns "S", "N" or "A" (or the default button when the dialog closes otherwise).
    virtual QString rispondi(const QString &testo, int tipo, const QString &predefinito, bool grande) = 0;
    // Asks for a secret (a server's password) without showing it as it is typed; false when the
    // user cancels. The answer is handed to the caller only: never shown, kept or recorded.
    virtual bool chiediSegreto(const QString &testo, QString &segreto)
    {
        Q_UNUSED(testo);
        segreto.clear();
        return false;
    }
    // Asks where the data folder of company `azienda` is: the folder typed or chosen, "" when
    // the user cancels.
    virtual QString chiediCartella(const QString &azienda)
    {
        Q_UNUSED(azienda);
        return QString();
    }
};

// Installs the responder; returns the previous one. The caller keeps ownership.
RisponditoreAvvisi *impostaRisponditore(RisponditoreAvvisi *r);
RisponditoreAvvisi *risponditore();

// Shows a message or asks a question. Types: 0 OK, 1 Si/No, 2 Registra/Non Registrare/Annulla,
// 3 OK with the note picture, 4 OK/Annulla. Holds the function-key lock while the dialog is
// open when the lock was free.
QString FaMyAlert(const QString &testo, int tipo = 0, const QString &predefinito = QStringLiteral("S"),
                  bool grande = false);
// Asks the current responder for a secret (see RisponditoreAvvisi::chiediSegreto); false when
// cancelled or when no responder is installed.
bool FaChiediSegreto(const QString &testo, QString &segreto);
// Asks the current responder for the data folder of company `azienda` (see
// RisponditoreAvvisi::chiediCartella); "" when cancelled or when no responder is installed.
QString FaChiediCartella(const QString &azienda);
// How many messages and questions FaMyAlert has been asked to show so far: a step that read
// something before may see whether the user could have paused over a message since.
quint64 avvisiMostrati();
// A yes/no question: true when answered "S".
bool SeiSicuro(const QString &testo);

// The non-modal wait window, drawn by whoever installs the presenter (the program's window).
class PresentatoreAttesa {
public:
    virtual ~PresentatoreAttesa() = default;
    virtual void mostra(const QString &testo) = 0;
    virtual void chiudi() = 0;
};
PresentatoreAttesa *impostaPresentatoreAttesa(PresentatoreAttesa *p);
void WaitStart(const QString &testo);
void WaitEnd();
// The text of the wait window currently shown, "" when none.
QString testoAttesa();

} // namespace tavrin
