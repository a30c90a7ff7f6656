# Run by cpack once the package's files are staged: the Debian package depends on what dpkg-shlibdeps finds for its
# programs and module, besides the libraries they open at run time.
file(GLOB_RECURSE _qorv_staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
set(_qorv_elf)
foreach(_file IN LISTS _qorv_staged)
  file(READ "${_file}" _qorv_magic LIMIT 4 HEX)
  if(_qorv_magic STREQUAL "7f454c46")
    list(APPEND _qorv_elf "${_file}")
  endif()
endforeach()
# dpkg-shlibdeps wants a source package around it; a folder beside the staged tree stands in for one.
set(_qorv_work "${CPACK_TEMPORARY_DIRECTORY}.shlibdeps")
file(MAKE_DIRECTORY "${_qorv_work}/debian")
file(WRITE "${_qorv_work}/debian/control" "Source: qorvane\n\nPackage: qorvane\nArchitecture: any\n")
execute_process(COMMAND dpkg-shlibdeps -O ${_qorv_elf} WORKING_DIRECTORY "${_qorv_work}"
                OUTPUT_VARIABLE _qorv_out ERROR_VARIABLE _qorv_err RESULT_VARIABLE _qorv_rc)
file(REMOVE_RECURSE "${_qorv_work}")
if(NOT _qorv_rc EQUAL 0 OR NOT _qorv_out MATCHES "shlibs:Depends=([^\n]+)")
  message(FATAL_ERROR "dpkg-shlibdeps found no dependencies: ${_qorv_err}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}, ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
message(STATUS "Depends: ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
