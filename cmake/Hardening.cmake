# The distribution's hardening flags for every program: stack protector, format checks,
# fortified libc calls, full RELRO with immediate binding. Applied to all builds, so what the
# tests run is what the package ships. dpkg-buildflags also maps the source folder to ".", so no
# binary carries the folder it was built in. Without dpkg-dev (play.sh's fresh machine) the build
# goes on unhardened.
find_program(LEAFHOP_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT LEAFHOP_DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags not found (dpkg-dev): building without the hardening flags")
  return()
endif()
function(_leafhop_buildflags name out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${LEAFHOP_DPKG_BUILDFLAGS} --get ${name}
                  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                  OUTPUT_VARIABLE _flags OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(_flags UNIX_COMMAND "${_flags}")
  # The build type chooses optimisation and debug information.
  list(FILTER _flags EXCLUDE REGEX "^-(g|O)")
  set(${out} ${_flags} PARENT_SCOPE)
endfunction()
_leafhop_buildflags(CXXFLAGS _cxx)
_leafhop_buildflags(CPPFLAGS _cpp)
_leafhop_buildflags(LDFLAGS _ld)
add_compile_options(${_cxx})
add_link_options(${_ld})
# Fortified calls need optimisation (glibc warns about every file without it), and the
# sanitizers check those calls more closely themselves.
if(NOT LEAFHOP_SANITIZE)
  foreach(_flag IN LISTS _cpp)
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:${_flag}>)
  endforeach()
endif()
