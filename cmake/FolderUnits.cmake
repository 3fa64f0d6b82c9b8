# Folder units: the sources of a target that share a folder compile as one unit. A folder is one
# namespace, so its files' local names (helpers, constants in anonymous namespaces) must differ;
# a file that cannot join sets LEAFHOP_OWN_UNIT. The units include the sources by
# their path from the root, so a clone in another folder generates the same units and a compiler
# cache keyed to the clone's folder (CCACHE_BASEDIR) still hits.
function(leafhop_units_by_folder target)
  if(NOT LEAFHOP_FOLDER_UNITS)
    return()
  endif()
  get_target_property(_srcs ${target} SOURCES)
  set(_groups)
  foreach(src ${_srcs})
    get_filename_component(_abs ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_source_file_property(_skip ${src} TARGET_DIRECTORY ${target} LEAFHOP_OWN_UNIT)
    if(NOT _abs MATCHES "\\.cpp$" OR _skip)
      continue()
    endif()
    file(RELATIVE_PATH _rel ${LEAFHOP_ROOT} ${_abs})
    get_filename_component(_group ${_rel} DIRECTORY)
    string(MAKE_C_IDENTIFIER "${_group}" _group)
    list(APPEND _groups ${_group})
    string(APPEND _unit_${_group} "#include \"${_rel}\"\n")
    set_property(SOURCE ${src} TARGET_DIRECTORY ${target} PROPERTY HEADER_FILE_ONLY ON)
  endforeach()
  list(REMOVE_DUPLICATES _groups)
  foreach(_group ${_groups})
    set(_unit ${CMAKE_CURRENT_BINARY_DIR}/units/${target}/${_group}.cpp)
    # Rewritten only when its list of files changes, so a configure rebuilds nothing.
    file(CONFIGURE OUTPUT ${_unit} CONTENT "${_unit_${_group}}" @ONLY)
    target_sources(${target} PRIVATE ${_unit})
    # Inside a unit every source reads as a header to GCC, which then warns about each class
    # built on one from an anonymous namespace (every TEST_F is).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      set_property(SOURCE ${_unit} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS
                   -Wno-subobject-linkage)
    endif()
  endforeach()
endfunction()
