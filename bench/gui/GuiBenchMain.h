#pragma once
// The main() of the GUI benchmark programs: offscreen, settings folders of their own (the window reads and would
// write its settings), the light colours, then the benchmarks.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>

#include "settings/Config.h"
#include "platform/Stuff_AppFiles.h"
#include "gui/app/Colors.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"

namespace qorv::bench {

// The heap bytes in use, after handing freed pages back, for the counters of what a step keeps.
inline std::size_t HeapInUse() {
  malloc_trim(0);
  return mallinfo2().uordblks;
}

// Default settings in English: a window without a language would wait for one in its language dialog. The
// settings file that an earlier benchmark's window wrote goes too, or the next window would read it over these.
inline void DefaultSettings() {
  std::error_code ignored;
  std::filesystem::remove(GetAppFilePath(TAppFileKind::SettingsFile), ignored);
  Config() = TConfig();
  Config().Language = "en";
}

// The window's own commands, driven without a person: the file chooser answers Files, every question No, and no
// box is shown.
class TBenchServices : public TQtGuiServices {
 public:
  QStringList Files;
  void ShowInfo(QWidget*, const QString&) override {}
  void ShowError(QWidget*, const QString&) override {}
  bool AskYesNo(QWidget*, const QString&) override { return false; }
  bool AskOkCancel(QWidget*, const QString&) override { return false; }
  QStringList ChooseOpenFiles(QWidget*, const QString&, const QString&, const QString&) override { return Files; }
};

// The peak resident set of the process so far, in MiB.
inline double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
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
