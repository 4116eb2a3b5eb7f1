# Fails when a source file includes a header of a layer above its own. Layers, lowest first:
#   platform, data, settings, then the GUI-free core (results, ranking, arguments, typology,
#   learners), then mainwindow and the program's main. Windows (files in qt/ folders) may use any
#   layer; the core includes neither a window's header nor a Qt header.
# Run as: cmake -DKESTOV_SOURCE_DIR=<repo>/src -P CheckLayers.cmake
if(NOT KESTOV_SOURCE_DIR)
  message(FATAL_ERROR "KESTOV_SOURCE_DIR is not set")
endif()

set(core results ranking arguments typology learners)
set(allowed_platform platform)
set(allowed_data platform data)
set(allowed_settings platform data settings)
foreach(layer IN LISTS core)
  set(allowed_${layer} platform data settings ${core})
endforeach()

file(GLOB_RECURSE sources RELATIVE ${KESTOV_SOURCE_DIR} ${KESTOV_SOURCE_DIR}/*.h ${KESTOV_SOURCE_DIR}/*.cpp)
set(violations "")
foreach(source IN LISTS sources)
  if(source MATCHES "(^|/)qt/")
    continue()
  endif()
  string(REGEX MATCH "^[^/]+" layer "${source}")
  if(NOT DEFINED allowed_${layer})
    continue()  # mainwindow and app may use every layer
  endif()
  file(STRINGS ${KESTOV_SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^/\"]+)/([^\"]*)\"")
      set(target_layer "${CMAKE_MATCH_1}")
      set(rest "${CMAKE_MATCH_2}")
      list(FIND allowed_${layer} "${target_layer}" found)
      if(found EQUAL -1 OR rest MATCHES "(^|/)qt/")
        string(APPEND violations "  ${source} (${layer}) includes ${target_layer}/${rest}\n")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]*)")
      string(APPEND violations "  ${source} (${layer}) includes the Qt header ${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Layers must point down (platform < data < settings < core < mainwindow):\n${violations}")
endif()
message(STATUS "Every include points down its layers.")
