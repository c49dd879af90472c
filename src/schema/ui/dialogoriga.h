#pragma once
#include "frame/ui/chiededato.h"

#include <QHash>
#include <initializer_list>

namespace tavrin {

class CursoreVista;
class textedit_base;

// The small dialog that edits one row of a list in unbound boxes, one per field with its
// caption: it shows the row's fields when it opens, with the focus on the first box, and on
// OK writes the boxes back once the derived dialog's checks pass (a refused value is shown
// and the dialog stays open). Answers true after OK, false after Annulla or Ctrl+W.
class dialogoriga : public chiededato {
    Q_OBJECT
public:
    struct Campo {
        const char *nome;
        const char *caption;
        int larghezza;  // 0: no limit
    };

    dialogoriga(CursoreVista *lista, int riga, std::initializer_list<Campo> campi, QWidget *parent = nullptr);
    bool Init() override;
    QVariant Unload() const override { return confermato_; }

    // Builds the boxes in the widget (which gets the grid) and answers them by field name.
    static QHash<QString, textedit_base *> costruisci(QWidget *corpo, std::initializer_list<Campo> campi);
    // Shows the fields of the row in the boxes.
    static void mostra(const QHash<QString, textedit_base *> &caselle, const CursoreVista &lista, int riga);
    // True when no box holds more characters than its field takes; otherwise the first such box
    // is named in a message and gets the focus.
    static bool lunghezzeammesse(const QHash<QString, textedit_base *> &caselle);
    // A number typed with "," or "." as decimal mark (blank is 0); false when it is not one.
    static bool numero(const QString &testo, double &valore);

protected:
    // Checks the boxes and writes them into the row; false (after its message) keeps it open.
    virtual bool scrivi() = 0;
    QString testo(const QString &campo) const;

    CursoreVista *lista_;
    int riga_;
    QHash<QString, textedit_base *> caselle_;

private:
    QString primo_;
    bool confermato_ = false;
};

} // namespace tavrin
