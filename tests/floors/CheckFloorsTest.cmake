# Runs the floor check over a small tree with one include of each form that runs up, and expects it to name each
# one and nothing else. Run with -P and CHECK (the check script) and TREE (the tree).
cmake_minimum_required(VERSION 3.25)
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSRC_DIR=${TREE} -DFLOORS=base,platform,metadata,items,engine,console+gui
          -DFORBIDDEN=engine:items/Config.h -P ${CHECK}
  RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "The floor check passed a tree with includes that run up:\n${output}")
endif()
set(expected
  "src/base/Relative.cpp (base) includes engine/Engine.h (engine)"
  "src/platform/Indented.cpp (platform) includes engine/Engine.h (engine)"
  "src/metadata/Conditional.cpp (metadata) includes engine/Engine.h (engine)"
  "src/items/Angle.cpp (items) includes engine/Engine.h (engine)"
  "src/engine/Settings.cpp (engine) includes items/Config.h, which engine may not use")
foreach(line IN LISTS expected)
  string(FIND "${output}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "The floor check did not report: ${line}\nIt said:\n${output}")
  endif()
endforeach()
string(REGEX MATCHALL "src/[^ ]+ \\([a-z+]+\\) includes" reported "${output}")
list(LENGTH reported count)
list(LENGTH expected wanted)
if(NOT count EQUAL wanted)
  message(FATAL_ERROR "The floor check reported ${count} includes, not ${wanted}:\n${output}")
endif()
