#include "engine/BatchMethod_OutputFolder.h"

#include <vector>

#include "base/Paths.h"
#include "items/RenInfo.h"
#include "engine/BatchRunContext.h"
#include "engine/TagParser.h"

namespace qorv {

namespace {

// One folder name of the output folder's text, separators ("/" or "\") outside tags being what divides them.
struct TFolderPart {
  std::string Text;
  bool Tagged = false;  // holds a tag, so its name is made per item
};

std::vector<TFolderPart> SplitFolderParts(const std::string& folder) {
  std::vector<TFolderPart> parts(1);
  bool inTag = false;
  for (const char c : folder) {
    if (!inTag && (c == '/' || c == '\\')) {
      parts.emplace_back();
      continue;
    }
    if (c == '<') inTag = parts.back().Tagged = true;
    if (c == '>') inTag = false;
    parts.back().Text += c;
  }
  return parts;
}

// A folder name made from values is never "." or "..", which would lead out of the folders the text fixes: its
// dots are replaced as characters that names may not hold are.
void KeepInPlace(std::string& name, const std::string& replacement) {
  if (name != "." && name != "..") return;
  std::string replaced;
  for (std::size_t i = 0; i < name.size(); ++i) replaced += replacement;
  // A replacement of dots, or none, leaves no name: the part then drops out.
  name = replaced == "." || replaced == ".." ? std::string() : std::move(replaced);
}

}  // namespace

void TBatchMethodOutputFolder::Apply(TRenInfoSpan items, TBatchRunContext& context) {
  TTagParser& parser = context.TagParser();
  const std::string folder = parser.PrepareTags(OutputFolder);
  const int status = TTagParser::ValidateTags(folder);
  const std::vector<TFolderPart> parts = SplitFolderParts(folder);
  std::string target;
  for (std::size_t i = 0; i < items.size(); ++i) {
    context.Progress.Item(i);
    TRenInfo& item = *items[i];
    if (status != kStatusOK) {
      GiveStatusBelowError(item, status);
      continue;
    }
    target.clear();
    for (std::size_t k = 0; k < parts.size(); ++k) {
      if (k > 0) target += PathDelim;
      if (!parts[k].Tagged) {
        target += parts[k].Text;
        continue;
      }
      std::string name = parser.ParseTags(parts[k].Text, static_cast<int>(i), item);
      KeepInPlace(name, context.Settings.ReplaceChar);
      target += name;
    }
    item.NewPath = NormalizePath(IsAbsolutePath(target) ? target : std::string(item.Path()) + target);
  }
}

}  // namespace qorv
