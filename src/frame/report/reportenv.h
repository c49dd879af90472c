#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace tavrin {

class FlussoRighe;
class Risultato;
class reportenv;

// The report parameters, in their declared order: kind, name, default.
#define TAVRIN_PARAMETRI_REPORT(X)                                                                   \
    X(QString, param_report, QString())                                                              \
    X(int, param_dove, 1)                                                                            \
    X(int, param_reportnum, 0)                                                                       \
    X(bool, annullato, false)                                                                        \
    X(int, valutacur, 0)                                                                             \
    X(QString, titoloreport, QString())                                                              \
    X(int, swreport, 0)                                                                              \
    X(double, totatti, 0.0)                                                                          \
    X(double, totpassi, 0.0)                                                                         \
    X(double, totcosti, 0.0)                                                                         \
    X(double, totricavi, 0.0)                                                                        \
    X(double, totordine, 0.0)                                                                        \
    X(double, saldopatrim, 0.0)                                                                      \
    X(double, saldoecon, 0.0)                                                                        \
    X(double, sbilancio, 0.0)                                                                        \
    X(double, sospesi, 0.0)                                                                          \
    X(QString, descr, QString())                                                                     \
    X(int, esercizio, 0)                                                                             \
    X(int, pag_da, 0)                                                                                \
    X(int, pag_a, 0)                                                                                 \
    X(QString, inte, QString())                                                                      \
    X(QString, contonimp, QString())                                                                 \
    X(QString, contocnap, QString())                                                                 \
    X(QString, contorimbf, QString())                                                                \
    X(QString, contospimp, QString())                                                                \
    X(QString, contoclifo, QString())                                                                \
    X(QDate, data_da, QDate())                                                                       \
    X(QDate, data_a, QDate())                                                                        \
    X(int, swreport2, 0)                                                                             \
    X(QString, indir, QString())                                                                     \
    X(QString, note, QString())                                                                      \
    X(double, totimponib, 0.0)                                                                       \
    X(QString, campo1, QString())                                                                    \
    X(QString, campo2, QString())                                                                    \
    X(QString, campo3, QString())                                                                    \
    X(QString, campo4, QString())                                                                    \
    X(QString, campo5, QString())                                                                    \
    X(QString, campo6, QString())                                                                    \
    X(QString, campo7, QString())                                                                    \
    X(QString, contoirpef, QString())                                                                \
    X(QString, campo8, QString())                                                                    \
    X(QString, campo9, QString())                                                                    \
    X(QString, campo10, QString())                                                                   \
    X(QString, campo11, QString())                                                                   \
    X(QString, campo12, QString())                                                                   \
    X(QString, campo13, QString())                                                                   \
    X(double, importo1, 0.0)                                                                         \
    X(double, importo2, 0.0)                                                                         \
    X(double, importo3, 0.0)                                                                         \
    X(double, importo4, 0.0)                                                                         \
    X(bool, param_sceglistampante, true)                                                             \
    X(bool, param_carta_inte, false)

// Who shows the layout chooser `stampa2` and the destination dialog `stampa`: the program's
// dialogs, or a script in tests. The dialogs' controls write param_dove, param_sceglistampante
// and param_carta_inte of the environment they are given.
class SceltaReport {
public:
    virtual ~SceltaReport() = default;
    // `stampa2` over the layout list: the chosen row from 1 on "Stampa", 0 on "Chiudi" or the
    // close box.
    virtual int sceglireport(reportenv &env, const QList<QStringList> &lista) = 0;
    // `stampa`: true on "Stampa", false on "Chiudi".
    virtual bool sceglidestinazione(reportenv &env) = 0;
};
// Installs the chooser; returns the previous one. The caller keeps ownership.
SceltaReport *impostaSceltaReport(SceltaReport *s);

// The print environment: the report parameters that prints fill and layouts read, the search
// and choice of layouts, and the print run.
class reportenv {
public:
    // `cartella`: the folder of the layouts; empty for the program's share/reports.
    explicit reportenv(const QString &cartella = QString());

#define TAVRIN_DICHIARA(tipo, nome, predefinito) tipo nome = predefinito;
    TAVRIN_PARAMETRI_REPORT(TAVRIN_DICHIARA)
#undef TAVRIN_DICHIARA

    // The company name that the footer text shows; creaReportenv sets it to the open company's.
    std::function<QString()> denominazione;

    // Every parameter back to its default, then param_sceglistampante true.
    void reset();
    // The parameters by name, as the layouts see them.
    QVariantMap parametri() const;

    // The layout list: rows of title, full path, extra text, key, tags, sorted by title; the
    // single row "Nessuna disponibile" when none qualifies. "*" in the pattern stands for any
    // run of characters, letter case does not count; the key is compared exactly, empty: any.
    void cercareport(QList<QStringList> &lista, const QString &pattern = QStringLiteral("*"),
                     const QString &key = QString()) const;
    // Searches, then lets the user choose in `stampa2`.
    void chiediqualereport(QList<QStringList> &lista, const QString &pattern, const QString &key = QString());
    // Prints param_report over the rows to the destination in param_dove.
    void stampapredefinita(const Risultato &cursore);
    // The same over rows read forward in blocks, from the first at each run.
    void stampapredefinita(FlussoRighe &righe);
    // Prints one named layout, asking only the destination.
    void stampa(const QString &layout, const Risultato &cursore);
    // The footer text of the layouts.
    QString stampatoil(bool llsolodata = false) const;
    QString stampatoil(bool llsolodata, const QDate &oggi) const;

    QString cartellaReport() const { return cartella_; }
    // The file of a layout given by full path, or by bare name (letter case aside, with or
    // without extension) in the layouts' folder; "" when there is none.
    QString trovaLayout(const QString &nome) const;

private:
    template <class Righe> void stampaPredefinitaDalleRighe(Righe &cursore);
    QString cartella_;
};

// The one environment of the run: created by the start, released by the end.
extern std::unique_ptr<reportenv> oreportenv;
void creaReportenv(const QString &cartella = QString());
void rilasciaReportenv();

} // namespace tavrin
