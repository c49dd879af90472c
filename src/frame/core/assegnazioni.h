#pragma once
#include "frame/core/cursorevista.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace tavrin {

// The fields of view cursors given a value by a save, so that a save that fails can put them
// back as they were, last first.
class Assegnazioni {
public:
    void imposta(CursoreVista &c, int riga, const QString &campo, const QVariant &valore)
    {
        fatte_.append({&c, riga, campo, c.valore(riga, campo)});
        c.imposta(riga, campo, valore);
    }
    void annulla()
    {
        for (auto it = fatte_.crbegin(); it != fatte_.crend(); ++it)
            it->cursore->imposta(it->riga, it->campo, it->prima);
        fatte_.clear();
    }

private:
    struct Fatta {
        CursoreVista *cursore;
        int riga;
        QString campo;
        QVariant prima;
    };
    QList<Fatta> fatte_;
};

} // namespace tavrin
