# Fails when a source includes a header of a floor it does not stand on. A file's floor is the longest floor folder
# that holds it, relative to SRC_DIR.
# Run with -P and:
#   SRC_DIR    the src folder
#   FLOORS     the floors bottom up, separated by ","; each a folder ("engine", "gui/app"), standing on the floor
#              before it, or "folder:below" standing on the floors named in below, separated by "+" and listed
#              before it ("shellhelper:platform"; "gui/editor:" stands on none). A floor may include its own files
#              and those of every floor it stands on, directly or through others.
#   STAMP      the file to touch on success
# Every include form counts: any indentation and spacing around "#", quotes or angle brackets, inside conditionals,
# and paths relative to the including file.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" FLOORS "${FLOORS}")

# What each floor may include: itself and, through the floors it stands on, everything below.
set(names "")
set(previous "")
foreach(entry IN LISTS FLOORS)
  if(entry MATCHES "^([^:]+):(.*)$")
    set(name "${CMAKE_MATCH_1}")
    string(REPLACE "+" ";" below "${CMAKE_MATCH_2}")
  else()
    set(name "${entry}")
    set(below "${previous}")
  endif()
  set(reach "${name}")
  foreach(floor IN LISTS below)
    if(NOT floor IN_LIST names)
      message(FATAL_ERROR "The floor ${name} stands on ${floor}, which is not listed before it")
    endif()
    list(APPEND reach ${_reach_${floor}})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set(_reach_${name} "${reach}")
  list(APPEND names "${name}")
  set(previous "${name}")
endforeach()

# The floor that holds Path (relative to SRC_DIR), or empty outside every floor.
function(_floor_of path out)
  set(result "")
  foreach(name IN LISTS names)
    string(FIND "${path}" "${name}/" at)
    string(LENGTH "${name}" length)
    string(LENGTH "${result}" best)
    if(at EQUAL 0 AND length GREATER best)
      set(result "${name}")
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The header an include names, relative to SRC_DIR, or empty when it is none of ours: a quoted name is looked for
# beside the including file first, as the compiler does.
function(_resolve source header out)
  set(found "")
  get_filename_component(dir "${SRC_DIR}/${source}" DIRECTORY)
  foreach(candidate "${dir}/${header}" "${SRC_DIR}/${header}")
    get_filename_component(candidate "${candidate}" ABSOLUTE)
    if(NOT found AND EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
      file(RELATIVE_PATH rel "${SRC_DIR}" "${candidate}")
      if(NOT rel MATCHES "^\\.\\./")
        set(found "${rel}")
      endif()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

get_filename_component(SRC_DIR "${SRC_DIR}" ABSOLUTE)
file(GLOB_RECURSE sources RELATIVE "${SRC_DIR}" "${SRC_DIR}/*.cpp" "${SRC_DIR}/*.h")
list(SORT sources)
set(errors "")
foreach(source IN LISTS sources)
  _floor_of("${source}" own)
  if(NOT own)
    continue()
  endif()
  file(STRINGS "${SRC_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" header "${line}")
    _resolve("${source}" "${header}" target)
    if(NOT target)
      continue()
    endif()
    _floor_of("${target}" other)
    if(other AND NOT other IN_LIST _reach_${own})
      string(APPEND errors "  src/${source} (${own}) includes ${target} (${other})\n")
    endif()
  endforeach()
endforeach()
if(errors)
  message(FATAL_ERROR "Includes of floors that the including floor does not stand on:\n${errors}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
