/*
 * Builds the command row of the list form from a table of names and captions, then sets up the
 * commands that behave alike in every list. A derived form reaches the others through comando()
 * and gives them their actions.
 */
#include "frame/ui/elenco2.h"
#include "frame/ui/label_cmd.h"

namespace tavrin {

// cornice_ is declared before the S and L pointers, so it is already built when they copy its
// members.
elenco2::elenco2(bool llmodal, QWidget *parent)
    : finestra_base(llmodal, parent), cornice_(this, QStringLiteral("___"), QStringLiteral("___")), S1(cornice_.S1),
      S2(cornice_.S2), S3(cornice_.S3), L1(cornice_.L1), L2(cornice_.L2)
{
    setWindowTitle(QStringLiteral("Elenco"));
    const QPair<const char *, const char *> elenco[] = {
        {"Cerca", "Cerca"}, {"Tutto", "Elenco Completo"}, {"Cancella", "Vuota"}, {"Apri", "Apri"},
        {"Stampa", "Stampa"}, {"Aiuti", "Aiuti"},          {"Chiudi", "Chiudi"}};
    for (const auto &c : elenco) {
        if (qstrcmp(c.first, "Stampa") == 0)
            cornice_.aggiungispazio();
        cornice_.aggiungicomando(QString::fromLatin1(c.first), QString::fromLatin1(c.second));
    }
    // The virtual call happens at the click, so the derived form's stamp() runs.
    comando(QStringLiteral("Stampa"))->impostaClic([this] { stamp(); });
    comando(QStringLiteral("Aiuti"))->setEnabled(false);
    comando(QStringLiteral("Chiudi"))->impostaClic([this] { close(); });
}

label_cmd *elenco2::comando(const QString &nome) const { return cornice_.comando(nome); }

} // namespace tavrin
