#pragma once

namespace tavrin::test {

// The program-wide objects that forms need beside a company: the application object of the
// kind of accounting and the logged-in user. They live with the forms, so a test program
// without forms has none; the form test programs install them at start, and the temporary
// company environment creates and releases them through this interface.
class OggettiProgramma {
public:
    virtual ~OggettiProgramma() = default;
    virtual void crea(int qualecont) = 0;
    virtual void rilascia() = 0;
};

// The installed objects, or nullptr in a test program without forms.
OggettiProgramma *oggettiProgramma();
void impostaOggettiProgramma(OggettiProgramma *oggetti);

// Before the application object: the tests' time zone (Europe/Rome) and locale (C.UTF-8),
// whatever the machine's, so that a test program run by hand behaves as under CTest.
void fissaAmbiente();

// After the application object: the application's names, standard paths in test mode, the
// program's settings and message texts; then every test. The exit code of the test program.
int eseguiTest();

} // namespace tavrin::test
