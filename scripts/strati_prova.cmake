# The test "strati_prova": the layering check of strati.cmake on a small tree of its own, with
# one fault of each kind planted and clean files beside them. Every planted fault must be found,
# and nothing else.
#
#   cmake -DCARTELLA=<scratch folder> -DTAVRIN_QT_GUI=<dirs> -DTAVRIN_QT_WIDGETS=<dirs> -P strati_prova.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/strati.cmake")

set(radice "${CARTELLA}/src")
file(REMOVE_RECURSE "${CARTELLA}")

# file | include | the fault expected ("" for a clean file)
set(casi
  "frame/core/pulito.h|\"frame/core/altro.h\"|"
  "frame/core/altro.h|<QString>|"
  "frame/core/finestra.h|<QWidget>|frame/core/finestra.h: un file core include <QWidget> (Qt widgets)"
  "frame/core/colore.h|<QColor>|frame/core/colore.h: un file core include <QColor> (Qt gui)"
  "frame/core/modulo.h|<QtWidgets/QDialog>|frame/core/modulo.h: un file core include <QtWidgets/QDialog>"
  "frame/core/maschera.h|\"frame/ui/form.h\"|frame/core/maschera.h: un file core include \"frame/ui/form.h\""
  "frame/core/stampa.h|\"frame/report/pagine.h\"|frame/core/stampa.h: un file core include \"frame/report/pagine.h\""
  "frame/report/pagine.h|<QPrinter>|"
  "frame/report/dialogo.h|<QDialog>|frame/report/dialogo.h: un file report include <QDialog> (Qt Widgets)"
  "frame/report/form.h|\"frame/ui/form.h\"|frame/report/form.h: un file report include \"frame/ui/form.h\""
  "frame/ui/form.h|<QDialog>|"
  "frame/core/alto.h|\"schema/core/schema.h\"|frame/core/alto.h: include \"schema/core/schema.h\", di un sottosistema più alto"
  "schema/core/schema.h|\"frame/core/altro.h\"|"
  "schema/ui/scheda.h|\"frame/report/pagine.h\"|"
  "assets/core/cespite.h|\"fiscal/core/registro.h\"|assets/core/cespite.h: include \"fiscal/core/registro.h\", di un sottosistema più alto"
  "frame/tests/test_alto.cpp|\"schema/core/schema.h\"|frame/tests/test_alto.cpp: include \"schema/core/schema.h\", di un sottosistema più alto"
  "frame/tests/test_azienda.cpp|\"testsupport/azienda/ambiente.h\"|frame/tests/test_azienda.cpp: include \"testsupport/azienda/ambiente.h\", di una parte di testsupport più alta"
  "schema/tests/test_azienda.cpp|\"testsupport/azienda/ambiente.h\"|"
  "schema/tests/test_comune.cpp|\"frame/tests/comune.h\"|"
  "schema/core/prova.h|\"frame/tests/comune.h\"|schema/core/prova.h: il codice del programma include il test \"frame/tests/comune.h\""
  "schema/core/aiuto.h|\"testsupport/core/risponditore.h\"|schema/core/aiuto.h: il codice del programma include \"testsupport/core/risponditore.h\""
  "testsupport/core/risponditore.h|\"testsupport/ui/schermata.h\"|testsupport/core/risponditore.h: include \"testsupport/ui/schermata.h\", di una parte di testsupport più alta"
  "testsupport/azienda/ambiente.h|\"schema/core/schema.h\"|"
  "testsupport/libro/libro.h|\"library/core/partita.h\"|"
  "testsupport/libro/demo.h|\"journal/core/librodemo.h\"|testsupport/libro/demo.h: include \"journal/core/librodemo.h\", di un sottosistema più alto"
  "testsupport/demo/demo.h|\"journal/core/librodemo.h\"|"
  "pippo/core/a.h|<QString>|pippo/core/a.h: sottosistema non dichiarato"
  "ledger/extra/b.h|<QString>|ledger/extra/b.h: cartella sconosciuta"
)

set(attesi)
foreach(caso ${casi})
  string(REPLACE "|" ";" campi "${caso}")
  list(GET campi 0 file)
  list(GET campi 1 inclusione)
  list(LENGTH campi n)
  file(APPEND "${radice}/${file}" "#pragma once\n#include ${inclusione}\n")
  if(n GREATER 2)
    list(GET campi 2 atteso)
    if(atteso)
      list(APPEND attesi "${atteso}")
    endif()
  endif()
endforeach()

tavrin_controlla_strati("${radice}" falli)
set(errori)
foreach(a ${attesi})
  set(trovato FALSE)
  foreach(f ${falli})
    string(FIND "${f}" "${a}" pos)
    if(pos EQUAL 0)
      set(trovato TRUE)
    endif()
  endforeach()
  if(NOT trovato)
    list(APPEND errori "non trovato: ${a}")
  endif()
endforeach()
list(LENGTH attesi na)
list(LENGTH falli nf)
if(NOT na EQUAL nf)
  list(JOIN falli "\n    " testo)
  list(APPEND errori "attesi ${na} difetti, trovati ${nf}:\n    ${testo}")
endif()

# The declarations: a library including one it does not declare, one declaring one it does not
# include, and one exact.
file(WRITE "${radice}/ledger/core/voce.h" "#include \"library/core/importi.h\"\n#include \"frame/core/altro.h\"\n")
tavrin_controlla_dipendenze(ledger_core "${radice}/ledger/core" "frame_core;schema_core;Qt6::Core" dip)
set(dip_attesi "ledger_core: i suoi sorgenti includono library_core, che non è nelle sue DEPS"
               "ledger_core: dichiara schema_core nelle DEPS, ma nessun suo sorgente lo include")
if(NOT dip STREQUAL dip_attesi)
  list(APPEND errori "dipendenze: ${dip}")
endif()
tavrin_controlla_dipendenze(ledger_core "${radice}/ledger/core" "library_core;frame_core" dip)
if(dip)
  list(APPEND errori "dipendenze esatte segnalate: ${dip}")
endif()

file(REMOVE_RECURSE "${CARTELLA}")
if(errori)
  list(JOIN errori "\n  " testo)
  message(FATAL_ERROR "il controllo degli strati sbaglia:\n  ${testo}")
endif()
message(STATUS "il controllo degli strati trova ogni difetto piantato")
