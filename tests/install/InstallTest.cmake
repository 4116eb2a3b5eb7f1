# Installs the built program into a temporary prefix and checks what a desktop needs there: the
# program in bin/, the program folder in share/kestov with the files Kestov opens, a valid desktop
# entry that starts Kestov on the file it is given, and the icon the entry names.
set(prefix ${WORK_DIR}/install-prefix)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(file bin/kestov share/kestov/KestovAuxiliarySoftwareLocations.txt
    share/kestov/KestovRememberUserChoices.txt share/kestov/DefaultSettings.ini
    share/kestov/TinyIllustrativeFile.txt share/kestov/KestovManual_2.5.pdf share/kestov/KestovManual.odt
    share/applications/kestov.desktop share/icons/hicolor/scalable/apps/kestov.svg)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the installation lacks ${file}")
  endif()
endforeach()
find_program(VALIDATE desktop-file-validate REQUIRED)
execute_process(COMMAND ${VALIDATE} ${prefix}/share/applications/kestov.desktop
  RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT result EQUAL 0 OR said MATCHES "error")
  message(FATAL_ERROR "the desktop entry is not valid: ${said}")
endif()
file(STRINGS ${prefix}/share/applications/kestov.desktop exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=kestov %f")
  message(FATAL_ERROR "the desktop entry does not start Kestov on the file it is given: ${exec}")
endif()
file(STRINGS ${prefix}/share/applications/kestov.desktop icon REGEX "^Icon=")
if(NOT icon STREQUAL "Icon=kestov")
  message(FATAL_ERROR "the desktop entry names another icon: ${icon}")
endif()
file(REMOVE_RECURSE ${prefix})
