#pragma once
// Reading back the spreadsheet files the exports write, and answering their save dialog.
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
    QString salvafile(const QString &t, const QString &p) override
    {
        titolo = t;
        proposto = p;
        return risposta;
    }

private:
    SceltaFile *precedente_ = nullptr;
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
