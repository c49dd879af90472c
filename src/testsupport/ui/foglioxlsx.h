#pragma once
// Reading back the spreadsheet files the exports write, and answering their save dialog.
#include "frame/core/globali.h"
#include "frame/report/esportazione.h"

#include <QByteArray>
#include <QMap>
#include <QString>

namespace tavrin::test {

// Answers the save dialog "Nome File" with a fixed name ("" cancels) and records what it saw.
class SceltaFileScriptata : public SceltaFile {
public:
    SceltaFileScriptata() { precedente_ = impostaSceltaFile(this); }
    ~SceltaFileScriptata() override { impostaSceltaFile(precedente_); }
    QString risposta;
    QString titolo, proposto;
    QString filtro;  // the kinds of a file other than a spreadsheet; "" for a spreadsheet
    QString salvafile(const QString &t, const QString &p) override
    {
        titolo = t;
        proposto = p;
        return risposta;
    }
    QString salvafiletipo(const QString &t, const QString &p, const QString &f) override
    {
        filtro = f;
        return salvafile(t, p);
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
QByteArray leggiZip(const QString &file, const char *voce);

// The cells of a sheet: reference → (type attribute, style present, text or value).
struct Cella {
    QString tipo;
    bool stile = false;
    QString valore;
};
QMap<QString, Cella> celle(const QByteArray &xml);

} // namespace tavrin::test
