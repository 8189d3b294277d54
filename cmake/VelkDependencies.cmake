# Every dependency comes from the system (scripts/install-deps installs them).
list(PREPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}")

# velk_dependency(<find_package arguments>... [PC <pkg-config module>]):
# a package velk's installed libraries link. It is found here (REQUIRED), and
# the installed velkConfig.cmake finds it again with the same arguments
# (find_dependency); PC names its pkg-config module, which velk.pc requires.
# A Find<package>.cmake module in this folder is installed with the package.
# A macro, so that the package's targets are seen where it is called.
macro(velk_dependency)
  cmake_parse_arguments(_velk_dep "" "PC" "" ${ARGN})
  find_package(${_velk_dep_UNPARSED_ARGUMENTS} REQUIRED)
  list(JOIN _velk_dep_UNPARSED_ARGUMENTS " " _velk_dep_args)
  set_property(GLOBAL APPEND_STRING PROPERTY VELK_CONFIG_DEPENDENCIES "find_dependency(${_velk_dep_args})\n")
  if(_velk_dep_PC)
    set_property(GLOBAL APPEND PROPERTY VELK_PC_REQUIRES ${_velk_dep_PC})
  endif()
endmacro()

# velk_pkg_config_dependency(<module>): a library known by its pkg-config
# module alone, as the imported target PkgConfig::<module>: found here
# (REQUIRED) and by the installed velkConfig.cmake alike; velk.pc requires it.
macro(velk_pkg_config_dependency module)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(${module} REQUIRED IMPORTED_TARGET ${module})
  set_property(GLOBAL APPEND_STRING PROPERTY VELK_CONFIG_DEPENDENCIES "\
find_dependency(PkgConfig)
pkg_check_modules(${module} QUIET IMPORTED_TARGET ${module})
if(NOT ${module}_FOUND)
  set(velk_FOUND FALSE)
  set(velk_NOT_FOUND_MESSAGE \"velk needs ${module}, whose pkg-config module was not found\")
  return()
endif()
")
  set_property(GLOBAL APPEND PROPERTY VELK_PC_REQUIRES ${module})
endmacro()

velk_dependency(Threads)
velk_dependency(fmt 9 CONFIG PC fmt)
# fmt's compiled library speaks the ABI of the standard library it was built
# with: a build with another one (libc++ where fmt was built with libstdc++)
# takes fmt from its headers alone.
if(VELK_FMT_HEADER_ONLY)
  set(VELK_FMT_TARGET fmt::fmt-header-only)
else()
  set(VELK_FMT_TARGET fmt::fmt)
endif()
velk_dependency(Boost 1.81 CONFIG)
velk_dependency(utf8proc PC libutf8proc)  # cmake/Findutf8proc.cmake
# elfutils' libdw (libdwfl): the names of functions by address, read from
# the symbol tables of the program's own modules. Without it, names come
# from the dynamic loader (exported symbols) alone.
if(VELK_WITH_LIBDW)
  velk_pkg_config_dependency(libdw)
endif()

# GoogleTest built from its sources (VELK_GTEST_SOURCE_DIR) when the
# system's library does not fit the build: Debian's is built with libstdc++.
# It is built and installed into the build tree while velk is configured,
# once, with velk's compiler and flags, and then found as an installed one.
if(VELK_GTEST_SOURCE_DIR)
  set(_velk_gtest_prefix ${PROJECT_BINARY_DIR}/googletest/prefix)
  if(NOT EXISTS ${_velk_gtest_prefix}/lib/cmake/GTest/GTestConfig.cmake)
    message(STATUS "velk: building GoogleTest from ${VELK_GTEST_SOURCE_DIR}")
    execute_process(
      COMMAND ${CMAKE_COMMAND} -S ${VELK_GTEST_SOURCE_DIR} -B ${PROJECT_BINARY_DIR}/googletest/build -G ${CMAKE_GENERATOR}
              -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER} -DCMAKE_CXX_FLAGS=${CMAKE_CXX_FLAGS}
              -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=${_velk_gtest_prefix} -DCMAKE_INSTALL_LIBDIR=lib
      COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR}/googletest/build --target install
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
  find_package(GTest REQUIRED CONFIG PATHS ${_velk_gtest_prefix} NO_DEFAULT_PATH)
endif()

# Each test framework that is found gets velk's integration (velk::gtest,
# velk::catch2, velk::doctest); velk's own tests need all three. A
# GoogleTest the project has before velk (found, or added from its sources
# with FetchContent or add_subdirectory: its targets gtest and gmock) is the
# one velk::gtest links, and no other is looked for: two in one program
# would clash.
if(TARGET GTest::gmock)
  set(VELK_GMOCK_TARGET GTest::gmock)
elseif(TARGET gmock AND NOT VELK_BUILD_TESTS)
  set(VELK_GMOCK_TARGET gmock)
elseif(VELK_BUILD_TESTS)
  find_package(GTest REQUIRED CONFIG)
else()
  find_package(GTest CONFIG QUIET)
endif()
if(NOT VELK_GMOCK_TARGET AND TARGET GTest::gmock)
  set(VELK_GMOCK_TARGET GTest::gmock)
endif()
if(VELK_BUILD_TESTS)
  find_package(Catch2 2 REQUIRED CONFIG)
  find_package(doctest REQUIRED CONFIG)
else()
  find_package(Catch2 2 CONFIG QUIET)
  find_package(doctest CONFIG QUIET)
endif()
if(VELK_BUILD_BENCH)
  find_package(benchmark REQUIRED CONFIG)
endif()
