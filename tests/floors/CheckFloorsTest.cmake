# Runs the floor check with the build's floors over a small tree with one include of each form that runs up, and of
# each that reaches a floor beside or above its own (console and gui, the shell helper, the gui folders), and
# expects it to name each one and nothing else. Run with -P and CHECK (the check script), FLOORS (the build's
# floors) and TREE (the tree).
cmake_minimum_required(VERSION 3.25)
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSRC_DIR=${TREE} -DFLOORS=${FLOORS} -P ${CHECK}
  RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "The floor check passed a tree with includes that run up:\n${output}")
endif()
set(expected
  "src/base/Relative.cpp (base) includes engine/Engine.h (engine)"
  "src/platform/Indented.cpp (platform) includes engine/Engine.h (engine)"
  "src/metadata/Conditional.cpp (metadata) includes engine/Engine.h (engine)"
  "src/items/Angle.cpp (items) includes engine/Engine.h (engine)"
  "src/engine/Settings.cpp (engine) includes settings/Config.h (settings)"
  "src/console/Front.cpp (console) includes gui/main/Window.h (gui/main)"
  "src/shellhelper/Helper.cpp (shellhelper) includes metadata/Meta.h (metadata)"
  "src/gui/app/Back.cpp (gui/app) includes console/Options.h (console)"
  "src/gui/app/Back.cpp (gui/app) includes gui/editor/Module.h (gui/editor)"
  "src/gui/app/Back.cpp (gui/app) includes gui/widgets/Widget.h (gui/widgets)"
  "src/gui/app/Back.cpp (gui/app) includes gui/dialogs/Dialog.h (gui/dialogs)"
  "src/gui/app/Back.cpp (gui/app) includes gui/frames/Frame.h (gui/frames)"
  "src/gui/app/Back.cpp (gui/app) includes gui/main/Window.h (gui/main)"
  "src/gui/editor/Back.cpp (gui/editor) includes base/Low.h (base)"
  "src/gui/editor/Back.cpp (gui/editor) includes gui/app/App.h (gui/app)"
  "src/gui/widgets/Back.cpp (gui/widgets) includes gui/dialogs/Dialog.h (gui/dialogs)"
  "src/gui/widgets/Back.cpp (gui/widgets) includes gui/frames/Frame.h (gui/frames)"
  "src/gui/widgets/Back.cpp (gui/widgets) includes gui/main/Window.h (gui/main)"
  "src/gui/dialogs/Back.cpp (gui/dialogs) includes gui/frames/Frame.h (gui/frames)"
  "src/gui/dialogs/Back.cpp (gui/dialogs) includes gui/main/Window.h (gui/main)"
  "src/gui/frames/Back.cpp (gui/frames) includes gui/main/Window.h (gui/main)")
foreach(line IN LISTS expected)
  string(FIND "${output}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "The floor check did not report: ${line}\nIt said:\n${output}")
  endif()
endforeach()
string(REGEX MATCHALL "src/[^ ]+ \\([a-z/]+\\) includes" reported "${output}")
list(LENGTH reported count)
list(LENGTH expected wanted)
if(NOT count EQUAL wanted)
  message(FATAL_ERROR "The floor check reported ${count} includes, not ${wanted}:\n${output}")
endif()
