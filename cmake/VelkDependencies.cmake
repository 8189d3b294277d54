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
velk_dependency(Boost 1.81 CONFIG)
velk_dependency(utf8proc PC libutf8proc)  # cmake/Findutf8proc.cmake
# elfutils' libdw (libdwfl): the names of functions by address, read from
# the symbol tables of the program's own modules.
velk_pkg_config_dependency(libdw)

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
