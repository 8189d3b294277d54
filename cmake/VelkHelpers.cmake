# velk_set_warnings(target): the warning set every target is built with.
function(velk_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(VELK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# velk_library(NAME n SRCS ... HDRS ... DEPS ...)
# A static library rooted at the project directory, so that every header is
# included as "velk/...". Internal headers are listed as sources.
function(velk_library)
  cmake_parse_arguments(VL "" "NAME" "SRCS;HDRS;DEPS" ${ARGN})
  add_library(${VL_NAME} STATIC ${VL_SRCS} ${VL_HDRS})
  target_include_directories(${VL_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${VL_NAME} PUBLIC ${VL_DEPS})
  velk_set_warnings(${VL_NAME})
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
