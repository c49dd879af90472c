#pragma once
#include <QDir>
#include <QString>

namespace tavrin {

// After a restore into a folder other than the one the archive was made from: in every company
// database unpacked under `cartella`, the stored paths of the family's archive (`pathwin`,
// `pathmac`, `pathlinux` of `datigen`) that named a file now unpacked under `cartella` are made
// to name it there, so that the restored company works on its own files and not on the old
// folder's. A path matches by its longest tail of folders that exists under `cartella`;
// services and paths to files not in the archive stay as they are. False with the reason in
// `errore` when a database could not be read or written.
bool ripuntaPercorsiRipristinati(const QString &cartella, QString &errore);

// Who a company database names as its firm, as the company shows it when it opens: its own
// identity (`denom` of `pivadati`) or, for a company linked to a family's archive, the party
// `id_tavrin` of the family's address book.
struct IdentitaAzienda {
    enum Stato {
        Nessuna,     // no file, or a file that is not a company's database
        Letta,
        Illeggibile  // the file or the family's archive could not be read
    };
    Stato stato = Nessuna;
    bool collegata = false;
    int id_tavrin = 0;
    QString nome;  // trimmed; empty when the firm has no name yet or its family is on a server

    // The same firm: both linked to the same party of their families, or both with their own
    // identity; names compared trimmed, case aside (a linked company whose family is on a
    // server is known by its party alone).
    bool stessa(const IdentitaAzienda &altra) const;
    // The name as a question shows it.
    QString descrizione() const;
};

// Reads the identity of the company database `file`, opened read-only. A linked company's
// family archive is looked for first under `famiglie` by the longest tail of its stored path
// (the family unpacked from the same backup), then at the stored path itself.
IdentitaAzienda leggiIdentitaAzienda(const QString &file, const QDir &famiglie);

} // namespace tavrin
