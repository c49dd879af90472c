#pragma once
#include <QString>
#include <array>

namespace tavrin {

// The history of the command prompt for one opening: a ring of 30 entries, one of which is
// always the blank current line, so at most the 29 most recent lines can be recalled.
class StoricoPrompt {
public:
    static constexpr int VOCI = 30;
    static constexpr int LUNGHEZZA = 255;  // the input line

    StoricoPrompt() { svuota(); }

    // Every entry empty; the next line fills entry 1.
    void svuota();
    // Before each input: the browsing starts at the entry the next line fills, which holds
    // 255 blanks (so it counts as filled). Returns the blank input line.
    QString inizioRiga();
    // Up and Down arrows: one entry back or forward, past the empty ones, until one that is not
    // empty or back where it started. Returns the entry padded with blanks to the line's length.
    QString su() { return muovi(-1); }
    QString giu() { return muovi(+1); }
    // Records a line run (trimmed) in the entry `nsave`, which moves on by one, from 30 to 1.
    void registra(const QString &linea);

    int nsave() const { return nsave_; }
    int ntemp() const { return ntemp_; }
    const QString &voce(int n) const { return csave_.at(std::size_t(n - 1)); }

private:
    QString muovi(int verso);
    std::array<QString, VOCI> csave_;
    int nsave_ = 1;
    int ntemp_ = 1;
};

} // namespace tavrin
