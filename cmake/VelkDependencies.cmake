# Every dependency comes from the system (scripts/install-deps installs them).
find_package(Threads REQUIRED)
find_package(fmt 9 REQUIRED CONFIG)
find_package(Boost 1.81 REQUIRED CONFIG)

# elfutils' libdw (libdwfl): the names of functions by address, read from
# the symbol tables of the program's own modules.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBDW REQUIRED IMPORTED_TARGET libdw)

find_path(UTF8PROC_INCLUDE_DIR utf8proc.h REQUIRED)
find_library(UTF8PROC_LIBRARY utf8proc REQUIRED)
add_library(velk_utf8proc INTERFACE)
target_include_directories(velk_utf8proc INTERFACE ${UTF8PROC_INCLUDE_DIR})
target_link_libraries(velk_utf8proc INTERFACE ${UTF8PROC_LIBRARY})

# Each test framework that is found gets velk's integration (velk::gtest,
# velk::catch2, velk::doctest); velk's own tests need all three.
if(VELK_BUILD_TESTS)
  find_package(GTest REQUIRED CONFIG)
  find_package(Catch2 2 REQUIRED CONFIG)
  find_package(doctest REQUIRED CONFIG)
else()
  find_package(GTest CONFIG QUIET)
  find_package(Catch2 2 CONFIG QUIET)
  find_package(doctest CONFIG QUIET)
endif()
if(VELK_BUILD_BENCH)
  find_package(benchmark REQUIRED CONFIG)
endif()
