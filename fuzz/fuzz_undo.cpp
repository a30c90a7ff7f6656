// Loads arbitrary bytes as an undo file and checks that a list that loads saves and loads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/Errors.h"
#include "platform/Stuff_AppFiles.h"
#include "items/Undo.h"
#include "platform/AtomicFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The files live only as long as one input: no flush to the disk.
  qorv::platform::testing::SkipFlushes = true;
  static const std::string input = qorv::GetPrivateTempFolder() + "input.json";
  static const std::string output = qorv::GetPrivateTempFolder() + "output.json";
  qorv::WriteFileAtomic(input, std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    qorv::ReadUndoFileDateTime(input);
  } catch (const qorv::Exception&) {
  }
  qorv::TUndoList list;
  try {
    list.LoadFromFile(input);
  } catch (const qorv::Exception&) {
    if (list.GetCount() != 0) std::abort();
    return 0;
  }
  list.SaveToFile(output);
  qorv::TUndoList again;
  again.LoadFromFile(output);
  if (again.UndoType != list.UndoType || again.BatchMode != list.BatchMode || again.GetCount() != list.GetCount())
    std::abort();
  for (std::size_t i = 0; i < list.GetCount(); ++i) {
    if (again.GetItem(i).OldFileName != list.GetItem(i).OldFileName ||
        again.GetItem(i).NewFileName != list.GetItem(i).NewFileName)
      std::abort();
  }
  return 0;
}
