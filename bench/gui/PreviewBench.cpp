// The preview of 100 000 items over a folder of empty files, a shown main window offscreen with the method Add
// ("r_" in front), against TBatchRunner::Run(true) on the same files and method:
// - BM_EngineTestRun: the engine's own test run; BM_MainWindowPreview: the window's whole preview (RunBatch(true)),
//   whose target is at most 1.1 times the engine's run. Its counter max_gap_ms is the longest the window went
//   without answering events meanwhile.
// - BM_PreviewVsEngine: the figure to trust for that target. The two figures above swing by a third between runs
//   on a busy machine, and the engine's first run also pays for warming the page cache and the allocator; here
//   each iteration runs the engine (the window's own job over the window's own items) and the window's preview
//   back to back, in alternating order, and reports the medians and the median of the per-pair ratios.
// - BM_KeyToRowsInView: a key typed into the method's field until the first and the last row in view show their
//   new names in the model (target 50 ms); no whole run in between.
// - BM_TypingBurst: 10 keys 30 ms apart, then until the preview has settled; full_runs counts the whole runs that
//   the burst cost (target 1), rows_passes the passes over the rows in view.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <vector>
#include <cstdlib>

#include "items/BatchList.h"
#include "items/Column.h"
#include "items/RenInfo.h"
#include "items/Json.h"
#include "engine/BatchMethod_Add.h"
#include "engine/BatchRunner.h"
#include "engine/MethodRegistry.h"
#include "engine/NameCollisionRule.h"
#include "gui/main/ItemsListHelper.h"
#include "gui/main/ItemsModel.h"
#include "gui/main/TQorvMain.h"
#include "gui/widgets/DebounceTimer.h"
#include "../BatchBench.h"
#include "GuiBenchMain.h"

namespace qorv {
namespace {

constexpr int kItems = 100'000;
const TJson kPrefix = {{"add", "r_"}};

void BM_EngineTestRun(benchmark::State& state) {
  bench::TBenchBatches::TBatch& batch = bench::Batches().Get(kItems);
  auto method = std::make_shared<TBatchMethodAdd>();
  method->LoadFromJSON(kPrefix);
  auto rule = std::make_shared<TNameCollisionRuleFail>();
  for (auto _ : state) {
    TBatchRunner runner;
    runner.Items = &batch.List;
    runner.Job.Methods = {method};
    runner.Job.Rule = rule;
    runner.Run(true);
    if (runner.SuccessCount != kItems) std::abort();
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}

// One shown window over the batch's files with the method, shared by the window's benchmarks.
TQorvMain& Window() {
  static TQorvMain* window = nullptr;  // left to the end of the process: it must not outlive the application
  if (window) return *window;
  const bench::TBenchBatches::TBatch& batch = bench::Batches().Get(kItems);
  TQorvMainOptions options;
  options.QueryExifTool = false;
  window = new TQorvMain(options);
  window->show();
  QApplication::processEvents();
  for (const TRenInfo* item : batch.List.Items()) window->FilesList().Add(std::make_unique<TRenInfo>(item->Filename(), true));
  window->Methods().AddNewMethod(*FindMethodClass("add"), true, &kPrefix);
  window->Preview().RunBatch(true);
  QApplication::processEvents();
  return *window;
}

// Until the window has no preview pending or running.
void Settle(TQorvMain& window) {
  while (window.Preview().Busy() || window.findChild<TDebounceTimer*>("StartBatchTimer")->IsPending())
    QTest::qWait(5);
}

void BM_MainWindowPreview(benchmark::State& state) {
  TQorvMain& window = Window();
  Settle(window);
  // Fires whenever the window lets events run.
  QElapsedTimer sinceEvents;
  qint64 maxGap = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    maxGap = std::max(maxGap, sinceEvents.restart());
  });
  ticker.start(1);
  for (auto _ : state) {
    sinceEvents.start();
    window.Preview().RunBatch(true);
    maxGap = std::max(maxGap, sinceEvents.elapsed());
    if (window.FilesList().GetItem(kItems - 1).ErrorCode() != 100) std::abort();
  }
  state.counters["max_gap_ms"] = static_cast<double>(maxGap);
  state.SetItemsProcessed(state.iterations() * kItems);
}

// The middle value; Values is reordered.
double Median(std::vector<double>& values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

void BM_PreviewVsEngine(benchmark::State& state) {
  TQorvMain& window = Window();
  Settle(window);
  // Gaps count only within the window's runs: the engine's run lets no events through at all.
  QElapsedTimer sinceEvents;
  qint64 maxGap = 0;
  bool inWindowRun = false;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    if (inWindowRun) maxGap = std::max(maxGap, sinceEvents.restart());
  });
  ticker.start(1);
  const auto engineRun = [&window] {
    QElapsedTimer timer;
    timer.start();
    TBatchRunner runner;
    runner.Items = &window.FilesList();
    runner.Job = window.Methods().CurrentJob();
    runner.Run(true);
    if (runner.SuccessCount != kItems) std::abort();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
  };
  const auto windowRun = [&] {
    QElapsedTimer timer;
    timer.start();
    sinceEvents.start();
    inWindowRun = true;
    window.Preview().RunBatch(true);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    maxGap = std::max(maxGap, sinceEvents.elapsed());
    inWindowRun = false;
    if (window.FilesList().GetItem(kItems - 1).ErrorCode() != 100) std::abort();
    return ms;
  };
  // Neither side is measured cold.
  engineRun();
  windowRun();
  std::vector<double> engine, preview, ratios;
  bool engineFirst = true;
  for (auto _ : state) {
    double e = 0, w = 0;
    if (engineFirst) {
      e = engineRun();
      w = windowRun();
    } else {
      w = windowRun();
      e = engineRun();
    }
    engineFirst = !engineFirst;
    engine.push_back(e);
    preview.push_back(w);
    ratios.push_back(w / e);
  }
  state.counters["engine_ms"] = Median(engine);
  state.counters["window_ms"] = Median(preview);
  state.counters["ratio"] = Median(ratios);
  state.counters["max_gap_ms"] = static_cast<double>(maxGap);
}

