# The layer check itself, on one-file source trees: each case writes a file holding one include
# and runs the check on it, which must pass or fail as the case says (a failure naming the file).
# Run as: cmake -DCHECK=<repo>/tests/layers/CheckLayers.cmake -DWORK_DIR=<scratch folder> -P CheckLayersTest.cmake
if(NOT CHECK OR NOT WORK_DIR)
  message(FATAL_ERROR "CHECK and WORK_DIR must be set")
endif()

# including file | included header | verdict
set(cases
  "learners/gradual/qt/Form.cpp|\"mainwindow/Manuals.h\"|fails"
  "learners/gradual/qt/Form.cpp|\"mainwindow/qt/frmAboutKestov.h\"|fails"
  "learners/maxent/qt/Form.h|\"mainwindow/qt/Form1.h\"|fails"
  "results/qt/frmPrinting.cpp|\"mainwindow/qt/Form1.h\"|fails"
  "learners/gradual/qt/Form.cpp|\"help/qt/frmAboutKestov.h\"|passes"
  "learners/gradual/qt/Form.cpp|\"learners/qt/LearnerProgressBox.h\"|passes"
  "learners/gradual/qt/Form.cpp|\"platform/qt/WindowPlacement.h\"|passes"
  "learners/gradual/qt/Form.cpp|<QWidget>|passes"
  "mainwindow/qt/Host.cpp|\"learners/gradual/qt/GLA.h\"|passes"
  "mainwindow/qt/Host.cpp|\"app/Screenshots.h\"|fails"
  "app/main.cpp|\"mainwindow/qt/Form1.h\"|passes"
  "platform/qt/Ui.cpp|\"data/KestovState.h\"|fails"
  "learners/gradual/Core.cpp|\"learners/gradual/qt/GLA.h\"|fails"
  "learners/gradual/Core.cpp|<QString>|fails"
  "learners/gradual/Core.cpp|\"help/Manuals.h\"|passes"
  "mainwindow/StartUp.cpp|\"learners/qt/LearnerProgressBox.h\"|fails"
  "mainwindow/StartUp.cpp|\"typology/TypologyReport.h\"|passes"
  "data/Reader.cpp|\"settings/UserChoices.h\"|fails"
  "settings/UserChoices.cpp|\"data/DataSet.h\"|passes"
  "newfolder/Thing.cpp|\"platform/Paths.h\"|fails")

set(failures "")
set(number 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 file)
  list(GET fields 1 header)
  list(GET fields 2 verdict)
  math(EXPR number "${number} + 1")
  set(tree ${WORK_DIR}/case${number})
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/${file} "// A case of the layer check.\n#include ${header}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DKESTOV_SOURCE_DIR=${tree} -P ${CHECK}
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE errors)
  if(verdict STREQUAL "passes" AND NOT rc EQUAL 0)
    string(APPEND failures "  ${file} including ${header} should pass:\n${errors}\n")
  elseif(verdict STREQUAL "fails" AND (rc EQUAL 0 OR NOT errors MATCHES "${file}"))
    string(APPEND failures "  ${file} including ${header} should fail, naming the file\n")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})

if(failures)
  message(FATAL_ERROR "The layer check judged wrongly:\n${failures}")
endif()
