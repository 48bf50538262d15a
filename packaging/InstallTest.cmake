# Installs the build into a temporary prefix and plays one level with the installed game, run
# from a folder outside the checkout with no content of its own:
#   cmake -DBINARY_DIR=build/release -DAPP_ID=org.breakfort.Breakfort -P packaging/InstallTest.cmake
# Outside the checkout: the game looks for content above its working folder too.
set(temp /tmp)
if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(temp $ENV{TMPDIR})
endif()
string(RANDOM LENGTH 10 tag)
set(root ${temp}/breakfort-install-${tag})
set(prefix ${root}/prefix)
file(REMOVE_RECURSE ${root})
file(MAKE_DIRECTORY ${root}/elsewhere ${root}/data)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${prefix}
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result})")
endif()

foreach(file bin/breakfort share/breakfort/scenes/StartUp.json share/breakfort/config
    share/applications/${APP_ID}.desktop share/metainfo/${APP_ID}.metainfo.xml
    share/icons/hicolor/48x48/apps/${APP_ID}.png share/icons/hicolor/512x512/apps/${APP_ID}.png)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# Both checkers come with scripts/setup; a warning counts as a failure.
execute_process(COMMAND desktop-file-validate ${prefix}/share/applications/${APP_ID}.desktop
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()
execute_process(COMMAND appstreamcli validate --no-net --explain ${prefix}/share/metainfo/${APP_ID}.metainfo.xml
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0 OR out MATCHES "(^|\n)[EWI]: ")
  message(FATAL_ERROR "appstreamcli validate: ${out}")
endif()

# No BREAKFORT_CONTENT, no checkout above the working folder: the game must find what it
# installed beside itself.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=BREAKFORT_CONTENT
    ${prefix}/bin/breakfort --headless --autoplay --levels 1 --seed 3 --verbose --data-dir ${root}/data
  WORKING_DIRECTORY ${root}/elsewhere RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  string(LENGTH "${out}" length)
  math(EXPR from "${length} - 3000")
  if(from LESS 0)
    set(from 0)
  endif()
  string(SUBSTRING "${out}" ${from} -1 tail)
  message(FATAL_ERROR "the installed game failed (${result}):\n${tail}")
endif()
if(NOT out MATCHES "content ${prefix}/share/breakfort")
  message(FATAL_ERROR "the installed game did not read the installed content:\n${out}")
endif()
if(NOT out MATCHES "autoplay: 1 levels, 1 won")
  message(FATAL_ERROR "the installed game did not win its level:\n${out}")
endif()
file(REMOVE_RECURSE ${root})
