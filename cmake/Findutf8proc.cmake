# Findutf8proc: utf8proc has no CMake package of its own on Debian, only a
# header and a library (and a pkg-config file this module does not need).
#
# Defines the imported target utf8proc::utf8proc and utf8proc_VERSION (from
# utf8proc.h). velk's build uses this module, and velk's installed package
# ships it next to velkConfig.cmake, which finds utf8proc with it again.
find_path(VELK_UTF8PROC_INCLUDE_DIR utf8proc.h)
find_library(VELK_UTF8PROC_LIBRARY utf8proc)
mark_as_advanced(VELK_UTF8PROC_INCLUDE_DIR VELK_UTF8PROC_LIBRARY)

if(VELK_UTF8PROC_INCLUDE_DIR AND EXISTS "${VELK_UTF8PROC_INCLUDE_DIR}/utf8proc.h")
  file(STRINGS "${VELK_UTF8PROC_INCLUDE_DIR}/utf8proc.h" _utf8proc_version_lines
       REGEX "^#define UTF8PROC_VERSION_(MAJOR|MINOR|PATCH) [0-9]+")
  foreach(_utf8proc_part MAJOR MINOR PATCH)
    string(REGEX REPLACE ".*#define UTF8PROC_VERSION_${_utf8proc_part} ([0-9]+).*" "\\1"
           _utf8proc_${_utf8proc_part} "${_utf8proc_version_lines}")
  endforeach()
  set(utf8proc_VERSION "${_utf8proc_MAJOR}.${_utf8proc_MINOR}.${_utf8proc_PATCH}")
  unset(_utf8proc_version_lines)
  unset(_utf8proc_part)
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(utf8proc
  REQUIRED_VARS VELK_UTF8PROC_LIBRARY VELK_UTF8PROC_INCLUDE_DIR
  VERSION_VAR utf8proc_VERSION)

if(utf8proc_FOUND AND NOT TARGET utf8proc::utf8proc)
  add_library(utf8proc::utf8proc UNKNOWN IMPORTED)
  set_target_properties(utf8proc::utf8proc PROPERTIES
    IMPORTED_LOCATION "${VELK_UTF8PROC_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${VELK_UTF8PROC_INCLUDE_DIR}")
endif()
