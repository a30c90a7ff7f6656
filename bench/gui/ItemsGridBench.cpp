// The main window's file list with 100 000 items (no disk, mixed statuses, every default column) in a shown
// 1237 x 772 window, offscreen: a full refresh (reset and first paint), a scroll through every page with each page
// painted, one repaint of all rows, removing the marked half, and the window's construction to its first paint.
// The heap counters say what stays allocated: the model keeps no copy of the items and no widget stands for a row
// (only the view's hidden row header keeps a few bytes per row), and scrolling allocates nothing that it keeps.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <string>
#include <vector>

#include "items/BatchList.h"
#include "settings/Config.h"
#include "base/DateTime.h"
#include "items/RenInfo.h"
#include "gui/app/Colors.h"
#include "gui/app/QorvApplication.h"
#include "gui/main/ItemsListHelper.h"
#include "gui/main/ItemsModel.h"
#include "FindControl.h"
#include "gui/main/TQorvMain.h"
#include "GuiBenchMain.h"

namespace qorv {
namespace {

constexpr int kItems = 100'000;

TQorvMainOptions Offline() {
  TQorvMainOptions options;
  options.QueryExifTool = false;
  return options;
}

// Items as a preview leaves them: new names and times, one in seven with an error, some notes, some unchecked.
// They name no file on disk, so they go in one by one, while no view watches.
void Fill(TBatchList& list, int count) {
  for (int i = 0; i < count; ++i)
    list.Add(std::make_unique<TRenInfo>(fmt::format("/home/ana/Pictures/{:03}/IMG_{:06}.jpg", i / 1000, i), true));
  const TDateTime when = EncodeDateTime(2023, 5, 14, 9, 0, 0, 0);
  for (int i = 0; i < count; ++i) {
    TRenInfo& item = list.GetItem(i);
    item.Size = 1'000'000 + i;
    item.CreatedDate = item.ModifiedDate = when + i / 86400.0;
    item.NewCreatedDate = item.CreatedDate;
    item.NewModifiedDate = item.ModifiedDate;
    item.NewPath = std::string(item.Path());
    item.NewName = fmt::format("2023-05-14 {:06}.jpg", i);
    item.SetErrorCode(i % 7 == 0 ? 105 : i % 11 == 0 ? 128 : i % 13 == 0 ? 115 : 100);
    item.FMarked = i % 17 != 0;
  }
}

// A shown main window with the full default columns and the items.
struct TWindow {
  std::unique_ptr<TQorvMain> Window;
  TWindow() {
    bench::DefaultSettings();
    Config().FileColumns = TColumnList::CreateDefault(false);
    Window = std::make_unique<TQorvMain>(Offline());
    Window->resize(1237, 772);
    Window->show();
    QApplication::processEvents();
    Window->ListHelper().SetItems(nullptr);
    Fill(Window->FilesList(), kItems);
    Window->ListHelper().SetItems(&Window->FilesList());
    Paint();
  }
  void Paint() const { Control<TItemsGrid>(*Window, "lstItems").viewport()->repaint(); }
};

void BM_FullRefresh(benchmark::State& state) {
  TWindow w;
  for (auto _ : state) {
    w.Window->ListHelper().RefreshGrid();
    w.Paint();
  }
}
BENCHMARK(BM_FullRefresh)->Unit(benchmark::kMillisecond);

// One iteration is one page: scrolled to and painted. The heap in use is read before and after a whole pass.
void BM_ScrollPage(benchmark::State& state) {
  TWindow w;
  QScrollBar* bar = Control<TItemsGrid>(*w.Window, "lstItems").verticalScrollBar();
  const int page = std::max(1, bar->pageStep());
  bar->setValue(bar->maximum());
  w.Paint();
  bar->setValue(0);
  w.Paint();
  const std::size_t before = bench::HeapInUse();
  int pages = 0;
  for (auto _ : state) {
    const int next = bar->value() + page;
    bar->setValue(next > bar->maximum() ? 0 : next);
    w.Paint();
    ++pages;
  }
  const std::size_t after = bench::HeapInUse();
  state.counters["pages"] = pages;
  state.counters["heap_growth_bytes"] = static_cast<double>(after) - static_cast<double>(before);
}
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMicrosecond)->Iterations(kItems / 30);

void BM_RepaintAllRows(benchmark::State& state) {
  TWindow w;
  for (auto _ : state) {
    w.Window->ListHelper().RefreshRows(0, kItems - 1);
    w.Paint();
  }
}
BENCHMARK(BM_RepaintAllRows)->Unit(benchmark::kMillisecond);

void BM_RemoveMarkedHalf(benchmark::State& state) {
  TWindow w;
  for (auto _ : state) {
    state.PauseTiming();
    TBatchList& list = w.Window->FilesList();
    if (list.GetCount() != kItems) {
      w.Window->ListHelper().SetItems(nullptr);
      list.Clear();
      Fill(list, kItems);
      w.Window->ListHelper().SetItems(&list);
    }
    for (int i = 0; i < kItems; ++i) list.GetItem(i).FMarked = i % 2 == 0;
    state.ResumeTiming();
    w.Window->ListHelper().RemoveMarked();
    w.Paint();
  }
}
BENCHMARK(BM_RemoveMarkedHalf)->Unit(benchmark::kMillisecond)->Iterations(5);

// What the grid and its model keep besides the items, with 1 000 and with 100 000 rows.
void BM_HeapOfTheGrid(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    bench::DefaultSettings();
    Config().FileColumns = TColumnList::CreateDefault(false);
    TQorvMain window(Offline());
    window.resize(1237, 772);
    window.show();
    QApplication::processEvents();
    window.ListHelper().SetItems(nullptr);
    Fill(window.FilesList(), rows);
    const std::size_t before = bench::HeapInUse();
    window.ListHelper().SetItems(&window.FilesList());
    Control<TItemsGrid>(window, "lstItems").viewport()->repaint();
    QApplication::processEvents();
    state.counters["grid_heap_bytes"] = static_cast<double>(bench::HeapInUse()) - static_cast<double>(before);
  }
}
BENCHMARK(BM_HeapOfTheGrid)->Arg(1'000)->Arg(kItems)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ConstructionToFirstPaint(benchmark::State& state) {
  for (auto _ : state) {
    bench::DefaultSettings();
    TQorvMain window(Offline());
    window.show();
    window.repaint();
    state.PauseTiming();
    window.close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ConstructionToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace qorv

int main(int argc, char** argv) { return qorv::bench::GuiBenchMain(argc, argv); }
