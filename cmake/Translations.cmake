# Every resources/Lang/<code>.po becomes <build>/Lang/<code>.mo, where a program run from the build tree looks for
# its translations, and is installed with the other program-folder files. The .po sources copied beside the
# binaries with the resources are never read: the language list takes only .mo files.
find_program(QORV_MSGFMT msgfmt REQUIRED)
include(GNUInstallDirs)

file(GLOB QORV_PO_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/Lang/*.po)
set(QORV_MO_FILES "")
foreach(po IN LISTS QORV_PO_FILES)
  get_filename_component(code ${po} NAME_WE)
  set(mo ${CMAKE_BINARY_DIR}/Lang/${code}.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/Lang
    COMMAND ${QORV_MSGFMT} --check --output-file=${mo} ${po}
    DEPENDS ${po}
    COMMENT "Compiling the ${code} translation"
    VERBATIM)
  list(APPEND QORV_MO_FILES ${mo})
endforeach()
add_custom_target(qorv_translations ALL DEPENDS ${QORV_MO_FILES})
install(FILES ${QORV_MO_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/qorvane/Lang)
