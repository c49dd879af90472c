# The test "maiuscole_prova": the check of maiuscole.cmake on a small tree of its own, with pairs
# of function names planted beside the names it must leave alone (variables, a class beside its
# accessor, Qt's signal, test code). Every planted pair must be found, and nothing else.
#
#   cmake -DCARTELLA=<scratch folder> -P maiuscole_prova.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/maiuscole.cmake")

set(radice "${CARTELLA}/src")
file(REMOVE_RECURSE "${CARTELLA}")

# Two definitions that differ only in case, in two subsystems.
file(WRITE "${radice}/library/core/archivio.cpp"
     "bool scriviPartita(Transazione &t, Partita &partita, int modo)\n{\n    return t.aperta();\n}\n")
file(WRITE "${radice}/journal/core/salva.cpp"
     "EsitoSalvataggio scrivipartita(Partita &partita, const Opzioni &o)\n{\n    return {};\n}\n"
     "namespace {\nstd::optional<QHash<QString, Voce>> leggiPiano(database_link &link)\n{\n    return {};\n}\n}\n")
# A member declared in a class, its parameters on the next line; one without parameters.
file(WRITE "${radice}/schema/ui/impgen.h"
     "class IMPGEN : public base {\npublic:\n    void leggipiano();\n    bool leggiVoce(\n        int a);\n};\n")
file(WRITE "${radice}/ledger/core/voce.cpp" "static std::unique_ptr<Risultato> leggivoce(const QString &id)\n{\n}\n")
# Left alone: one-letter column helpers beside variables of one letter, a class beside its
# accessor, Qt's signal beside a function, a call in a declaration, the tests.
file(WRITE "${radice}/schema/core/schema.cpp"
     "DefCampo C(const char *n, int l) { return {}; }\nDefCampo D(const char *n, int d) { return {}; }\n")
file(WRITE "${radice}/frame/core/elenco.cpp"
     "void apri()\n{\n    Connessione c(file_, true);\n    const QDir d(cartella);\n    Lettore l(o, dove);\n}\n"
     "bool supercursor::datachanged()\n{\n    emit dataChanged(index(0, c), index(1, c));\n    return false;\n}\n")
file(WRITE "${radice}/registry/ui/pagine.h"
     "class PaginaBanca : public QWidget {\npublic:\n    explicit PaginaBanca(QWidget *parent = nullptr);\n};\n"
     "class ANAGFORN {\n    PaginaBanca *paginabanca() const { return p7_; }\n};\n")
file(WRITE "${radice}/frame/tests/test_nomi.cpp" "void aiutoProva(int a) {}\nvoid aiutoprova(int a) {}\n")
file(WRITE "${radice}/testsupport/core/aiuto.h" "void rigaScritta(int a);\nvoid rigascritta(int a);\n")

set(attesi "scriviPartita / scrivipartita" "leggiPiano / leggipiano" "leggiVoce / leggivoce")
tavrin_controlla_maiuscole("${radice}" falli)
set(errori)
foreach(a ${attesi})
  set(trovato FALSE)
  foreach(f ${falli})
    string(FIND "${f}" "${a} (" at)
    if(at EQUAL 0)
      set(trovato TRUE)
    endif()
  endforeach()
  if(NOT trovato)
    list(APPEND errori "coppia non trovata: ${a}")
  endif()
endforeach()
list(LENGTH attesi n_attesi)
list(LENGTH falli n_falli)
if(NOT n_falli EQUAL n_attesi)
  list(JOIN falli "\n  " testo)
  list(APPEND errori "trovate ${n_falli} coppie invece di ${n_attesi}:\n  ${testo}")
endif()
file(REMOVE_RECURSE "${CARTELLA}")
if(errori)
  list(JOIN errori "\n" testo)
  message(FATAL_ERROR "${testo}")
endif()
message(STATUS "maiuscole_prova: ${n_attesi} coppie trovate, nessun falso allarme")
