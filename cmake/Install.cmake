# Installation (cmake --install, make install PREFIX=...) and the Debian package (make package).
include(GNUInstallDirs)

# The window and desktop icons come from the game's own emblem art.
set(ZAMBORRA_ICON_SIZES 16 24 32 48 64 128 256 512)
set(ZAMBORRA_ICONS "${CMAKE_BINARY_DIR}/icons/hicolor")
set(ZAMBORRA_EMBLEM "${CMAKE_SOURCE_DIR}/assets/art/logo/logo_part_3.svg")
set(icon_files "")
foreach(size ${ZAMBORRA_ICON_SIZES})
  list(APPEND icon_files "${ZAMBORRA_ICONS}/${size}x${size}/apps/zamborra.png")
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND zamborra-icons "${ZAMBORRA_EMBLEM}" "${ZAMBORRA_ICONS}" ${ZAMBORRA_ICON_SIZES}
  DEPENDS zamborra-icons "${ZAMBORRA_EMBLEM}"
  COMMENT "Rasterising the desktop icons"
  VERBATIM)
add_custom_target(desktop_icons ALL DEPENDS ${icon_files})

# <prefix>/bin/zamborra finds its data in <prefix>/share/zamborra (see src/app/AssetsFolder.cpp).
install(TARGETS zamborra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION ${CMAKE_INSTALL_DATADIR}/zamborra)
# The clips tools/ renders from assets/audio.
install(DIRECTORY "${CMAKE_BINARY_DIR}/assets/audio/" DESTINATION ${CMAKE_INSTALL_DATADIR}/zamborra/audio
  FILES_MATCHING PATTERN "*.wav")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/zamborra.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/zamborra.metainfo.xml"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME org.zamborra.Zamborra.metainfo.xml)
install(DIRECTORY "${ZAMBORRA_ICONS}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zamborra)
set(CPACK_PACKAGE_VENDOR "Zamborra developers")
set(CPACK_PACKAGE_CONTACT "Zamborra developers <developers@zamborra.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait arcade game: steer the tank, shoot the bouncing balls")
set(CPACK_PACKAGE_DESCRIPTION
  "A tank at the bottom of the screen follows the mouse, keyboard or game controller and fires upwards at numbered balls that bounce, split and drop coins; between levels the coins buy upgrades, tank parts and skylines.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries come from what the program links; the font is found at run time through fontconfig.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# librsvg is loaded at run time (SvgLibrary), so the shared-library scan does not see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fontconfig, fonts-league-spartan | fonts-dejavu-core, librsvg2-2")
include(CPack)
