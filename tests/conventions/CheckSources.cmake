# Fails when a line of the sources shows a habit the code base keeps out:
#   CHECK=steps          a comment numbering steps ("Step 4", "Steps 11 and 12"): a reader of the code
#                        cannot follow numbers of a list the code does not hold, so comments name the steps;
#   CHECK=working-space  working space kept in `mutable` or `thread_local` storage: it belongs to the
#                        object made for one computation, as a plain member, and the functions that write it
#                        are not const (README, Layout), so that what a call changes shows in its signature.
# Run as: cmake -DKESTOV_SOURCE_DIR=<repo>/src -DCHECK=<check> -P CheckSources.cmake
if(NOT KESTOV_SOURCE_DIR)
  message(FATAL_ERROR "KESTOV_SOURCE_DIR is not set")
endif()

# `select` finds the candidate lines; `keep`, when set, is what a found line must also match, and
# `code_only` passes over lines that are comments.
if(CHECK STREQUAL "steps")
  set(select "(//|/\\*).*[Ss][Tt][Ee][Pp][Ss]?[ \t]+[0-9]")
  set(keep "")
  set(code_only FALSE)
  set(failure "Comments that number steps; name the steps instead:")
  set(success "No comment numbers steps.")
elseif(CHECK STREQUAL "working-space")
  set(select "(mutable|thread_local)[ \t]")
  set(keep "(^|[^A-Za-z0-9_])(mutable|thread_local)[ \t]")
  set(code_only TRUE)
  set(failure "Working space kept in mutable or thread_local storage; make it a plain member of the computation's object:")
  set(success "No working space in mutable or thread_local storage.")
else()
  message(FATAL_ERROR "CHECK must be steps or working-space, not '${CHECK}'")
endif()

file(GLOB_RECURSE sources RELATIVE ${KESTOV_SOURCE_DIR} ${KESTOV_SOURCE_DIR}/*.h ${KESTOV_SOURCE_DIR}/*.cpp)
set(found "")
foreach(source IN LISTS sources)
  file(STRINGS ${KESTOV_SOURCE_DIR}/${source} lines REGEX "${select}")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(code_only AND line MATCHES "^//")
      continue()
    endif()
    if(keep STREQUAL "" OR line MATCHES "${keep}")
      string(APPEND found "  ${source}: ${line}\n")
    endif()
  endforeach()
endforeach()

if(found)
  message(FATAL_ERROR "${failure}\n${found}")
endif()
message(STATUS "${success}")
