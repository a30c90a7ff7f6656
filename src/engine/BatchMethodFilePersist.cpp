/*
 * Stores a batch job as a JSON file and reads it back from JSON or INI. LoadFromFile copies the
 * job's current settings into a TLoaded, looks at the first bytes to choose LoadJson or LoadIni,
 * and changes the job only after that reader has returned. Both readers create the methods by name
 * through CreateMethod, let them read their own settings and build the collision rule with
 * MakeRule. SaveToFile goes the opposite way and writes the JSON form alone.
 */
#include "engine/BatchMethodFilePersist.h"

#include <fmt/format.h>


#include "base/Errors.h"
#include "platform/IniFile.h"
#include "items/Json.h"
#include "platform/Stuff_AppFiles.h"
#include "base/Utf8.h"
#include "engine/MethodRegistry.h"
#include "engine/NameCollisionRule.h"
#include "platform/AtomicFile.h"

namespace qorv {

namespace {

// Larger files are refused rather than read.
constexpr std::size_t kMaxFileBytes = 64u << 20;

// What a file gives, applied to the caller's job only when the whole file was read.
struct TLoaded {
  TBatchMethods Methods;
  std::unique_ptr<TNameCollisionRule> Rule;
  TBatchMode BatchMode;
  std::string OutputFolder;
  bool PairRename;
};

// The INI form starts with a section such as "[methods]": "[" and a letter. "[{", "[1", "[]" or "[[" start JSON
// arrays, which are then refused as not an object.
bool LooksLikeIni(std::string_view head) {
  const std::string text = IniBytesToText(head);
  if (text.size() < 2 || text[0] != '[') return false;
  const char c = AsciiLowerChar(text[1]);
  return c >= 'a' && c <= 'z';
}

std::unique_ptr<TNameCollisionRule> MakeRule(std::string_view id, std::string separator, std::string pattern) {
  return TNameCollisionRuleManager::CreateRule(TNameCollisionRuleManager::FindById(id), std::move(separator),
                                               std::move(pattern));
}

void ReadBatchMode(std::string_view text, TLoaded& loaded) {
  // An empty text means that the file names no mode, and the job's own mode stays.
  if (!text.empty()) loaded.BatchMode = StrToBatchMode(text);
}

void LoadJson(std::string_view bytes, const std::string& fileName, TLoaded& loaded) {
  bytes.remove_prefix(Utf8BomLength(bytes));
  const TJson obj = ParseJson(bytes, fileName);
  if (!obj.is_object()) throw Exception(fmt::format("Invalid JSON in {}: not an object", fileName));
  // A file without "methods" is accepted and adds none; a value of another type is refused.
  if (const auto it = obj.find("methods"); it != obj.end()) {
    if (!it->is_array()) throw Exception(fmt::format("Invalid JSON in {}: \"methods\" is not an array", fileName));
    for (const TJson& element : *it) {
      std::unique_ptr<TBatchMethod> method = TBatchMethodPersist::CreateMethod(GetStr(element, "methodname", ""));
      method->LoadFromJSON(element);
      loaded.Methods.push_back(std::move(method));
    }
  }
  // A missing rule is not taken from the job, unlike the settings below: the defaults build a
  // "fail" rule.
  loaded.Rule = MakeRule(GetStr(obj, "namecollision.rule", "fail"), GetStr(obj, "namecollision.separator", "_"),
                         GetStr(obj, "namecollision.pattern", ""));
  ReadBatchMode(GetStr(obj, "batchmode", ""), loaded);
  // The value already in loaded came from the job and serves as the default, so a missing member
  // changes nothing.
  loaded.OutputFolder = GetStr(obj, "outputfolder", loaded.OutputFolder);
  loaded.PairRename = GetBool(obj, "pairrename", loaded.PairRename);
}

void LoadIni(std::string_view bytes, TLoaded& loaded) {
  TIniFile ini;
  ini.LoadFromBytes(bytes);
  // The text of an entry is a name-value list of its own. It is parsed here just to find the
  // method's name; the method then reads the whole text itself.
  for (const auto& [key, text] : ini.ReadSectionValues("methods")) {
    TNameValueList values;
    NameValueTextToStrings(values, text);
    std::unique_ptr<TBatchMethod> method = TBatchMethodPersist::CreateMethod(values.Get("methodname"));
    method->LoadFromText(text);
    loaded.Methods.push_back(std::move(method));
  }
  loaded.Rule = MakeRule(ini.ReadString("namecollision", "rule", "fail"),
                         ini.ReadString("namecollision", "separator", "_"),
                         ini.ReadString("namecollision", "pattern", ""));
  ReadBatchMode(ini.ReadString("header", "batchmode", ""), loaded);
  loaded.OutputFolder = ini.ReadString("header", "outputfolder", loaded.OutputFolder);
  loaded.PairRename = ini.ReadBool("header", "pairrename", loaded.PairRename);
}

}  // namespace

void TBatchMethodPersist::SaveToFile(const std::string& fileName, const TBatchJob& job) {
  // Without a rule, entry 0 stands in. That entry must store neither separator nor pattern,
  // because the two conditional lines below read job.Rule without testing it.
  const TNameCollisionRuleClass& rule =
      job.Rule ? TNameCollisionRuleManager::FindByRule(*job.Rule) : TNameCollisionRuleManager::GetInfo(0);
  TJson obj = TJson::object();
  obj["type"] = "preset";
  obj["program"] = ProgramTitle;
  obj["version"] = ProgramVersion;
  obj["batchmode"] = AsciiLower(BatchModeToStr(job.BatchMode));
  // In rename mode the member is left out, and a later load then keeps the folder its job already
  // has.
  if (job.BatchMode != TBatchMode::Rename) obj["outputfolder"] = job.OutputFolder;
  obj["pairrename"] = job.Settings.PairRename;
  obj["namecollision.rule"] = std::string(rule.Id);
  if (rule.StoresSeparator) obj["namecollision.separator"] = job.Rule->Separator;
  if (rule.Inputs.Pattern) obj["namecollision.pattern"] = job.Rule->Pattern;
  TJson array = TJson::array();
  for (const auto& method : job.Methods) array.push_back(method->SaveToJSON());
  obj["methods"] = std::move(array);
  SaveJsonFile(fileName, obj);
}

void TBatchMethodPersist::LoadFromFile(const std::string& fileName, TBatchJob& job) {
  const std::string bytes = ReadWholeFile(fileName, kMaxFileBytes);
  // Loading nothing would run a batch without methods.
  if (bytes.empty()) throw Exception(fmt::format("The method list file {} is empty", fileName));
  // Filled in the order of TLoaded's members, with no methods and no rule yet; reordering the
  // struct would mix up the values.
  TLoaded loaded{{}, {}, job.BatchMode, job.OutputFolder, job.Settings.PairRename};
  if (LooksLikeIni(std::string_view(bytes).substr(0, 10)))
    LoadIni(bytes, loaded);
  else
    LoadJson(bytes, fileName, loaded);
  // The loaded methods go behind those already there: 2 present and 3 loaded give 5 in all. The
  // rule, by contrast, is replaced.
  job.Methods.insert(job.Methods.end(), loaded.Methods.begin(), loaded.Methods.end());
  job.Rule = std::move(loaded.Rule);
  job.BatchMode = loaded.BatchMode;
  job.OutputFolder = std::move(loaded.OutputFolder);
  job.Settings.PairRename = loaded.PairRename;
}

std::unique_ptr<TBatchMethod> TBatchMethodPersist::CreateMethod(std::string_view name) {
  if (const TMethodClass* c = FindMethodClass(name)) return c->Create();
  throw Exception(fmt::format("Unknown method ({})", name));
}

}  // namespace qorv
