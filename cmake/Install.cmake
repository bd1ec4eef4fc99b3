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

# The manual page is made from the program's own --help, so the two never disagree.
set(ZAMBORRA_MAN_PAGE "${CMAKE_BINARY_DIR}/man/zamborra.6.gz")
add_custom_command(OUTPUT "${ZAMBORRA_MAN_PAGE}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/man"
  COMMAND help2man --section=6 --no-info --no-discard-stderr
    "--name=portrait arcade game: steer the tank, shoot the bouncing balls"
    --include=${CMAKE_SOURCE_DIR}/packaging/zamborra.h2m
    --output=${CMAKE_BINARY_DIR}/man/zamborra.6 $<TARGET_FILE:zamborra>
  COMMAND gzip -9nf "${CMAKE_BINARY_DIR}/man/zamborra.6"
  DEPENDS zamborra "${CMAKE_SOURCE_DIR}/packaging/zamborra.h2m"
  COMMENT "Making the manual page from --help"
  VERBATIM)
add_custom_target(man_page ALL DEPENDS "${ZAMBORRA_MAN_PAGE}")
set(ZAMBORRA_CHANGELOG "${CMAKE_BINARY_DIR}/doc/changelog.gz")
add_custom_command(OUTPUT "${ZAMBORRA_CHANGELOG}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/doc"
  COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" sh "${CMAKE_SOURCE_DIR}/packaging/changelog" "${ZAMBORRA_CHANGELOG}"
  DEPENDS "${CMAKE_SOURCE_DIR}/packaging/changelog"
  VERBATIM)
add_custom_target(changelog ALL DEPENDS "${ZAMBORRA_CHANGELOG}")

# The store listing's screenshots are the game's own pictures at a phone's shape, one replay each
# (packaging/screenshots/NAME.jsonl, ended after that many frames). Sanitizer builds make no package.
if(NOT ZAMBORRA_SANITIZE AND NOT ZAMBORRA_FUZZ)
  set(ZAMBORRA_SCREENSHOTS "${CMAKE_BINARY_DIR}/screenshots")
  set(screenshot_files "")
  foreach(shot menu:150 play:600 upgrades:200 level-end:900)
    string(REPLACE ":" ";" shot "${shot}")
    list(GET shot 0 name)
    list(GET shot 1 frames)
    set(replay "${CMAKE_SOURCE_DIR}/packaging/screenshots/${name}.jsonl")
    set(out "${ZAMBORRA_SCREENSHOTS}/${name}.png")
    add_custom_command(OUTPUT "${out}"
      COMMAND "${CMAKE_COMMAND}" -E rm -rf "${ZAMBORRA_SCREENSHOTS}/data-${name}"
      COMMAND zamborra --headless --seed 3 --width 540 --height 960 --frames ${frames} --replay "${replay}"
        --data-dir "${ZAMBORRA_SCREENSHOTS}/data-${name}" --screenshot "${out}"
      COMMAND "${CMAKE_COMMAND}" -E rm -rf "${ZAMBORRA_SCREENSHOTS}/data-${name}"
      DEPENDS zamborra audio_clips "${replay}"
      COMMENT "Screenshot ${name}"
      VERBATIM)
    list(APPEND screenshot_files "${out}")
  endforeach()
  add_custom_target(screenshots ALL DEPENDS ${screenshot_files})
  # Shipped for offline use beside the listing's copies on the game's page.
  install(FILES ${screenshot_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/zamborra/screenshots)
endif()

# A game goes to <prefix>/games (on Debian's PATH, /usr/games in the package) and finds its data in
# <prefix>/share/zamborra (see src/app/AssetsFolder.cpp). It is installed stripped, without the
# compilers' .comment notes.
install(TARGETS zamborra RUNTIME DESTINATION games)
install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/zamborra\" COMMAND_ERROR_IS_FATAL ANY)")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION ${CMAKE_INSTALL_DATADIR}/zamborra
  PATTERN README.md EXCLUDE)
install(FILES "${CMAKE_SOURCE_DIR}/assets/art/README.md" DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME art.md)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/copyright" "${ZAMBORRA_CHANGELOG}"
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES "${ZAMBORRA_MAN_PAGE}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The clips tools/ renders from assets/audio.
install(DIRECTORY "${CMAKE_BINARY_DIR}/assets/audio/" DESTINATION ${CMAKE_INSTALL_DATADIR}/zamborra/audio
  FILES_MATCHING PATTERN "*.wav")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/zamborra.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/zamborra.metainfo.xml"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME org.zamborra.Zamborra.metainfo.xml)
install(DIRECTORY "${ZAMBORRA_ICONS}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES "${ZAMBORRA_EMBLEM}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME zamborra.svg)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zamborra)
set(CPACK_PACKAGE_VENDOR "Zamborra developers")
set(CPACK_PACKAGE_CONTACT "Zamborra developers <developers@zamborra.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait arcade game: steer the tank, shoot the bouncing balls")
# The extended description, one line each (the package's control file keeps them under 80 columns).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A tank at the bottom of the screen follows the mouse, the keyboard or a
game controller and fires upwards at numbered balls that bounce, split
and drop coins.
.
Between levels the coins buy upgrades, tank parts and skylines; the game
also pays what was earned while away and sets three daily challenges.
Progress is saved as it is made and survives a crash or a full disk.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries come from what the program links; the font is found at run time through fontconfig.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# librsvg is loaded at run time (SvgLibrary), so the shared-library scan does not see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fontconfig, fonts-league-spartan | fonts-dejavu-core, librsvg2-2")
# The share sheet's "open picture" hands the picture to the desktop's viewer through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
