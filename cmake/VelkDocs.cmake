# The API reference: the target `docs` runs Doxygen over the public headers'
# comments into <build tree>/docs/html (index.html). Included in velk's own
# build only (a project that adds velk keeps the name `docs` for itself),
# after VelkPackage.cmake, whose lists of the installed targets it reads.
#
# The public headers are the ones installed with velk and its test-framework
# components, less the internal ones they include (internal/, detail/),
# except the few internal headers that define public types for every layer
# (the failure type, the reporter interface, the option handle, paths),
# which the public headers include and whose velk:: declarations the
# reference shows; EXCLUDE_SYMBOLS leaves their internal namespaces out. The
# headers are documented in plain // comments: scripts/doxygen-filter gives
# Doxygen the ones that document a declaration as ///. Any warning fails the
# target, so that the reference stays whole.

set(_velk_docs_headers "")
set(_velk_docs_api_internal internal/core/failure.h internal/core/option.h internal/core/reporter.h
                            internal/vocabulary/path.h)
list(TRANSFORM _velk_docs_api_internal PREPEND velk/)
foreach(_velk_t IN LISTS _velk_core _velk_component_found_all)
  get_target_property(_velk_dir ${_velk_t} SOURCE_DIR)
  get_target_property(_velk_files ${_velk_t} HEADER_SET)
  foreach(_velk_file IN LISTS _velk_files)
    cmake_path(ABSOLUTE_PATH _velk_file BASE_DIRECTORY ${_velk_dir})
    cmake_path(RELATIVE_PATH _velk_file BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE _velk_relative)
    if(NOT _velk_relative MATCHES "(^|/)(internal|detail)/" OR _velk_relative IN_LIST _velk_docs_api_internal)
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
# The filter's own test: what it makes documentation, on small headers.
if(VELK_BUILD_TESTS AND Python3_Interpreter_FOUND)
  add_test(NAME DoxygenFilter COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/doxygen-filter-test)
endif()
if(NOT DOXYGEN_FOUND OR NOT Python3_Interpreter_FOUND)
  add_custom_target(docs
    COMMAND ${CMAKE_COMMAND} -E echo "velk: the docs need doxygen and python3 (scripts/install-deps installs them); then configure again"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
  return()
endif()

# docs/Doxyfile.in holds the settings; the target starts from an empty
# html/, since Doxygen leaves the pages of a previous run (a header gone
# would keep its page).
set(VELK_DOCS_OUTPUT ${PROJECT_BINARY_DIR}/docs)
set(VELK_DOCS_INPUT "")
foreach(_velk_file IN LISTS _velk_docs_headers ITEMS ${PROJECT_SOURCE_DIR}/docs/reference.md)
  string(APPEND VELK_DOCS_INPUT " \\\n    \"${_velk_file}\"")
endforeach()
configure_file(docs/Doxyfile.in ${PROJECT_BINARY_DIR}/Doxyfile @ONLY)
add_custom_target(docs
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VELK_DOCS_OUTPUT}/html
  COMMAND Doxygen::doxygen ${PROJECT_BINARY_DIR}/Doxyfile
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "The API reference, into ${VELK_DOCS_OUTPUT}/html"
  VERBATIM)
