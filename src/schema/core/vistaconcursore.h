#pragma once
#include "frame/core/cursorevista.h"
#include "frame/core/supercursor.h"

#include <memory>

namespace tavrin {

// A further use of a local view under a new unique alias, opened without data, wrapped in a
// record cursor of the given class that writes through the company link. The record cursor is
// released (reverting what was not saved) before the view is closed.
class VistaConCursore {
public:
    VistaConCursore(const QString &vista, const QString &classe);
    ~VistaConCursore();
    VistaConCursore(const VistaConCursore &) = delete;
    VistaConCursore &operator=(const VistaConCursore &) = delete;

    // False when the view or the class is unknown or the view's columns could not be read.
    bool valido() const { return valido_; }
    CursoreVista *cursore() const { return cursore_.get(); }
    supercursor *sc() const { return sc_.get(); }
    template <class T> T *come() const { return dynamic_cast<T *>(sc_.get()); }

private:
    std::unique_ptr<CursoreVista> cursore_;
    std::unique_ptr<supercursor> sc_;
    bool valido_ = false;
};

} // namespace tavrin
