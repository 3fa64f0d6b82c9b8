# The browser build: Emscripten's toolchain, the libraries scripts/web-libs.sh built from Debian's
# sources in LEAFHOP_WEB_PREFIX, and no threads (a page gets them only with cross-origin
# isolation; the platform layer runs their work inline instead).
set(LEAFHOP_WEB_PREFIX "" CACHE PATH "The prefix scripts/web-libs.sh printed")
if(NOT LEAFHOP_WEB_PREFIX OR NOT EXISTS "${LEAFHOP_WEB_PREFIX}/lib/libSDL2_mixer.a")
  message(FATAL_ERROR "The web build needs -DLEAFHOP_WEB_PREFIX=<the folder scripts/web-libs.sh "
                      "printed> (./web.sh passes it); got '${LEAFHOP_WEB_PREFIX}'")
endif()
# The tests and benchmarks run natively; the browser test drives this build from there.
set(LEAFHOP_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(LEAFHOP_BENCH OFF CACHE BOOL "" FORCE)

add_compile_definitions(LEAFHOP_NO_THREADS=1)
# The game's file system and JSON code throw and catch: keep exceptions working.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(_web_include ${LEAFHOP_WEB_PREFIX}/include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${_web_include})
# Debian's spdlog uses its fmt as a separate library; both are compiled in here from headers.
add_library(spdlog::spdlog INTERFACE IMPORTED)
target_include_directories(spdlog::spdlog SYSTEM INTERFACE ${_web_include})
target_compile_definitions(spdlog::spdlog INTERFACE FMT_HEADER_ONLY=1)
add_library(Threads::Threads INTERFACE IMPORTED)

add_library(leafhop_web_libs INTERFACE)
target_include_directories(leafhop_web_libs SYSTEM INTERFACE ${_web_include}/SDL2)
target_link_libraries(leafhop_web_libs INTERFACE
  ${LEAFHOP_WEB_PREFIX}/lib/libSDL2_mixer.a ${LEAFHOP_WEB_PREFIX}/lib/libSDL2_ttf.a ${LEAFHOP_WEB_PREFIX}/lib/libfreetype.a
  ${LEAFHOP_WEB_PREFIX}/lib/libSDL2_image.a ${LEAFHOP_WEB_PREFIX}/lib/libSDL2.a)
# <coroutine> under its final name, which this toolchain's C++ library does not have yet.
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-compat)
