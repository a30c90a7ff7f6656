#pragma once
// The main() of the GUI benchmark programs: offscreen, settings folders of their own (the window reads and would
// write its settings), the light colours, then the benchmarks.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <filesystem>

#include "items/Config.h"
#include "gui/app/Colors.h"
#include "gui/app/QorvApplication.h"

namespace qorv::bench {

// The heap bytes in use, after handing freed pages back, for the counters of what a step keeps.
inline std::size_t HeapInUse() {
  malloc_trim(0);
  return mallinfo2().uordblks;
}

// Default settings in English: a window without a language would wait for one in its language dialog.
inline void DefaultSettings() {
  Config() = TConfig();
  Config().Language = "en";
}

inline int GuiBenchMain(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  char folder[] = "/tmp/qorv_bench_gui.XXXXXX";
  if (!mkdtemp(folder)) return 1;
  setenv("XDG_CONFIG_HOME", folder, 1);
  setenv("XDG_DATA_HOME", folder, 1);
  TQorvApplication app(argc, argv);
  SetSaveSettingsAtExit(false);
  AppColorMode = kColorModeLight;
  ApplyAppStyle(AppColorMode);
  InitColors();
  DefaultSettings();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}

}  // namespace qorv::bench
