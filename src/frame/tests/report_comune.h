#pragma once
// Fixtures shared by the report writer's tests.
#include "frame/core/risultato.h"
#include "frame/report/modellopagine.h"
#include "frame/report/reportenv.h"
#include "frame/report/scrittorereport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <cctype>
#include <functional>
#include <string>

namespace tavrin::test {

// Rows of a movement list: `categorie` categories of `conti` accounts each, `perconto` rows per
// account. Amounts are conto-number * 100 + row number + 0.25, every fifth one negative.
inline Risultato movimenti(int categorie, int conti, int perconto)
{
    Risultato r(QStringLiteral("movimenti"), {{QStringLiteral("categoria"), TipoColonna::Testo},
                                              {QStringLiteral("conto"), TipoColonna::Testo},
                                              {QStringLiteral("numreg"), TipoColonna::Intero},
                                              {QStringLiteral("datareg"), TipoColonna::Data},
                                              {QStringLiteral("descr"), TipoColonna::Testo},
                                              {QStringLiteral("importo"), TipoColonna::Numero}});
    r.impostaModificabile(true);
    int numero = 0;
    for (int c = 0; c < categorie; ++c)
        for (int k = 0; k < conti; ++k)
            for (int i = 0; i < perconto; ++i) {
                ++numero;
                const int conto = c * 100 + k + 1;
                const double importo = (i % 5 == 4 ? -1 : 1) * (conto * 100 + i + 0.25);
                r.aggiungi({QStringLiteral("CAT%1").arg(c + 1), QStringLiteral("%1").arg(conto, 6, 10, QLatin1Char('0')),
                            numero, QDate(2012, 1, 1).addDays(numero % 365), QStringLiteral("Movimento %1").arg(numero),
                            importo});
            }
    r.primo();
    return r;
}

// A test case's description as a test name: letters and digits, "_" for the rest.
inline std::string nomeCaso(const char *descrizione)
{
    std::string nome(descrizione);
    for (char &c : nome)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return nome;
}

inline QString scriviFile(const QString &cartella, const QString &nome, const QByteArray &testo)
{
    const QString file = QDir(cartella).absoluteFilePath(nome);
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    f.write(testo);
    return file;
}

// Answers the layout chooser and the destination dialog from fixed choices.
class SceltaScriptata : public SceltaReport {
public:
    SceltaScriptata() { precedente_ = impostaSceltaReport(this); }
    ~SceltaScriptata() override { impostaSceltaReport(precedente_); }
    int riga = 0;          // answer of the chooser
    int dove = 1;          // destination the dialog shows when it closes
    bool stampa = true;    // answer of the destination dialog
    int chiamate = 0;
    QList<QStringList> vista;
    int sceglireport(reportenv &env, const QList<QStringList> &lista) override
    {
        ++chiamate;
        vista = lista;
        env.param_dove = dove;
        return riga;
    }
    bool sceglidestinazione(reportenv &env) override
    {
        ++chiamate;
        env.param_dove = dove;
        return stampa;
    }

private:
    SceltaReport *precedente_ = nullptr;
};

// Answers the layout chooser with the first layout (name, file, ...) that `sceglie` accepts,
// none cancelling the print, and the destination dialog with the printer; records the layouts
// offered.
class SceltaLayoutProva : public SceltaReport {
public:
    explicit SceltaLayoutProva(std::function<bool(const QStringList &layout)> sceglie) : sceglie_(std::move(sceglie))
    {
        precedente_ = impostaSceltaReport(this);
    }
    ~SceltaLayoutProva() override { impostaSceltaReport(precedente_); }
    QList<QStringList> offerti;
    int sceglireport(reportenv &env, const QList<QStringList> &lista) override
    {
        offerti = lista;
        env.param_dove = 1;
        for (int i = 0; i < lista.size(); ++i)
            if (sceglie_(lista[i]))
                return i + 1;
        return 0;
    }
    bool sceglidestinazione(reportenv &env) override
    {
        env.param_dove = 1;
        return true;
    }

private:
    std::function<bool(const QStringList &)> sceglie_;
    SceltaReport *precedente_ = nullptr;
};

// Records the printer prompt and the preview; the prompt sends the print to a PDF file.
class PresentatoreScriptato : public PresentatoreStampa {
public:
    PresentatoreScriptato() { precedente_ = impostaPresentatoreStampa(this); }
    ~PresentatoreScriptato() override { impostaPresentatoreStampa(precedente_); }
    QString pdf;              // where the prompt sends the print
    bool conferma = true;
    int prompt = 0;
    int anteprime = 0;
    ModelloPagine visto;
    bool sceglistampante(QPrinter &printer) override
    {
        ++prompt;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return conferma;
    }
    // Keeps the whole page model of what it shows.
    void anteprima(const LavoroReport &lavoro) override
    {
        ++anteprime;
        QString errore;
        visto = ModelloPagine();
        lavoro.modello(visto, errore);
    }

private:
    PresentatoreStampa *precedente_ = nullptr;
};

} // namespace tavrin::test
