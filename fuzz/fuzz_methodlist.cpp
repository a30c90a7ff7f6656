// Loads arbitrary bytes as a method-list file; a failed load must leave the caller's list empty, and a list that
// loads must save to a file that loads back and saves to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "base/Errors.h"
#include "platform/Stuff_AppFiles.h"
#include "engine/BatchMethodFilePersist.h"
#include "engine/NameCollisionRule.h"
#include "platform/AtomicFile.h"

namespace {

struct TState : qorv::TBatchJob {
  TState() {
    Rule = std::make_shared<qorv::TNameCollisionRuleFail>();
    Settings.PairRename = false;
  }

  void Load(const std::string& file) { qorv::TBatchMethodPersist::LoadFromFile(file, *this); }
  void Save(const std::string& file) const { qorv::TBatchMethodPersist::SaveToFile(file, *this); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The files live only as long as one input: no flush to the disk.
  qorv::platform::testing::SkipFlushes = true;
  static const std::string input = qorv::GetPrivateTempFolder() + "input.qorv";
  static const std::string first = qorv::GetPrivateTempFolder() + "first.qorv";
  static const std::string second = qorv::GetPrivateTempFolder() + "second.qorv";
  qorv::WriteFileAtomic(input, std::string_view(reinterpret_cast<const char*>(data), size));
  TState state;
  try {
    state.Load(input);
  } catch (const qorv::Exception&) {
    if (!state.Methods.empty()) std::abort();
    return 0;
  }
  state.Save(first);
  TState again;
  again.Load(first);
  again.Save(second);
  if (qorv::ReadWholeFile(first, size_t{1} << 30) != qorv::ReadWholeFile(second, size_t{1} << 30)) std::abort();
  return 0;
}
