#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace tavrin {

// What the about box shows of the open company, handed over by whoever owns it (the start-up
// installs it once the company data, the id counters and the report environment exist).
class FonteInformazioni {
public:
    virtual ~FonteInformazioni() = default;
    virtual QString denominazione() const = 0;   // the company name
    virtual int qualecont() const = 0;           // the kind of accounting
    // The "versione" counter of table ids; no value when the row is missing.
    virtual std::optional<qint64> versioneArchivi() const = 0;
    virtual QString archiviPondra() const = 0;   // the path of the linked family archive
    // The report layouts found: title and file name, in the order of the layout list.
    virtual QList<QPair<QString, QString>> elencoReport() const = 0;
};

// Installs the source; returns the previous one. The caller keeps ownership.
FonteInformazioni *impostaFonteInformazioni(FonteInformazioni *fonte);
FonteInformazioni *fonteInformazioni();

} // namespace tavrin