// Whether the rows First and Last show Prefix in front of their names in the model's new-name column.
bool RowsShow(const TItemsModel& model, int first, int last, const QString& prefix) {
  int column = 1;
  while (column < model.columnCount() && model.ColumnAt(column)->Kind() != TColumnKind::NewName) ++column;
  for (int row : {first, last}) {
    const QString name = model.index(row, column).data().toString();
    const TRenInfo& item = *model.ItemAt(row);
    if (name != prefix + QString::fromStdString(std::string(item.Name()) + std::string(item.Extension())))
      return false;
  }
  return true;
}

void BM_KeyToRowsInView(benchmark::State& state) {
  TQorvMain& window = Window();
  Settle(window);
  auto& edit = *window.findChild<QLineEdit*>("edtAdd");
  const TItemsGrid& grid = window.ListHelper().Grid();
  const int first = grid.rowAt(0);
  int last = grid.rowAt(grid.viewport()->height() - 1);
  if (first < 0) std::abort();
  if (last < 0) last = kItems - 1;
  const int runs = window.Preview().RunCount();
  // Keys and backspaces in turn, so that the text stays short.
  bool typed = false;
  for (auto _ : state) {
    QTest::keyClick(&edit, typed ? Qt::Key_Backspace : Qt::Key_X);
    typed = !typed;
    const QString prefix = edit.text();
    QElapsedTimer waited;
    waited.start();
    while (!RowsShow(window.ListHelper().Model(), first, last, prefix)) {
      if (waited.elapsed() > 5000) std::abort();
      QApplication::processEvents();
    }
  }
  if (window.Preview().RunCount() != runs) std::abort();
  state.counters["rows_in_view"] = last - first + 1;
  Settle(window);
}

void BM_TypingBurst(benchmark::State& state) {
  TQorvMain& window = Window();
  Settle(window);
  auto& edit = *window.findChild<QLineEdit*>("edtAdd");
  int runs = 0, rows = 0, abandoned = 0;
  for (auto _ : state) {
    const int runsBefore = window.Preview().RunCount();
    const int rowsBefore = window.Preview().RowsInViewCount();
    const int abandonedBefore = window.Preview().AbandonedCount();
    for (int i = 0; i < 10; ++i) {
      QTest::keyClick(&edit, i % 2 == 0 ? Qt::Key_X : Qt::Key_Backspace);
      QTest::qWait(30);
    }
    Settle(window);
    runs += window.Preview().RunCount() - runsBefore;
    rows += window.Preview().RowsInViewCount() - rowsBefore;
    abandoned += window.Preview().AbandonedCount() - abandonedBefore;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["full_runs"] = runs / n;
  state.counters["rows_passes"] = rows / n;
  state.counters["abandoned"] = abandoned / n;
}

BENCHMARK(BM_EngineTestRun)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_MainWindowPreview)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PreviewVsEngine)->Unit(benchmark::kMillisecond)->Iterations(21);
BENCHMARK(BM_KeyToRowsInView)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_TypingBurst)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace qorv

int main(int argc, char** argv) { return qorv::bench::GuiBenchMain(argc, argv); }
