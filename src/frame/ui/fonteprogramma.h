#pragma once
#include "frame/core/fonteinformazioni.h"

namespace tavrin {

// What the about box shows, read from the running program: the company data, the kind of
// accounting of the application object, the "versione" counter through the id allocator and
// the layouts of the report environment. The start-up installs it while the company is open.
class FonteProgramma : public FonteInformazioni {
public:
    QString denominazione() const override;
    int qualecont() const override;
    std::optional<qint64> versioneArchivi() const override;
    QString archiviPondra() const override;
    QList<QPair<QString, QString>> elencoReport() const override;
};

} // namespace tavrin
