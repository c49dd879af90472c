#pragma once
#include "frame/core/aperturapartita.h"
#include "frame/ui/parametriform.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>

namespace tavrin {

// The application object: its creation is the start-up (Init), its release the shut-down.
class base : public QObject {
    Q_OBJECT
public:
    explicit base(QObject *parent = nullptr);
    ~base() override;

    int qualecont = 1;          // kind of accounting of the open company
    int ute_piva = 0;           // company chosen at login (its stable id in the company list)
    bool manutenzione = false;  // maintenance asked for from the login form

    // Start-up, run and shut-down.
    bool Init();
    bool start();
    bool end(bool force = false, bool quitting = false);
    bool release(bool force = false);
    void revertall();
    bool finestraaperta(const QString &nome) const;
    void bringtofront(const QString &nome);
    bool caricastringhe();

    // Company data and lookup arrays.
    bool datigen(bool force = false);
    void caricaarrays();
    void caricaarrayvalute();
    void caricaarraycondpag();

    // Form openers and function keys.
    // The journal entry form, opened as the parameters say (by default a new entry, modeless).
    void faipartita(const ParametriApertura &parametri = {});
    void pianoconti(bool llmodal = false, bool llritorna = false);
    QVariant aprianagrafico(bool llmodal = false, int lnnatcliforn = 0, int lnqualeanag = 0);
    void apriskconto(const ParametriSchedaConto &parametri);
    void fairicerche(const ParametriRicerche &parametri = {});
    void apriscadenzario(const ParametriScadenzario &parametri);
    void faipartcau();
    void tastifunzione(int lnnumtasto, bool llshift, bool llctrl = false, const QString &lcchar = QString());

    // --- Start-up: run state ---
    // Why the start-up stopped before the login could run ("" when it did not).
    QString erroreAvvio;
    // False leaves out the single-instance test (tests that run several application objects).
    bool istanzaUnica = true;
    // True while the working state is open (between a successful start and its end).
    bool avviato() const { return avviato_; }
    // Brings the main window to the front (asked by a second start).
    void portainprimopiano();
    // The main window's title: the program, and while the working state is open the company,
    // the user and the current fiscal year.
    QString titolo() const;
    void aggiornatitolo();

private:
    bool chiuditutteleform(bool force);
    std::unique_ptr<class IstanzaUnica> istanza_;
    bool avviato_ = false;
};

// The one application object of the run; null before Init and after the shut-down.
extern base *otavrin;

} // namespace tavrin
