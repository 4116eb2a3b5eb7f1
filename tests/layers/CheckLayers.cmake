# Fails when a source file includes a header of a layer above its own. Layers, lowest first:
#   platform, data, settings, then the GUI-free core (results, ranking, arguments, typology,
#   learners, help), then mainwindow, then the program (app).
# Every file belongs to the layer of its top folder, and may include headers of its own layer and
# of the layers below. The core includes neither a window's header (a file in a qt/ folder) nor a
# Qt header. Windows (files in qt/ folders, and the program) follow the same layers: a learner's
# window may use the core's windows (the progress box, the about box) and platform/qt, never the
# main window's; the main window's windows may use the learners' windows. A top folder in no layer
# is reported, so that a new folder is given its place.
# Run as: cmake -DKESTOV_SOURCE_DIR=<repo>/src -P CheckLayers.cmake
if(NOT KESTOV_SOURCE_DIR)
  message(FATAL_ERROR "KESTOV_SOURCE_DIR is not set")
endif()

set(core results ranking arguments typology learners help)
set(allowed_platform platform)
set(allowed_data platform data)
set(allowed_settings platform data settings)
foreach(layer IN LISTS core)
  set(allowed_${layer} platform data settings ${core})
endforeach()
set(allowed_mainwindow platform data settings ${core} mainwindow)
set(allowed_app ${allowed_mainwindow} app)

file(GLOB_RECURSE sources RELATIVE ${KESTOV_SOURCE_DIR} ${KESTOV_SOURCE_DIR}/*.h ${KESTOV_SOURCE_DIR}/*.cpp)
set(violations "")
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" layer "${source}")
  if(NOT source MATCHES "/" OR NOT DEFINED allowed_${layer})
    string(APPEND violations "  ${source} lies in no layer\n")
    continue()
  endif()
  set(window FALSE)
  if(source MATCHES "(^|/)qt/" OR layer STREQUAL "app")
    set(window TRUE)
  endif()
  file(STRINGS ${KESTOV_SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^/\"]+)/([^\"]*)\"")
      set(target_layer "${CMAKE_MATCH_1}")
      set(rest "${CMAKE_MATCH_2}")
      list(FIND allowed_${layer} "${target_layer}" found)
      if(found EQUAL -1)
        string(APPEND violations "  ${source} (${layer}) includes ${target_layer}/${rest}\n")
      elseif(NOT window AND rest MATCHES "(^|/)qt/")
        string(APPEND violations "  ${source} (${layer}, not a window) includes the window ${target_layer}/${rest}\n")
      endif()
    elseif(NOT window AND line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]*)")
      string(APPEND violations "  ${source} (${layer}, not a window) includes the Qt header ${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR
    "Layers must point down (platform < data < settings < core < mainwindow < app):\n${violations}")
endif()
message(STATUS "Every include points down its layers.")
