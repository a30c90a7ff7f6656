// Loading a method list of many methods, which should cost in proportion to their number.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <memory>
#include <string>

#include "platform/Stuff_AppFiles.h"
#include "engine/BatchMethodFilePersist.h"
#include "engine/NameCollisionRule.h"
#include "platform/AtomicFile.h"

namespace qorv {
namespace {

// A method list of Count "add" methods, written once per count.
std::string MethodListFile(int count) {
  const std::string file = fmt::format("{}methods-{}.qorv", GetPrivateTempFolder(), count);
  std::string text = R"({"type": "preset", "methods": [)";
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ", ";
    text += R"({"methodname": "add", "active": true, "add": "x", "position": "1"})";
  }
  text += "]}";
  WriteFileAtomic(file, text);
  return file;
}

void BM_LoadMethodList(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string file = MethodListFile(count);
  for (auto _ : state) {
    TBatchJob job;
    TBatchMethodPersist::LoadFromFile(file, job);
    if (static_cast<int>(job.Methods.size()) != count) std::abort();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_LoadMethodList)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qorv
