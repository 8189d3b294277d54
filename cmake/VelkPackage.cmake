# velk as a package: the velk:: names of its libraries, and (with
# VELK_INSTALL) their installation with a CMake package and a pkg-config
# file. Included at the end of the top-level CMakeLists.txt, once every
# target exists.
#
# The package is velk::velk with every static library it links (velkTargets)
# and, when they are built, the components gtest, catch2 and doctest, each in
# an export set of its own so that find_package(velk) looks for a test
# framework only when its component is installed and wanted.

# _velk_closure(<out> <target> [<exclude>...]): <target> and velk's own
# library targets it links, each before the ones it links (the order a static
# link needs), leaving out <exclude>. Imported targets (fmt::fmt, ...) belong
# to their packages; plain names (dl) go to _velk_closure_plain.
function(_velk_closure out target)
  set(order "")
  set(plain "")
  set(seen ${ARGN})
  _velk_visit(${target})
  set(${out} ${order} PARENT_SCOPE)
  set(_velk_closure_plain ${plain} PARENT_SCOPE)
endfunction()

# Depth first: a target goes in front of `order` once all it links is there
# (reverse post-order). Updates the caller's order, plain and seen.
function(_velk_visit t)
  list(APPEND seen ${t})
  get_target_property(links ${t} INTERFACE_LINK_LIBRARIES)
  if(NOT links)
    set(links "")
  endif()
  foreach(item IN LISTS links)
    # A static library's private dependencies are $<LINK_ONLY:...>; ::@(...)
    # marks the directory target_link_libraries was called from.
    if(item MATCHES "^\\$<LINK_ONLY:(.*)>$")
      set(item "${CMAKE_MATCH_1}")
    endif()
    if(item MATCHES "^::@")
      continue()
    endif()
    if(TARGET ${item})
      get_target_property(aliased ${item} ALIASED_TARGET)
      if(aliased)
        set(item ${aliased})
      endif()
      # Targets of other projects (a GoogleTest added from its sources)
      # belong to them, as imported ones do.
      if(item MATCHES "^velk__" AND NOT item IN_LIST seen)
        _velk_visit(${item})
      endif()
    elseif(item MATCHES "[$]<")
      message(FATAL_ERROR "velk: ${t} links ${item}, which the package cannot install")
    elseif(NOT item MATCHES "::")
      list(APPEND plain ${item})
    endif()
  endforeach()
  list(PREPEND order ${t})
  set(order ${order} PARENT_SCOPE)
  set(plain ${plain} PARENT_SCOPE)
  set(seen ${seen} PARENT_SCOPE)
endfunction()

# velk__x -> x, velk__velk -> velk: the name after velk:: for a target,
# installed or added with add_subdirectory alike. The real names carry a
# prefix no project picks for its own targets, since a subproject's target
# names are global; users see the velk:: names only.
function(_velk_package_name out target)
  string(REGEX REPLACE "^velk__" "" name ${target})
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# Optional targets: component, target, and the find_package arguments of the
# test framework it links (the installed package finds it with them).
set(_velk_component_specs
  "gtest|velk__gtest|GTest CONFIG"
  "catch2|velk__catch2|Catch2 2 CONFIG"
  "doctest|velk__doctest|doctest CONFIG")

_velk_closure(_velk_core velk__velk)
set(_velk_core_plain ${_velk_closure_plain})
set(_velk_components "")
set(_velk_component_found_all "")
foreach(_velk_spec IN LISTS _velk_component_specs)
  string(REPLACE "|" ";" _velk_spec "${_velk_spec}")
  list(GET _velk_spec 0 _velk_component)
  list(GET _velk_spec 1 _velk_target)
  list(GET _velk_spec 2 _velk_dependency)
  if(NOT TARGET ${_velk_target})
    continue()
  endif()
  _velk_closure(_velk_targets_${_velk_component} ${_velk_target} ${_velk_core})
  foreach(_velk_t IN LISTS _velk_targets_${_velk_component})
    if(_velk_t IN_LIST _velk_component_found_all)
      message(FATAL_ERROR "velk: ${_velk_t} is linked by two components; it belongs to one, or to velk itself")
    endif()
  endforeach()
  list(APPEND _velk_component_found_all ${_velk_targets_${_velk_component}})
  list(APPEND _velk_components ${_velk_component})
  set(_velk_dependency_${_velk_component} "${_velk_dependency}")
endforeach()

foreach(_velk_t IN LISTS _velk_core _velk_component_found_all)
  _velk_package_name(_velk_name ${_velk_t})
  set_target_properties(${_velk_t} PROPERTIES EXPORT_NAME ${_velk_name})
  # The files keep the plain names: libvelk.a, libvelk_internal_engine.a.
  get_target_property(_velk_type ${_velk_t} TYPE)
  if(NOT _velk_type STREQUAL "INTERFACE_LIBRARY")
    if(_velk_name STREQUAL "velk")
      set_target_properties(${_velk_t} PROPERTIES OUTPUT_NAME velk)
    else()
      set_target_properties(${_velk_t} PROPERTIES OUTPUT_NAME velk_${_velk_name})
    endif()
  endif()
  if(NOT TARGET velk::${_velk_name})
    add_library(velk::${_velk_name} ALIAS ${_velk_t})
  endif()
