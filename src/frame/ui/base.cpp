#include "frame/ui/base.h"

namespace tavrin {

base *otavrin = nullptr;

base::base(QObject *parent) : QObject(parent) {}

base::~base()
{
    if (otavrin == this)
        otavrin = nullptr;
}

bool base::Init() { return false; }
bool base::start() { return false; }
bool base::end(bool, bool) { return true; }
bool base::release(bool) { return true; }
void base::revertall() {}
bool base::finestraaperta(const QString &) const { return false; }
void base::bringtofront(const QString &) {}
bool base::caricastringhe() { return false; }
bool base::datigen(bool) { return false; }
void base::caricaarrays() {}
void base::caricaarrayvalute() {}
void base::caricaarraycondpag() {}

} // namespace tavrin
