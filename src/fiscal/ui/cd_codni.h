#pragma once
#include "fiscal/core/dichiarante.h"
#include "frame/core/risultato.h"
#include "frame/ui/chiededato.h"

#include <QHash>
#include <memory>

class QStackedWidget;

namespace tavrin {

class ModelloRisultato;
class check_base;
class optgroup_base;
class textedit_base;

// "Comunicazione Codici IVA non imponibili/esenti": the VAT codes the firm uses for each article
// of the non-taxable and exempt operations (page 1, with the codes shown for reference) and, in
// export mode, the declarant of the older yearly customer and supplier list file, another
// subject (page 2) or a natural person (page 3). It reads and writes the current row of the
// settings cursor (civa1 to civa9 and the declarant), which its caller saves, and in export mode
// the current row of the file's header cursor. Answers true when OK completed.
class CD_CODNI : public chiededato {
    Q_OBJECT
public:
    CD_CODNI(Risultato &impostazioni, Risultato *testata = nullptr, QWidget *parent = nullptr);
    ~CD_CODNI() override;

    bool Init() override;
    QVariant Unload() const override { return esito_; }
    void reject() override;

    // OK, on whatever page is shown.
    void conferma();
    // 1 the codes, 2 another subject, 3 a natural person.
    int pagina() const;

private:
    void costruiscicodici(QWidget *p);
    void costruiscisoggetto(QWidget *p, bool fisica);
    void mostrapagina(int n);
    DichiaranteElenco raccogli() const;
    void mostradichiarante(const DichiaranteElenco &d);
    textedit_base *casella(const QString &nome) const { return caselle_.value(nome); }

    Risultato &impostazioni_;
    Risultato *testata_;
    bool esito_ = false;
    std::unique_ptr<Risultato> codiciiva_;
    ModelloRisultato *modello_ = nullptr;
    QStackedWidget *pagine_;
    QHash<QString, textedit_base *> caselle_;
    optgroup_base *tipog_ = nullptr, *tipof_ = nullptr, *sesso_ = nullptr;
    check_base *predispostag_ = nullptr, *predispostaf_ = nullptr;
};

} // namespace tavrin

// The cursors reach the dialog opened by name as pointers.
Q_DECLARE_METATYPE(tavrin::Risultato *)
