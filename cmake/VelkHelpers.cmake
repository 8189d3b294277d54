# velk_set_warnings(target): the warning set every target is built with.
function(velk_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(VELK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# velk_public_headers(target INTERFACE|PUBLIC header...): the headers of
# `target` that users include, installed with it under the include
# directory (velk/... as in the source tree).
function(velk_public_headers target scope)
  target_sources(${target} ${scope} FILE_SET HEADERS BASE_DIRS ${velk_SOURCE_DIR} FILES ${ARGN})
endfunction()

# velk_library(NAME n SRCS ... HDRS ... PUBLIC_HDRS ... DEPS ...)
# A static library rooted at the project directory, so that every header is
# included as "velk/...". Internal headers (HDRS) are listed as sources;
# PUBLIC_HDRS are the ones users include, installed with the library. Its
# users are compiled as C++20 too. With VELK_OPTIMIZE_CORE it is compiled
# with -O2 in the configurations that do not optimise (Debug, none, or any
# other than Release, RelWithDebInfo and MinSizeRel), so that a user's debug
# build of their tests does not run velk unoptimised.
#
# With BUILD_SHARED_LIBS, velk is one shared library: velk__velk is shared,
# and every other library an object library whose code goes into it
# (cmake/VelkPackage.cmake adds the objects).
function(velk_library)
  cmake_parse_arguments(VL "" "NAME" "SRCS;HDRS;PUBLIC_HDRS;DEPS" ${ARGN})
  if(NOT BUILD_SHARED_LIBS)
    add_library(${VL_NAME} STATIC ${VL_SRCS} ${VL_HDRS})
  elseif(VL_NAME STREQUAL "velk__velk")
    add_library(${VL_NAME} SHARED ${VL_SRCS} ${VL_HDRS})
  else()
    add_library(${VL_NAME} OBJECT ${VL_SRCS} ${VL_HDRS})
    set_target_properties(${VL_NAME} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
  target_include_directories(${VL_NAME} PUBLIC $<BUILD_INTERFACE:${velk_SOURCE_DIR}>
                                               $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  if(VL_PUBLIC_HDRS)
    velk_public_headers(${VL_NAME} PUBLIC ${VL_PUBLIC_HDRS})
  endif()
  target_compile_features(${VL_NAME} PUBLIC cxx_std_20)
  target_link_libraries(${VL_NAME} PUBLIC ${VL_DEPS})
  if(VELK_OPTIMIZE_CORE)
    target_compile_options(${VL_NAME} PRIVATE $<$<NOT:$<CONFIG:Release,RelWithDebInfo,MinSizeRel>>:-O2>)
  endif()
  velk_set_warnings(${VL_NAME})
endfunction()

# velk_header_library(NAME n ALIAS a HDRS ... DEPS ...): a header-only
# library (an INTERFACE target) and its velk:: alias. Its headers are listed
# as its sources, as velk_library lists internal headers; the include
# directory and C++20 come with its DEPS.
function(velk_header_library)
  cmake_parse_arguments(VH "" "NAME;ALIAS" "HDRS;DEPS" ${ARGN})
  add_library(${VH_NAME} INTERFACE)
  velk_public_headers(${VH_NAME} INTERFACE ${VH_HDRS})
  target_link_libraries(${VH_NAME} INTERFACE ${VH_DEPS})
  add_library(${VH_ALIAS} ALIAS ${VH_NAME})
endfunction()

# velk_test(NAME n SRCS ... DEPS ...): one GoogleTest executable, registered
# with CTest test by test.
function(velk_test)
  if(NOT VELK_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(VT "" "NAME" "SRCS;DEPS" ${ARGN})
  add_executable(${VT_NAME} ${VT_SRCS})
  target_link_libraries(${VT_NAME} PRIVATE ${VT_DEPS} GTest::gmock GTest::gtest_main)
  velk_set_warnings(${VT_NAME})
  gtest_discover_tests(${VT_NAME} DISCOVERY_TIMEOUT 60)
endfunction()

# velk_compile_fail(NAME n SRC file DEPS ... EXPECT regex): a test that
# builds `file` and passes when the build fails and its first error is the
# static_assert whose message matches `regex`, with no other error after it.
function(velk_compile_fail)
  if(NOT VELK_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(VC "" "NAME;SRC;EXPECT" "DEPS" ${ARGN})
  string(MAKE_C_IDENTIFIER "velk_fail_${VC_NAME}" target)
  add_executable(${target} EXCLUDE_FROM_ALL ${VC_SRC})
  target_link_libraries(${target} PRIVATE ${VC_DEPS})
  add_test(NAME CompileFail.${VC_NAME}
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DTARGET=${target} -DEXPECT=${VC_EXPECT}
                   -P ${velk_SOURCE_DIR}/cmake/VelkCompileFail.cmake)
  # The tests build in the one build tree: one at a time.
  set_tests_properties(CompileFail.${VC_NAME} PROPERTIES RESOURCE_LOCK velk_build_tree)
endfunction()
