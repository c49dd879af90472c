#pragma once
#include <QString>

class QTranslator;

namespace tavrin {

// Runs the program: settings, main window, the application object's start-up, the event loop
// and the shut-down. Returns the exit code.
//
// Options: "--demo" makes the demo company in the application data folder when it is missing,
// "--nuova-demo" makes a fresh one in its place (each prints the supervisor's new password once
// and then starts the program); "--crea-demo DIR" makes the demo company in DIR, prints the
// password and ends; "--prova-avvio" ends the run as soon as the login form is shown, printing
// "LOGIN" and the companies it offers (a check that the program starts).
int eseguiProgramma(int argc, char **argv);

// Loads Qt's own Italian texts (qtbase_it from Qt's translations folder). False when missing.
bool caricaTraduzioneQt(QTranslator &traduzione);

// The folder of the demo company made by "--demo".
QString cartellaDemo();
// Makes the demo company "Studio Demo" in the folder with a new random password for its
// supervisor "admin", lists it in the company list (replacing a row of the same folder), and
// answers the password; "" on failure with the reason in `errore`.
// With the schema's service it also makes the linked demo company "Studio Demo Pondra" in the
// folder's subfolder (cartellaDemoCollegata), with the same supervisor and password.
QString creaDemo(const QString &cartella, QString &errore);
QString cartellaDemoCollegata(const QString &cartella);

} // namespace tavrin
