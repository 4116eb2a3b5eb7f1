# Fails when the sources keep working space in `mutable` or `thread_local` storage. Working space
# belongs to the object made for one computation, as a plain member, and the functions that write
# it are not const (README, Layout), so that what a call changes shows in its signature.
# Run as: cmake -DKESTOV_SOURCE_DIR=<repo>/src -P CheckWorkingSpace.cmake
if(NOT KESTOV_SOURCE_DIR)
  message(FATAL_ERROR "KESTOV_SOURCE_DIR is not set")
endif()

file(GLOB_RECURSE sources RELATIVE ${KESTOV_SOURCE_DIR} ${KESTOV_SOURCE_DIR}/*.h ${KESTOV_SOURCE_DIR}/*.cpp)
set(found "")
foreach(source IN LISTS sources)
  file(STRINGS ${KESTOV_SOURCE_DIR}/${source} lines REGEX "(mutable|thread_local)[ \t]")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(NOT line MATCHES "^//" AND line MATCHES "(^|[^A-Za-z0-9_])(mutable|thread_local)[ \t]")
      string(APPEND found "  ${source}: ${line}\n")
    endif()
  endforeach()
endforeach()

if(found)
  message(FATAL_ERROR "Working space kept in mutable or thread_local storage; make it a plain member of the computation's object:\n${found}")
endif()
message(STATUS "No working space in mutable or thread_local storage.")
