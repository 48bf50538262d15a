# The browser build (emcmake): the targets the native find_package calls give, made from the
# libraries scripts/web built into BF_WEB_PREFIX and from Debian's header-only packages.
set(BF_WEB_PREFIX "" CACHE PATH "where scripts/web installed SDL2, SDL2_mixer and Nettle")
if(NOT EXISTS "${BF_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "BF_WEB_PREFIX (${BF_WEB_PREFIX}) holds no built libraries: run scripts/web")
endif()

# The game throws and catches: with WebAssembly's own exceptions, where emscripten's default
# would route every call that may throw through JavaScript (a third of a frame's time).
add_compile_options(-fwasm-exceptions)
# clang's own findings that GCC does not make (fields the game keeps by name), and the shim's
# experimental coroutines.
set(BF_WEB_WARNINGS -Wno-unused-private-field -Wno-unused-const-variable -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
# scripts/bullet builds Bullet with the same thread flags: none.
set(BF_WEB_BULLET_FLAGS "")
# Shims for what libc++ 13 and WebGL spell differently (<coroutine>, <epoxy/gl.h>).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
# No threads: a threaded page needs SharedArrayBuffer, which browsers give only to a page served
# with the cross-origin isolation headers, and most static hosts cannot send them. What runs on
# workers natively (the house-ad network's events, the sound synthesis) runs on the page's
# thread, driven by the frames.
add_compile_definitions(BF_NO_THREADS=1)

# Debian's header-only libraries, each through a folder that holds it alone (never /usr/include).
set(bfWebHeaders ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${bfWebHeaders})
foreach(dir glm nlohmann fmt CLI tweeny)
  file(CREATE_LINK /usr/include/${dir} ${bfWebHeaders}/${dir} SYMBOLIC)
endforeach()

function(bf_web_target name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "INCLUDE;LIBS;DEFINES")
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDE}"
    INTERFACE_LINK_LIBRARIES "${arg_LIBS}" INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}")
endfunction()

set(lib ${BF_WEB_PREFIX}/lib)
bf_web_target(glm::glm INCLUDE ${bfWebHeaders})
bf_web_target(nlohmann_json::nlohmann_json INCLUDE ${bfWebHeaders})
bf_web_target(fmt::fmt INCLUDE ${bfWebHeaders} DEFINES FMT_HEADER_ONLY=1)
bf_web_target(CLI11::CLI11 INCLUDE ${bfWebHeaders})
bf_web_target(Threads::Threads)
add_library(bf_web_stb STATIC ${CMAKE_SOURCE_DIR}/web/stb.c)
target_include_directories(bf_web_stb SYSTEM PUBLIC /usr/include/stb)
bf_web_target(PkgConfig::STB INCLUDE /usr/include/stb LIBS bf_web_stb)
bf_web_target(PkgConfig::EPOXY)
bf_web_target(SDL2::SDL2 INCLUDE ${BF_WEB_PREFIX}/include/SDL2 ${BF_WEB_PREFIX}/include LIBS ${lib}/libSDL2.a)
bf_web_target(PkgConfig::SDL2_MIXER INCLUDE ${BF_WEB_PREFIX}/include/SDL2 LIBS ${lib}/libSDL2_mixer.a)
bf_web_target(PkgConfig::NETTLE INCLUDE ${BF_WEB_PREFIX}/include LIBS ${lib}/libnettle.a)

# The page: scenes, settings and the font packed into the .data file at the paths the game
# looks at; the saves in IndexedDB (web/pre.js); our own page around the canvas.
function(bf_web_page target)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX .html
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sMINIFY_HTML=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['callMain']"
    "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/scenes@/scenes"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/config@/config"
    "SHELL:--preload-file ${font}@${font}")
  # SDL's audio calls these JavaScript helpers; single quotes keep the shell off their '$'.
  set_property(TARGET ${target} APPEND_STRING PROPERTY LINK_FLAGS
    " '-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]'")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_SOURCE_DIR}/web/pre.js)
endfunction()

# The installable, offline app around the page: icons painted by the native game
# (`breakfort icon`, which cannot run as WebAssembly at build time), the manifest, the service
# worker and the gzip twins (web/FinishPage.cmake).
set(BF_ICON_TOOL "" CACHE FILEPATH "the native breakfort that paints the web app's icons (scripts/web builds it)")
function(bf_web_app target)
  if(NOT EXISTS "${BF_ICON_TOOL}")
    message(FATAL_ERROR "BF_ICON_TOOL (${BF_ICON_TOOL}) is no native breakfort: run scripts/web")
  endif()
  set(page ${CMAKE_BINARY_DIR})
  set(icons "")
  # The favicon, the home-screen icon of iOS, the manifest's two sizes and their maskable twins.
  foreach(icon 48 180 192 512 maskable-192 maskable-512)
    string(REGEX MATCH "[0-9]+" size ${icon})
    set(flags "")
    if(icon MATCHES "^maskable")
      set(flags --maskable)
    endif()
    set(file ${page}/icons/icon-${icon}.png)
    add_custom_command(OUTPUT ${file}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${page}/icons
      COMMAND ${BF_ICON_TOOL} icon ${size} ${file} ${flags}
      DEPENDS ${BF_ICON_TOOL} VERBATIM)
    list(APPEND icons ${file})
  endforeach()
  add_custom_command(OUTPUT ${page}/sw.js ${page}/.page-files
    COMMAND ${CMAKE_COMMAND} -DPAGE=${page} -DSOURCE=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/web/FinishPage.cmake
    DEPENDS ${target} ${icons} ${CMAKE_SOURCE_DIR}/web/FinishPage.cmake ${CMAKE_SOURCE_DIR}/web/service-worker.js
      ${CMAKE_SOURCE_DIR}/packaging/manifest.webmanifest
    VERBATIM)
  add_custom_target(bf_web_app ALL DEPENDS ${page}/sw.js)
endfunction()
