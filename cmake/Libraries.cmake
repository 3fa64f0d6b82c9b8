# The libraries every program links: the engine and platform layer (host/), its desktop backend,
# the game (one library from every subsystem folder) and its content. Sources are globbed, so a
# new file needs no edit here.

# The engine and platform layer. Files under any "sdl/" folder form the desktop backend and
# are built only when SDL2 is wanted; everything else is headless and always built.
file(GLOB_RECURSE _host_all CONFIGURE_DEPENDS ${LEAFHOP_ROOT}/host/*.cpp)
set(_host_headless)
set(_host_sdl)
set(_host_web)
foreach(f ${_host_all})
  # Told by the path inside the clone: the clone's own folder may have any name.
  file(RELATIVE_PATH _rel ${LEAFHOP_ROOT} ${f})
  if(_rel MATCHES "/web/")
    list(APPEND _host_web ${f})  # the browser page's side of the platform layer
  elseif(_rel MATCHES "/sdl/")
    list(APPEND _host_sdl ${f})
  else()
    list(APPEND _host_headless ${f})
  endif()
endforeach()

add_library(leafhop_host STATIC ${_host_headless})
target_include_directories(leafhop_host PUBLIC ${LEAFHOP_ROOT})
target_link_libraries(leafhop_host PUBLIC nlohmann_json::nlohmann_json Threads::Threads
                      PRIVATE spdlog::spdlog)
leafhop_units_by_folder(leafhop_host)

if(EMSCRIPTEN)
  # The same backend in a browser page, on the libraries web-libs.sh built.
  add_library(leafhop_sdl STATIC ${_host_sdl} ${_host_web})
  target_link_libraries(leafhop_sdl PUBLIC leafhop_host leafhop_web_libs)
  target_compile_definitions(leafhop_sdl PUBLIC LEAFHOP_HAS_SDL=1)
  leafhop_units_by_folder(leafhop_sdl)
elseif(LEAFHOP_DESKTOP AND _host_sdl)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf SDL2_mixer fontconfig)
  add_library(leafhop_sdl STATIC ${_host_sdl})
  target_link_libraries(leafhop_sdl PUBLIC leafhop_host PkgConfig::SDL2 ${CMAKE_DL_LIBS})
  target_compile_definitions(leafhop_sdl PUBLIC LEAFHOP_HAS_SDL=1)
  leafhop_units_by_folder(leafhop_sdl)
endif()

# The game itself.
set(_game_sources)
foreach(d core world player run spawn pickups progress shop ui services)
  file(GLOB_RECURSE _s CONFIGURE_DEPENDS ${LEAFHOP_ROOT}/${d}/*.cpp)
  list(APPEND _game_sources ${_s})
endforeach()
add_library(leafhop_game STATIC ${_game_sources})
target_link_libraries(leafhop_game PUBLIC leafhop_host)
leafhop_units_by_folder(leafhop_game)

# Content: object templates and scenes, built in code from the data assets in content/.
file(GLOB_RECURSE _content_sources CONFIGURE_DEPENDS ${LEAFHOP_ROOT}/content/*.cpp)
add_library(leafhop_content STATIC ${_content_sources})
target_link_libraries(leafhop_content PUBLIC leafhop_game)
# Only content and what builds on it know where the source tree's content folder is: the game
# library compiles the same in every clone, which keeps a compiler cache hitting there. The
# program looks beside itself first (an installed game), see app/main.cpp.
target_compile_definitions(leafhop_content PUBLIC LEAFHOP_CONTENT_DIR="${LEAFHOP_CONTENT_DIR}")