endforeach()

# A shared velk: the code of its object libraries, and only velk's own
# symbols exported (cmake/velk.map), so that what it links inside (fmt's
# templates, the standard library's) stays its own.
if(BUILD_SHARED_LIBS)
  get_target_property(_velk_direct velk__velk LINK_LIBRARIES)
  foreach(_velk_t IN LISTS _velk_core)
    get_target_property(_velk_type ${_velk_t} TYPE)
    if(_velk_type STREQUAL "OBJECT_LIBRARY" AND NOT _velk_t IN_LIST _velk_direct)
      target_sources(velk__velk PRIVATE $<TARGET_OBJECTS:${_velk_t}>)
    endif()
  endforeach()
  target_link_options(velk__velk PRIVATE "LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/velk.map")
  set_property(TARGET velk__velk APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/velk.map)
  set_target_properties(velk__velk PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
endif()

if(NOT VELK_INSTALL)
  return()
endif()

include(CMakePackageConfigHelpers)
set(_velk_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/velk)

install(TARGETS ${_velk_core} EXPORT velkTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT velkTargets NAMESPACE velk:: DESTINATION ${_velk_cmake_dir})

# Each component: its targets, and the lines velkConfig.cmake runs for it.
get_property(VELK_CONFIG_DEPENDENCIES GLOBAL PROPERTY VELK_CONFIG_DEPENDENCIES)
set(VELK_INSTALLED_COMPONENTS "${_velk_components}")
set(VELK_CONFIG_COMPONENTS "")
foreach(_velk_component IN LISTS _velk_components)
  install(TARGETS ${_velk_targets_${_velk_component}} EXPORT velk_${_velk_component}Targets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(EXPORT velk_${_velk_component}Targets NAMESPACE velk:: DESTINATION ${_velk_cmake_dir})
  string(APPEND VELK_CONFIG_COMPONENTS
         "set(_velk_dependency_${_velk_component} ${_velk_dependency_${_velk_component}})\n")
endforeach()

configure_package_config_file(cmake/velkConfig.cmake.in ${PROJECT_BINARY_DIR}/velkConfig.cmake
  INSTALL_DESTINATION ${_velk_cmake_dir})
# Semantic versions: a new major version may break what the old one offered.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/velkConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
file(GLOB _velk_find_modules ${PROJECT_SOURCE_DIR}/cmake/Find*.cmake)
install(FILES ${PROJECT_BINARY_DIR}/velkConfig.cmake ${PROJECT_BINARY_DIR}/velkConfigVersion.cmake
              ${_velk_find_modules}
        DESTINATION ${_velk_cmake_dir})

# velk.pc: every static library in link order, then what they link. Its
# prefix is found from the file's own place, so the tree can be moved (or
# installed with cmake --install --prefix).
set(VELK_PC_LIBS "")
foreach(_velk_t IN LISTS _velk_core)
  get_target_property(_velk_type ${_velk_t} TYPE)
  if(_velk_type MATCHES "^(STATIC|SHARED)_LIBRARY$")
    get_target_property(_velk_file ${_velk_t} OUTPUT_NAME)
    string(APPEND VELK_PC_LIBS " -l${_velk_file}")
  endif()
endforeach()
list(REMOVE_DUPLICATES _velk_core_plain)
foreach(_velk_lib IN LISTS _velk_core_plain)
  if(_velk_lib MATCHES "^-" OR IS_ABSOLUTE "${_velk_lib}")
    string(APPEND VELK_PC_LIBS " ${_velk_lib}")
  else()
    string(APPEND VELK_PC_LIBS " -l${_velk_lib}")
  endif()
endforeach()
if(CMAKE_THREAD_LIBS_INIT)
  string(APPEND VELK_PC_LIBS " ${CMAKE_THREAD_LIBS_INIT}")
endif()
# Boost.Describe has no pkg-config module: its directory, unless the
# compiler searches it anyway.
set(VELK_PC_CFLAGS "")
get_target_property(_velk_boost_includes Boost::headers INTERFACE_INCLUDE_DIRECTORIES)
foreach(_velk_dir IN LISTS _velk_boost_includes)
  if(NOT _velk_dir IN_LIST CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    string(APPEND VELK_PC_CFLAGS " -I${_velk_dir}")
  endif()
endforeach()
get_property(VELK_PC_REQUIRES GLOBAL PROPERTY VELK_PC_REQUIRES)
list(JOIN VELK_PC_REQUIRES " " VELK_PC_REQUIRES_TEXT)
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(VELK_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(VELK_PC_LIBDIR "${CMAKE_INSTALL_FULL_LIBDIR}")
  set(VELK_PC_INCLUDEDIR "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
else()
  file(RELATIVE_PATH _velk_pc_up "/root/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/root")
  string(REGEX REPLACE "/$" "" _velk_pc_up "${_velk_pc_up}")
  set(VELK_PC_PREFIX "\${pcfiledir}/${_velk_pc_up}")
  set(VELK_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
  set(VELK_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(cmake/velk.pc.in ${PROJECT_BINARY_DIR}/velk.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/velk.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
