# The API reference: the target `docs` runs Doxygen over the public headers'
# comments into <build tree>/docs/html (index.html). Included after
# VelkPackage.cmake, in velk's own build only: a project that adds velk keeps
# the name `docs` for itself.
#
# The public headers are the ones installed with velk and its test-framework
# components, less the internal ones they include (internal/, detail/). The
# headers are documented in plain // comments: scripts/doxygen-filter gives
# Doxygen the ones that document a declaration as ///. Any warning fails the
# target, so that the reference stays whole.

set(_velk_docs_headers "")
foreach(_velk_t IN LISTS _velk_core _velk_component_found_all)
  get_target_property(_velk_dir ${_velk_t} SOURCE_DIR)
  get_target_property(_velk_files ${_velk_t} HEADER_SET)
  foreach(_velk_file IN LISTS _velk_files)
    cmake_path(ABSOLUTE_PATH _velk_file BASE_DIRECTORY ${_velk_dir})
    cmake_path(RELATIVE_PATH _velk_file BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE _velk_relative)
    if(NOT _velk_relative MATCHES "(^|/)(internal|detail)/")
      list(APPEND _velk_docs_headers ${_velk_file})
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES _velk_docs_headers)
list(SORT _velk_docs_headers)
# velk.h first: Doxygen lists a namespace's members in the order it reads
# them, and Diff and Equal lead.
set(_velk_front ${PROJECT_SOURCE_DIR}/velk/velk.h)
if(NOT _velk_front IN_LIST _velk_docs_headers)
  message(FATAL_ERROR "velk: the docs found no public headers in the installed header sets")
endif()
list(REMOVE_ITEM _velk_docs_headers ${_velk_front})
list(PREPEND _velk_docs_headers ${_velk_front})

find_package(Doxygen QUIET)
find_package(Python3 QUIET COMPONENTS Interpreter)
if(NOT DOXYGEN_FOUND OR NOT Python3_Interpreter_FOUND)
  add_custom_target(docs
    COMMAND ${CMAKE_COMMAND} -E echo "velk: the docs need doxygen and python3 (scripts/install-deps installs them); then configure again"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
  return()
endif()

set(DOXYGEN_PROJECT_NAME velk)
set(DOXYGEN_PROJECT_NUMBER ${PROJECT_VERSION})
set(DOXYGEN_PROJECT_BRIEF "Structural comparison of C++ values, with a readable report of their differences")
set(DOXYGEN_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/docs)
set(DOXYGEN_GENERATE_HTML YES)
set(DOXYGEN_GENERATE_LATEX NO)
set(DOXYGEN_USE_MDFILE_AS_MAINPAGE ${PROJECT_SOURCE_DIR}/docs/reference.md)
# Every header is read through the filter, which keeps each line's number.
# (Doxygen runs the command as one text: no spaces in these paths.)
set(DOXYGEN_FILTER_PATTERNS "*.h=${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/doxygen-filter")
# Files as users include them: velk/path.h, #include <velk/path.h>.
set(DOXYGEN_FULL_PATH_NAMES YES)
set(DOXYGEN_STRIP_FROM_PATH ${PROJECT_SOURCE_DIR})
set(DOXYGEN_STRIP_FROM_INC_PATH ${PROJECT_SOURCE_DIR})
# The comments' first sentence is their summary; members stay in the order
# the header gives them.
set(DOXYGEN_JAVADOC_AUTOBRIEF YES)
set(DOXYGEN_SORT_MEMBER_DOCS NO)
# Every public declaration, commented or not; nothing private, and nothing
# of the namespaces users never touch.
set(DOXYGEN_EXTRACT_ALL YES)
set(DOXYGEN_EXTRACT_PRIVATE NO)
set(DOXYGEN_HIDE_FRIEND_COMPOUNDS YES)
set(DOXYGEN_EXCLUDE_SYMBOLS "*::internal" "*::internal::*" "*::detail" "*::detail::*")
# The reference shows the API, not the headers' code or what they include.
set(DOXYGEN_VERBATIM_HEADERS NO)
set(DOXYGEN_SHOW_INCLUDE_FILES NO)
set(DOXYGEN_SOURCE_BROWSER NO)
set(DOXYGEN_HAVE_DOT NO)
set(DOXYGEN_QUIET YES)
set(DOXYGEN_WARN_AS_ERROR FAIL_ON_WARNINGS)

doxygen_add_docs(docs ${_velk_docs_headers} ${PROJECT_SOURCE_DIR}/docs/reference.md
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "The API reference, into ${PROJECT_BINARY_DIR}/docs/html")
