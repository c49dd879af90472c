#pragma once
// Fixtures shared by the report writer's tests.
#include "frame/core/risultato.h"
#include "frame/report/modellopagine.h"
#include "frame/core/globali.h"
#include "frame/report/esportazione.h"
#include "frame/report/reportenv.h"
#include "frame/report/scrittorereport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <cctype>
#include <string>
#include <zip.h>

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
    void anteprima(const ModelloPagine &modello) override
    {
        ++anteprime;
        visto = modello;
    }

private:
    PresentatoreStampa *precedente_ = nullptr;
};

// Answers the save dialog "Nome File" with a fixed name ("" cancels) and records what it saw.
class SceltaFileScriptata : public SceltaFile {
public:
    SceltaFileScriptata() { precedente_ = impostaSceltaFile(this); }
    ~SceltaFileScriptata() override { impostaSceltaFile(precedente_); }
    QString risposta;
    QString titolo, proposto;
    QString salvafile(const QString &t, const QString &p) override
    {
        titolo = t;
        proposto = p;
        return risposta;
    }

private:
    SceltaFile *precedente_ = nullptr;
};

// Keeps the folder globals of the test and puts them back.
class CartelleDitta {
public:
    CartelleDitta() : dat_(pathdat), base_(pathbase) {}
    ~CartelleDitta()
    {
        pathdat = dat_;
        pathbase = base_;
    }

private:
    QString dat_, base_;
};

// One entry of a zip file, "" when it cannot be read.
inline QByteArray leggiZip(const QString &file, const char *voce)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z)
        return {};
    QByteArray dati;
    zip_stat_t st;
    if (zip_stat(z, voce, 0, &st) == 0) {
        if (zip_file_t *f = zip_fopen(z, voce, 0)) {
            dati.resize(qsizetype(st.size));
            if (zip_fread(f, dati.data(), st.size) != zip_int64_t(st.size))
                dati.clear();
            zip_fclose(f);
        }
    }
    zip_close(z);
    return dati;
}

} // namespace tavrin::test
