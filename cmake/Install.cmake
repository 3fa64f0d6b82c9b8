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

set(LEAFHOP_APP_ID org.leafhop.leafhop)
# The window names itself after the desktop entry, so the desktop ties the two together.
target_compile_definitions(leafhop PRIVATE LEAFHOP_APP_ID="${LEAFHOP_APP_ID}")
if(TARGET leafhop-headless)
  target_compile_definitions(leafhop-headless PRIVATE LEAFHOP_APP_ID="${LEAFHOP_APP_ID}")
endif()
string(TIMESTAMP LEAFHOP_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(${LEAFHOP_ROOT}/packaging/leafhop.6.in ${CMAKE_BINARY_DIR}/packaging/leafhop.6 @ONLY)
configure_file(${LEAFHOP_ROOT}/packaging/leafhop.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${LEAFHOP_APP_ID}.metainfo.xml @ONLY)

install(TARGETS leafhop RUNTIME DESTINATION ${LEAFHOP_INSTALL_BINDIR})
# Beside the game: it hands its headless runs over to this one.
if(TARGET leafhop-headless)
  install(TARGETS leafhop-headless RUNTIME DESTINATION ${LEAFHOP_INSTALL_BINDIR})
endif()
install(DIRECTORY ${LEAFHOP_CONTENT_DIR}/ DESTINATION ${LEAFHOP_INSTALL_CONTENTDIR}
        PATTERN "*.cpp" EXCLUDE PATTERN "*.h" EXCLUDE PATTERN "README.md" EXCLUDE)
install(FILES ${LEAFHOP_ROOT}/packaging/leafhop.desktop DESTINATION share/applications
        RENAME ${LEAFHOP_APP_ID}.desktop)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${LEAFHOP_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${LEAFHOP_CONTENT_DIR}/leafhop.svg DESTINATION share/icons/hicolor/scalable/apps)
# Man pages are installed compressed.
set(_man ${CMAKE_BINARY_DIR}/packaging/leafhop.6.gz)
add_custom_command(OUTPUT ${_man}
                   COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/packaging/leafhop.6 > ${_man}
                   DEPENDS ${CMAKE_BINARY_DIR}/packaging/leafhop.6)
add_custom_target(leafhop_man ALL DEPENDS ${_man})
install(FILES ${_man} DESTINATION share/man/man6)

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
set(CPACK_PACKAGE_DESCRIPTION
    "Leafhop is a swipe-to-hop arcade game: hop from tile to tile through a forest that rolls out\nahead of you, grab stars, dodge critters and traps, and chase your best score.")
set(CPACK_PACKAGE_CONTACT "Leafhop developers <leafhop@localhost>")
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
