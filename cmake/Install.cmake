# Installing the game, and its Debian package: `cpack -G DEB` in a release build.
# Debian keeps games in /usr/games and their data in /usr/share/games/<name>.
set(LEAFHOP_INSTALL_BINDIR games)
set(LEAFHOP_INSTALL_CONTENTDIR share/games/leafhop)
# The program finds an installed content folder relative to itself, so a package unpacked
# anywhere (dpkg -x, a prefix of one's own) runs as it is.
file(RELATIVE_PATH LEAFHOP_INSTALLED_CONTENT /usr/${LEAFHOP_INSTALL_BINDIR}
     /usr/${LEAFHOP_INSTALL_CONTENTDIR})
target_compile_definitions(leafhop PRIVATE LEAFHOP_INSTALLED_CONTENT="${LEAFHOP_INSTALLED_CONTENT}")
if(TARGET leafhop-headless)
  target_compile_definitions(leafhop-headless PRIVATE
                             LEAFHOP_INSTALLED_CONTENT="${LEAFHOP_INSTALLED_CONTENT}")
endif()

# Who answers for the package. No public address exists yet: `.example` is reserved and reaches
# nobody, so a release must set the real one.
set(LEAFHOP_MAINTAINER "Leafhop developers <leafhop@leafhop.example>"
    CACHE STRING "The package's maintainer: name <address>")
set(LEAFHOP_HOMEPAGE "https://leafhop.example/" CACHE STRING "The game's home page (ends in /)")
set(LEAFHOP_BUGTRACKER "${LEAFHOP_HOMEPAGE}issues" CACHE STRING "Where players report bugs")

set(LEAFHOP_APP_ID org.leafhop.leafhop)
include(${LEAFHOP_ROOT}/packaging/News.cmake)
# The window names itself after the desktop entry, so the desktop ties the two together.
target_compile_definitions(leafhop PRIVATE LEAFHOP_APP_ID="${LEAFHOP_APP_ID}")
if(TARGET leafhop-headless)
  target_compile_definitions(leafhop-headless PRIVATE LEAFHOP_APP_ID="${LEAFHOP_APP_ID}")
endif()
configure_file(${LEAFHOP_ROOT}/packaging/leafhop.6.in ${CMAKE_BINARY_DIR}/packaging/leafhop.6 @ONLY)
configure_file(${LEAFHOP_ROOT}/packaging/leafhop.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${LEAFHOP_APP_ID}.metainfo.xml @ONLY)
# The machine-readable copyright file carries both licences' full texts.
file(READ ${LEAFHOP_ROOT}/LICENSE _mit)
file(READ ${LEAFHOP_ROOT}/content/LICENSE _cc_by)
string(REGEX REPLACE "^.*\n-------------------------------------------------------------------------------\n\n" ""
       _cc_by "${_cc_by}")
foreach(_text _mit _cc_by)
  string(REGEX REPLACE "\n+$" "" ${_text} "${${_text}}")
  string(REGEX REPLACE "\n\n" "\n.\n" ${_text} "${${_text}}")
  string(REGEX REPLACE "\n\n" "\n.\n" ${_text} "${${_text}}")
  string(REGEX REPLACE "\n" "\n " ${_text} "${${_text}}")
  set(${_text} " ${${_text}}")
endforeach()
set(LEAFHOP_MIT_TEXT "${_mit}")
set(LEAFHOP_CC_BY_TEXT "${_cc_by}")
configure_file(${LEAFHOP_ROOT}/packaging/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)

# The programs the package ships, in build/installed (packaging/CMakeLists.txt). A folder of
# their own: in the top one, their names would take over the `leafhop` target's.
add_subdirectory(${LEAFHOP_ROOT}/packaging ${CMAKE_BINARY_DIR}/installed)

# leafhop-headless, if built, beside the game: it hands its headless runs over to that one.
install(TARGETS ${LEAFHOP_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${LEAFHOP_INSTALL_BINDIR})
install(DIRECTORY ${LEAFHOP_CONTENT_DIR}/ DESTINATION ${LEAFHOP_INSTALL_CONTENTDIR}
        PATTERN "*.cpp" EXCLUDE PATTERN "*.h" EXCLUDE PATTERN "README.md" EXCLUDE
        PATTERN "LICENSE" EXCLUDE)
install(FILES ${LEAFHOP_ROOT}/packaging/leafhop.desktop DESTINATION share/applications
        RENAME ${LEAFHOP_APP_ID}.desktop)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${LEAFHOP_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${LEAFHOP_CONTENT_DIR}/leafhop.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright DESTINATION share/doc/leafhop)
# Man pages and changelogs are installed compressed; leafhop-headless shares the game's page.
set(_man ${CMAKE_BINARY_DIR}/packaging/leafhop.6.gz)
set(_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${_man}
                   COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/packaging/leafhop.6 > ${_man}
                   DEPENDS ${CMAKE_BINARY_DIR}/packaging/leafhop.6)
add_custom_command(OUTPUT ${_changelog}
                   COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/packaging/changelog > ${_changelog}
                   DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_target(leafhop_man ALL DEPENDS ${_man} ${_changelog})
install(FILES ${_man} DESTINATION share/man/man6)
install(FILES ${_changelog} DESTINATION share/doc/leafhop)
if(TARGET leafhop-headless)
  file(CREATE_LINK leafhop.6.gz ${CMAKE_BINARY_DIR}/packaging/leafhop-headless.6.gz SYMBOLIC)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/leafhop-headless.6.gz DESTINATION share/man/man6)
endif()

# The 256 px icon, drawn from the SVG at build time by the game's own rasteriser.
if(TARGET leafhop_sdl)
  add_executable(leafhop_render_icon ${LEAFHOP_ROOT}/packaging/RenderIcon.cpp)
  target_link_libraries(leafhop_render_icon PRIVATE PkgConfig::SDL2)
  set(_icon_png ${CMAKE_BINARY_DIR}/packaging/256x256/leafhop.png)
  add_custom_command(OUTPUT ${_icon_png}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/256x256
                     COMMAND leafhop_render_icon ${LEAFHOP_CONTENT_DIR}/leafhop.svg ${_icon_png} 256
                     DEPENDS leafhop_render_icon ${LEAFHOP_CONTENT_DIR}/leafhop.svg
                     COMMENT "Drawing the 256 px icon")
  add_custom_target(leafhop_icon ALL DEPENDS ${_icon_png})
  install(FILES ${_icon_png} DESTINATION share/icons/hicolor/256x256/apps)
endif()

set(CPACK_PACKAGE_NAME leafhop)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "swipe-to-hop arcade game")
# Debian's extended description: lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Leafhop is a swipe-to-hop arcade game: hop from tile to tile through a\nforest that rolls out ahead of you, grab stars, dodge critters and traps,\nand chase your best score.")
set(CPACK_PACKAGE_CONTACT "${LEAFHOP_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LEAFHOP_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LEAFHOP_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries' packages, from what the program links (dpkg-shlibdeps), and the font it draws
# its labels with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_GENERATOR DEB)
# `cpack` installs what is built; it never builds again (the package test runs in the suite).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
