# Fails when a comment in the sources numbers steps ("Step 4", "Steps 11 and 12"): a reader of the
# code cannot follow numbers of a list the code does not hold, so comments name the steps instead.
# Run as: cmake -DKESTOV_SOURCE_DIR=<repo>/src -P CheckStepComments.cmake
if(NOT KESTOV_SOURCE_DIR)
  message(FATAL_ERROR "KESTOV_SOURCE_DIR is not set")
endif()

file(GLOB_RECURSE sources RELATIVE ${KESTOV_SOURCE_DIR} ${KESTOV_SOURCE_DIR}/*.h ${KESTOV_SOURCE_DIR}/*.cpp)
set(found "")
foreach(source IN LISTS sources)
  file(STRINGS ${KESTOV_SOURCE_DIR}/${source} lines REGEX "(//|/\\*).*[Ss][Tt][Ee][Pp][Ss]?[ \t]+[0-9]")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    string(APPEND found "  ${source}: ${line}\n")
  endforeach()
endforeach()

if(found)
  message(FATAL_ERROR "Comments that number steps; name the steps instead:\n${found}")
endif()
message(STATUS "No comment numbers steps.")
