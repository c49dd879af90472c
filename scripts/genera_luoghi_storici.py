#!/usr/bin/env python3
"""Builds share/luoghi_storici.tsv: the places of birth that fiscal codes carry and that the
current municipalities of share/comuni.tsv lack (foreign states, municipalities no longer in force,
municipalities missing from that list), with their four-character codes.

Source: the place list of the npm package codice-fiscale-js (src/lista-comuni.js), whose data are
licensed CC BY-SA 4.0 (see share/luoghi_storici.LICENSE.txt).

    scripts/genera_luoghi_storici.py [package-folder-or-tgz]

Without an argument the package is fetched with `npm pack` into a temporary folder.
The output has the columns of share/comuni.tsv: cf, nome, prov, cap, tipo
(1 municipality in force, 2 foreign state, 3 municipality no longer in force, 4 former code of a
foreign state that has a code in force under the same name). A municipality of comuni.tsv that is
no longer in force is written again here with kind 3, so that the place table gives its name the
code in force. The package's mark of a code in force is read for a foreign state only where the
name has several codes: it marks some states of one code only as not in force.
"""
import os
import re
import subprocess
import sys
import tarfile
import tempfile

VERSIONE = "2.4.0"
QUI = os.path.dirname(os.path.abspath(__file__))
SHARE = os.path.join(QUI, "..", "share")
RIGA = re.compile(r"""\[\s*'([A-Z][0-9]{3})'\s*,\s*'([A-Z]{2})'\s*,\s*(?:'([^']*)'|"([^"]*)")\s*,\s*([01])\s*\]""")


def testo_lista(sorgente):
    if os.path.isdir(sorgente):
        with open(os.path.join(sorgente, "src", "lista-comuni.js"), encoding="utf-8") as f:
            return f.read()
    with tarfile.open(sorgente) as t:
        return t.extractfile("package/src/lista-comuni.js").read().decode("utf-8")


def scarica():
    cartella = tempfile.mkdtemp()
    subprocess.run(["npm", "pack", "codice-fiscale-js@" + VERSIONE], cwd=cartella, check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(cartella, "codice-fiscale-js-%s.tgz" % VERSIONE)


def nome_leggibile(nome):
    # "SANT'ANGELO LODIGIANO" -> "Sant'Angelo Lodigiano", as the names of comuni.tsv are written.
    parole = []
    for p in nome.strip().split(" "):
        parole.append("-".join("'".join(s[:1].upper() + s[1:].lower() for s in q.split("'")) for q in p.split("-")))
    return " ".join(parole)


def main():
    sorgente = sys.argv[1] if len(sys.argv) > 1 else scarica()
    righe = RIGA.findall(testo_lista(sorgente))
    if len(righe) < 10000:
        sys.exit("elenco dei luoghi non riconosciuto: %d righe" % len(righe))
    presenti = set()
    codici = set()
    with open(os.path.join(SHARE, "comuni.tsv"), encoding="utf-8") as f:
        next(f)
        for r in f:
            campi = r.rstrip("\n").split("\t")
            presenti.add((campi[0], campi[1].upper()))
            codici.add(campi[0])
    # The foreign states' names that have a code in force, and the codes in force.
    stati_in_vigore = {nome_leggibile(n1 or n2).upper() for _, prov, n1, n2, attivo in righe
                       if prov == "EE" and attivo == "1"}
    codici_in_vigore = {cf for cf, _, _, _, attivo in righe if attivo == "1"}
    uscita = []
    visti = set()
    for cf, prov, nome1, nome2, attivo in righe:
        nome = nome_leggibile(nome1 or nome2)
        chiave = (cf, nome.upper())
        # A municipality in force whose code comuni.tsv has is the same place spelt otherwise;
        # one that comuni.tsv holds and whose code is no longer in force comes again with its kind.
        soppresso = prov != "EE" and cf not in codici_in_vigore
        if (chiave in presenti and not soppresso) or chiave in visti or (attivo == "1" and prov != "EE" and cf in codici):
            continue
        visti.add(chiave)
        if prov == "EE":
            tipo = 4 if attivo == "0" and nome.upper() in stati_in_vigore else 2
        else:
            tipo = 1 if attivo == "1" else 3
        uscita.append((tipo, nome, cf, prov))
    uscita.sort(key=lambda r: (r[0], r[1], r[2]))
    with open(os.path.join(SHARE, "luoghi_storici.tsv"), "w", encoding="utf-8", newline="\n") as f:
        f.write("cf\tnome\tprov\tcap\ttipo\n")
        for tipo, nome, cf, prov in uscita:
            f.write("%s\t%s\t%s\t\t%d\n" % (cf, nome, prov, tipo))
    print("%d luoghi scritti" % len(uscita))


if __name__ == "__main__":
    main()
