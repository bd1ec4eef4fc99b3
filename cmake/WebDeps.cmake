# The browser build's libraries, from the prefix scripts/web-deps prints (given as CMAKE_FIND_ROOT_PATH),
# under the names the desktop build finds them by. Nothing here uses threads (see MainLoop, Background).
list(GET CMAKE_FIND_ROOT_PATH 0 ZAMBORRA_WEB_PREFIX)
if(NOT EXISTS "${ZAMBORRA_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "${ZAMBORRA_WEB_PREFIX}: not a prefix made by scripts/web-deps "
    "(configure with -DCMAKE_FIND_ROOT_PATH=$(scripts/web-deps | tail -1))")
endif()

function(zamborra_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libraries "")
  foreach(lib ${ARGN})
    list(APPEND libraries "${ZAMBORRA_WEB_PREFIX}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ZAMBORRA_WEB_PREFIX}/include"
    INTERFACE_LINK_LIBRARIES "${libraries}")
endfunction()

zamborra_web_library(PkgConfig::SDL2 SDL2_image SDL2)
target_include_directories(PkgConfig::SDL2 INTERFACE "${ZAMBORRA_WEB_PREFIX}/include/SDL2")
zamborra_web_library(PkgConfig::SHAPING harfbuzz freetype)
target_include_directories(PkgConfig::SHAPING INTERFACE "${ZAMBORRA_WEB_PREFIX}/include/freetype2"
  "${ZAMBORRA_WEB_PREFIX}/include/harfbuzz")
zamborra_web_library(SQLite::SQLite3 sqlite3)
zamborra_web_library(box2d::box2d box2d)
zamborra_web_library(fmt::fmt fmt)
zamborra_web_library(nlohmann_json::nlohmann_json)
# Emscripten's own OpenAL, played through Web Audio.
add_library(PkgConfig::OPENAL INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::OPENAL PROPERTIES INTERFACE_LINK_LIBRARIES "-lopenal")
# The desktop's SVG renderer, font configuration and compressed art cache have no place in the page.
foreach(unused PkgConfig::CAIRO PkgConfig::FONTCONFIG PkgConfig::RSVG ZLIB::ZLIB)
  add_library(${unused} INTERFACE IMPORTED GLOBAL)
endforeach()

# C++ exceptions carry the game's errors (bad files, replays), as on the desktop.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
