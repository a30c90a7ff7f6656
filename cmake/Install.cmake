# Where an installed Qorvane keeps its files: the programs in bin/, the editor module in lib/qorvane/ (found through
# Qorvane's RUNPATH) with the file managers' helper qorvcm64, the program-folder files in share/qorvane/
# (found there through <program folder>/../share/qorvane/), the desktop integration in the freedesktop folders and
# the user guide in share/doc/qorvane/. Other build files install their own parts (the translations) next to these.
include(GNUInstallDirs)
set(QORV_PROGRAM_DATA_DIR ${CMAKE_INSTALL_DATADIR}/qorvane)

if(NOT QORV_FUZZ)
  install(TARGETS Qorvane qorvc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(TARGETS qorvcm64 RUNTIME DESTINATION ${QORV_MODULE_INSTALL_DIR})
  install(TARGETS qorv_editor LIBRARY DESTINATION ${QORV_MODULE_INSTALL_DIR})
endif()
install(FILES resources/globalsettings resources/writeable.txt resources/Qorvane.svg
        DESTINATION ${QORV_PROGRAM_DATA_DIR})
install(DIRECTORY resources/BatchMethods DESTINATION ${QORV_PROGRAM_DATA_DIR})

install(FILES resources/desktop/${QORV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/desktop/${QORV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES resources/desktop/${QORV_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES resources/Qorvane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${QORV_APP_ID}.svg)
install(DIRECTORY resources/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/qorvane)

# Man pages and changelogs go compressed as Debian wants them: gzip -9n stores no name and no time, so the same
# sources give the same bytes.
find_program(QORV_GZIP gzip REQUIRED)
set(_qorv_gz_outputs)
function(qorv_gzip source output destination)
  set(_gz ${CMAKE_BINARY_DIR}/gz/${output})
  add_custom_command(OUTPUT ${_gz}
                     COMMAND ${QORV_GZIP} -9n -c ${CMAKE_SOURCE_DIR}/${source} > ${_gz}
                     DEPENDS ${CMAKE_SOURCE_DIR}/${source} VERBATIM)
  install(FILES ${_gz} DESTINATION ${destination})
  set(_qorv_gz_outputs ${_qorv_gz_outputs} ${_gz} PARENT_SCOPE)
endfunction()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/gz)
foreach(page Qorvane qorvc qorvcm64)
  qorv_gzip(resources/desktop/${page}.1 ${page}.1.gz ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
qorv_gzip(resources/debian/changelog changelog.Debian.gz ${CMAKE_INSTALL_DATADIR}/doc/qorvane)
qorv_gzip(resources/debian/changelog.upstream changelog.gz ${CMAKE_INSTALL_DATADIR}/doc/qorvane)
add_custom_target(qorv_compressed_docs ALL DEPENDS ${_qorv_gz_outputs})
install(FILES resources/debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/qorvane)
install(FILES resources/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME qorvane)

# The Debian package: scripts/package.sh builds it with the runtime packages that dpkg-shlibdeps finds.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qorvane)
set(CPACK_PACKAGE_VENDOR Pemdrake)
set(CPACK_PACKAGE_CONTACT "Pemdrake <qorvane@pemdrake.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch file renamer with a live preview and undo")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# One paragraph: the generator puts a blank before each line, and a line of the package description that starts with
# two blanks would be shown verbatim. Lines stay within 80 columns with that blank.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Qorvane renames, moves or copies files and folders in batches: an ordered
list of renaming methods whose texts hold tags filled from names, counters,
dates and metadata, a live preview of every new name, rules for name
collisions, and undo. The GUI program Qorvane and the console program qorvc
share one core.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://pemdrake.example/qorvane")
# dpkg-shlibdeps runs in DebDepends.cmake instead of through the generator, which would add ldconfig calls for the
# private editor module in lib/qorvane.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebDepends.cmake)
# Opened at their first use (a download, an office document, a file digest), so the scan of the programs' imports
# does not see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4 | libcurl4t64, libzip4 | libzip4t64, libssl3 | libssl3t64")
# ExifTool adds metadata the built-in readers do not know; the programs run without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libimage-exiftool-perl, qt6-translations-l10n")
# The help and the links open through xdg-open.
string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", xdg-utils")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
