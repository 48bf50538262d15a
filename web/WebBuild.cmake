# The browser build (emcmake): the targets the native find_package calls give, made from the
# libraries scripts/web built into BF_WEB_PREFIX and from Debian's header-only packages.
set(BF_WEB_PREFIX "" CACHE PATH "where scripts/web installed SDL2, SDL2_mixer and Nettle")
if(NOT EXISTS "${BF_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "BF_WEB_PREFIX (${BF_WEB_PREFIX}) holds no built libraries: run scripts/web")
endif()

# Every object of a threaded program needs -pthread; the game throws and catches.
add_compile_options(-pthread -fexceptions)
# clang's own findings that GCC does not make (fields the game keeps by name), and the shim's
# experimental coroutines.
set(BF_WEB_WARNINGS -Wno-unused-private-field -Wno-unused-const-variable -Wno-deprecated-experimental-coroutine)
add_link_options(-pthread -fexceptions)
# scripts/bullet builds Bullet with the same thread flags.
set(BF_WEB_BULLET_FLAGS -pthread)
# Shims for what libc++ 13 and WebGL spell differently (<coroutine>, <epoxy/gl.h>).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
# The sound and music workers run one after another: a browser thread is a web worker made
# before main starts, and a pool as large as the synthesis fan-out would be mostly idle.
add_compile_definitions(BF_SERIAL_JOBS=1)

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
    -sUSE_PTHREADS=1
    # The house-ad worker is the one thread that lives; one spare for SDL.
    -sPTHREAD_POOL_SIZE=2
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
