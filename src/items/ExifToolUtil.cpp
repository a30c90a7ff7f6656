#include "items/ExifToolUtil.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>

#include "items/FileLauncher.h"
#include "base/Paths.h"
#include "items/RenInfo.h"
#include "base/StatusCodes.h"
#include "base/Stuff_Text.h"
#include "platform/Stuff_AppFiles.h"
#include "base/Utf8.h"
#include "metadata/MetaFileFactory.h"
#include "platform/AtomicFile.h"
#include "platform/FileOps.h"
#include "platform/Process.h"

namespace qorv {

namespace {

constexpr char kProgramName[] = "exiftool";
constexpr char kArgFileName[] = "qorvexiftool.tmp";
// Longer command lines go into an argument file.
constexpr std::size_t kMaxCommandLine = 32000;
constexpr int kReadTimeoutPerFileMs = 750;
constexpr int kReadTimeoutBaseMs = 7000;
constexpr int kWriteTimeoutMs = 5000;
constexpr int kQueryTimeoutMs = 15000;
constexpr std::size_t kMaxWritableFieldsBytes = std::size_t{1} << 20;
constexpr std::string_view kVersionLine = "-ExifToolVersion=";

struct TCapabilities {
  std::set<std::string> ReadableExts, WritableExts;
  std::string Version;
};

TCapabilities& Capabilities() {
  static TCapabilities capabilities;
  return capabilities;
}

// ExifTool reports such a byte as "." in a file name, and an argument file ends its lines at CR and LF.
bool HasControlChar(std::string_view path) {
  return std::any_of(path.begin(), path.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}


// The items sent, by the absolute path they were sent under; an item leaves when its output block arrives.
using TSentItems = std::multimap<std::string, TRenInfo*, std::less<>>;

// One file's output: the tag-value pairs after its "-ExifToolVersion=" line.
class TOutputBlock {
 public:
  void Add(std::string_view tag, std::string_view value) {
    if (tag == "FileName" && !fileName_) fileName_ = value;
    if (tag == "Directory" && !directory_) directory_ = value;
    pairs_.emplace_back(tag, value);
  }

  // Hands the values to the sent item of the reported path; a block without a known path is dropped.
  void Deliver(TSentItems& sent) const {
    if (!fileName_ || !directory_) return;
    // The first of the items sent under that path (a path sent twice is reported twice).
    const std::string path = NormalizePath(JoinPath(*directory_, *fileName_));
    const auto it = sent.lower_bound(path);
    if (it == sent.end() || it->first != path) return;
    TRenInfo& item = *it->second;
    sent.erase(it);
    item.FExifToolLoaded = true;
    TMetaDataDictionary& values = item.StoredExifToolValues();
    values.Clear();
    auto* reader = dynamic_cast<TExifToolMeta*>(item.MetaData());
    for (const auto& [tag, value] : pairs_) {
      values.AddValue(tag, value);
      if (reader) reader->AddValue(tag, value);
    }
  }

 private:
  std::vector<std::pair<std::string_view, std::string_view>> pairs_;
  std::optional<std::string_view> fileName_, directory_;
};

// "-Tag=Value" lines after each "-ExifToolVersion=" line; everything else (headers, summaries) is ignored, and so
// are the placeholders of binary values.
void ParseOutput(std::string_view output, TSentItems& sent) {
  std::optional<TOutputBlock> block;
  for (const std::string_view line : SplitLinesAtLF(output)) {
    if (line.starts_with(kVersionLine)) {
      if (block) block->Deliver(sent);
      block.emplace();
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!block || !line.starts_with('-') || equals == std::string_view::npos) continue;
    if (line.find("use -b option to extract") != std::string_view::npos) continue;
    block->Add(line.substr(1, equals - 1), line.substr(equals + 1));
  }
  if (block) block->Deliver(sent);
}

// Removes the file at the end of the scope, whatever happens.
class TTempFile {
 public:
  explicit TTempFile(std::string path) : path_(std::move(path)) {}
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;
  ~TTempFile() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove(path_, ec);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

const std::set<std::string>& ExifToolReadableExts() { return Capabilities().ReadableExts; }
const std::set<std::string>& ExifToolWritableExts() { return Capabilities().WritableExts; }
const std::string& ExifToolVersion() { return Capabilities().Version; }

TExifToolUtil::TExifToolUtil() {
  const std::string beside = GetAppFilePath(TAppFileKind::ProgramFolder) + kProgramName;
  ExifToolPath = beside;
  if (!IsExecutableFile(beside)) {
    std::string onPath = FindProgramOnPath(kProgramName);
    if (!onPath.empty()) ExifToolPath = std::move(onPath);
  }
}

void TExifToolUtil::RequireProgram() const {
  if (!IsExecutableFile(ExifToolPath)) throw EExifToolError(fmt::format("ExifTool not found ({})", ExifToolPath));
}

bool TExifToolUtil::IsSupportedFile(const TRenInfo& item) {
  const std::string_view name = item.Name();
  return item.isFile() && (item.Size > 0 || item.Size == -1) && !item.LowerCaseExt().empty() &&
         ExifToolReadableExts().contains(item.LowerCaseExt()) && !name.starts_with('-') && !name.starts_with('.');
}

void TExifToolUtil::ReadItem(TRenInfo& item) {
  TRenInfo* const one = &item;
  ReadItems(std::span(&one, 1));
}

void TExifToolUtil::ReadItems(std::span<TRenInfo* const> items) {
  RequireProgram();
  TSentItems sent;
  std::vector<std::string> names;
  for (TRenInfo* item : items) {
    if (item->FExifToolLoaded) continue;
    if (!IsSupportedFile(*item)) {
      item->FExifToolLoaded = true;
      continue;
    }
    std::string path = ExpandFileName(item->Filename());
    // A FIFO (the file may have become one since it was added) would hold ExifTool until its time-out; a missing
    // file is ExifTool's to report.
    if (HasControlChar(path) || (PathExists(path) && !IsRegularFile(path))) {
      item->FExifToolLoaded = true;
      item->SetErrorCode(kStatusExifToolError);
      continue;
    }
    sent.emplace(path, item);
    names.push_back(std::move(path));
  }
  const std::int64_t timeout =
      std::int64_t{kReadTimeoutPerFileMs} * static_cast<std::int64_t>(names.size()) + kReadTimeoutBaseMs;
  Timeout = static_cast<int>(std::min<std::int64_t>(timeout, INT_MAX));
  if (names.empty()) return;

  // "-api" and its option are two arguments.
  std::vector<std::string> args = {"-args", "-fast", "--UserComment", "-api", "LargeFileSupport"};
  std::size_t length = 0;
  for (const std::string& arg : args) length += arg.size() + 1;
  for (const std::string& name : names) length += name.size() + 1;
  std::optional<TTempFile> argFile;
  if (length > kMaxCommandLine) {
    std::string content;
    content.reserve(length);
    for (const std::string& arg : args) content += arg + '\n';
    for (const std::string& name : names) content += name + '\n';
    argFile.emplace(GetPrivateTempFolder() + kArgFileName);
    WriteFileAtomic(argFile->Path(), content);
    args = {"-@", argFile->Path()};
  } else {
    args.insert(args.end(), names.begin(), names.end());
  }

  std::string output;
  const ProcessResult result = TFileLauncher::RunCaptureResult(output, ExifToolPath, args, Timeout);
  // A non-zero status only says that some file failed: the output of the others is complete.
  ParseOutput(output, sent);
  if (result.Ending != ProcessResult::End::Exited) TFileLauncher::RaiseFailedToOpen(ExifToolPath);
  for (const auto& [path, item] : sent) {
    item->FExifToolLoaded = true;
    item->SetErrorCode(kStatusExifToolError);
  }
}

void TExifToolUtil::QueryCapabilities() {
  TCapabilities& caps = Capabilities();
  caps = {};
  Timeout = kQueryTimeoutMs;
  std::string output;
  if (!IsExecutableFile(ExifToolPath) ||
      !TFileLauncher::RunCapture(output, ExifToolPath, {"-ver", "-listf", "-listwf"}, Timeout, true)) {
    return;
  }
  const std::vector<std::string_view> lines = SplitLinesAtLF(output);
  if (lines.size() <= 2) return;
  if (lines[0].size() == 5 && lines[0][2] == '.') caps.Version = lines[0];
  std::set<std::string>* target = nullptr;
  for (const std::string_view line : lines) {
    if (line == "Supported file extensions:") {
      target = &caps.ReadableExts;
    } else if (line == "Writable file extensions:") {
      target = &caps.WritableExts;
    } else if (target && line.starts_with("  ")) {
      const std::string words = Utf8Lower(line);
      std::size_t start = 0;
      while (start < words.size()) {
        std::size_t end = words.find(' ', start);
        if (end == std::string::npos) end = words.size();
        if (end > start) target->insert("." + words.substr(start, end - start));
        start = end + 1;
      }
    }
  }
}

bool TExifToolUtil::IsWritableExtension(std::string_view ext) {
  return ExifToolWritableExts().contains(Utf8Lower(ext));
}

std::vector<std::string> TExifToolUtil::GetWritableFields() {
  const std::string text = ReadWholeFile(GetAppFilePath(TAppFileKind::WriteableFieldsFile), kMaxWritableFieldsBytes);
  std::vector<std::string> fields;
  for (const std::string_view line : SplitLinesAtLF(text)) {
    if (!line.empty()) fields.emplace_back(line);
  }
  return fields;
}

void TExifToolUtil::WriteTag(const std::string& fileName, const std::string& tag, const std::string& value) {
  RequireProgram();
  Timeout = kWriteTimeoutMs;
  std::string output;
  TFileLauncher::RunCapture(output, ExifToolPath,
                            {"-overwrite_original", "-" + tag + "=" + value, ExpandFileName(fileName)}, Timeout, false);
}

}  // namespace qorv
