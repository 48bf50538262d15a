# `cmake --install`: the game, its content, its desktop entry, AppStream metainfo and icons
# under the prefix; the installed game finds its content beside itself (../share/breakfort).
# CPack makes a Debian package of the same (scripts/package).
set(BF_APP_ID org.breakfort.Breakfort)
set(bfPackaging ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS breakfort RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/scenes ${CMAKE_SOURCE_DIR}/config DESTINATION ${CMAKE_INSTALL_DATADIR}/breakfort
  PATTERN .gitkeep EXCLUDE PATTERN README.md EXCLUDE)
install(FILES ${bfPackaging}/${BF_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${bfPackaging}/${BF_APP_ID}.metainfo.xml ${CMAKE_BINARY_DIR}/packaging/${BF_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${BF_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon theme's sizes, painted by the game itself at build time.
set(bfIcons "")
foreach(size 48 64 128 256 512)
  set(icon ${CMAKE_BINARY_DIR}/packaging/icons/hicolor/${size}x${size}/apps/${BF_APP_ID}.png)
  get_filename_component(iconDir ${icon} DIRECTORY)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${iconDir}
    COMMAND $<TARGET_FILE:breakfort> icon ${size} ${icon}
    DEPENDS breakfort VERBATIM)
  list(APPEND bfIcons ${icon})
endforeach()
add_custom_target(bf_desktop_icons ALL DEPENDS ${bfIcons})
install(DIRECTORY ${CMAKE_BINARY_DIR}/packaging/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# A test installs into a temporary prefix and plays a level from there, far from the checkout.
if(BF_TESTS)
  add_test(NAME install_plays_from_prefix
    COMMAND ${CMAKE_COMMAND} -DBINARY_DIR=${CMAKE_BINARY_DIR} -DAPP_ID=${BF_APP_ID} -P ${bfPackaging}/InstallTest.cmake)
  set_tests_properties(install_plays_from_prefix PROPERTIES TIMEOUT 600)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME breakfort)
set(CPACK_PACKAGE_VENDOR "The Breakfort developers")
set(CPACK_PACKAGE_CONTACT "The Breakfort developers <breakfort@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D physics game: knock down forts of blocks with a cannon")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries from the executable's own needs; the UI font is read from the system's fonts.
# SDL opens the OpenGL ES context through libraries it loads at run time, which the linked
# libraries do not name: without them a fresh system cannot open a window, offscreen either.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libegl1, libgles2, libgl1")
include(CPack)
