#include "frame/core/transazione.h"

#include "frame/core/database_link.h"

namespace tavrin {

Transazione::Transazione(database_link &link) : link_(link)
{
    aperta_ = link_.begintransaction();
}

Transazione::~Transazione()
{
    rollback();
}

bool Transazione::commit()
{
    if (!aperta_)
        return false;
    aperta_ = false;
    return link_.commit();
}

void Transazione::rollback()
{
    if (!aperta_)
        return;
    aperta_ = false;
    link_.rollback();
}

} // namespace tavrin
