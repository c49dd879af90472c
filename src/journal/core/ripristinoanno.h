#pragma once
#include "frame/core/datigen.h"

// Makes a fiscal year current again when the scope ends, unless the owner keeps the year that is
// current then: the routines that write an entry dated in another year make that year current for
// the writing and give the caller's year back on every way out.

namespace tavrin {

class RipristinoAnno {
public:
    explicit RipristinoAnno(int anno) : anno_(anno) {}
    ~RipristinoAnno()
    {
        if (attivo_)
            ripristina();
    }
    RipristinoAnno(const RipristinoAnno &) = delete;
    RipristinoAnno &operator=(const RipristinoAnno &) = delete;

    // Makes the year current now.
    void ripristina()
    {
        if (odatigen && odatigen->esercur != anno_)
            odatigen->puntaesercizio(anno_);
    }
    // The year current at the end of the scope stays current.
    void mantieni() { attivo_ = false; }

private:
    int anno_;
    bool attivo_ = true;
};

} // namespace tavrin
