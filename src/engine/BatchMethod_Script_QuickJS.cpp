#include "engine/BatchMethod_Script_QuickJS.h"

#include <cfenv>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

#include <fmt/format.h>
#include <quickjs.h>

#include "items/RenInfo.h"
#include "base/Stuff_Dates.h"
#include "base/Utf8.h"
#include "engine/BatchRunContext.h"
#include "engine/TagParser.h"
#include "platform/PlatformUtils.h"

namespace qorv {

namespace {

// Room for the engine, the prelude and the item proxies of a long list, while a script that allocates without
// end stops with "out of memory" long before the machine runs short.
constexpr std::size_t kBaseMemoryLimit = 128u << 20;
constexpr std::size_t kMemoryPerItem = 2u << 10;
// Deep recursion ends with a script error well inside the calling thread's stack.
constexpr std::size_t kMaxStackSize = 1u << 20;
constexpr std::uint64_t kBaseTimeLimit = 3000;
constexpr std::uint64_t kTimePerItem = 10;
// For a thrown value that gives no text (an empty string, or one whose toString throws), so that the run still
// counts as failed.
constexpr const char* kErrorWithoutText = "Uncaught exception";

// The run in progress, which the engine's callbacks reach through the opaque pointer of its context.
struct TScriptRun {
  TScriptRun(const TBatchMethod_Script_QuickJS& host, TBatchRunContext& context)
      : Host(host), Context(context), Result(context.Script), StartTick(TPlatformUtils::GetTickCount64()) {
    Result = TScriptRunResult{};
    Result.TimeLimit = kBaseTimeLimit + kTimePerItem * host.Items.size();
  }

  const TBatchMethod_Script_QuickJS& Host;
  TBatchRunContext& Context;
  TScriptRunResult& Result;
  std::uint64_t StartTick;
  bool TimedOut = false;
};

TScriptRun& RunOf(JSContext* ctx) { return *static_cast<TScriptRun*>(JS_GetContextOpaque(ctx)); }

TRenInfo* ScriptGetItem(JSContext* ctx, std::int32_t index) {
  const TRenInfoSpan items = RunOf(ctx).Host.Items;
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return nullptr;
  return items[static_cast<std::size_t>(index)];
}

// The engine writes a lone surrogate as the three bytes ED A0..BF xx, which are no UTF-8; each such sequence
// becomes U+FFFD, so that no name or log line carries invalid text. 0xED is never a continuation byte.
std::string ReplaceLoneSurrogates(std::string text) {
  if (text.find('\xED') == std::string::npos) return text;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) == 0xED && i + 2 < text.size() &&
        static_cast<unsigned char>(text[i + 1]) >= 0xA0) {
      out += "\xEF\xBF\xBD";
      i += 3;
    } else {
      out += text[i++];
    }
  }
  return out;
}

// The value's text; none when the conversion failed, with the engine's exception left pending.
std::optional<std::string> JSValueToString(JSContext* ctx, JSValueConst value) {
  std::size_t length = 0;
  const char* text = JS_ToCStringLen2(ctx, &length, value, 0);
  if (text == nullptr) return std::nullopt;
  std::string result(text, length);
  JS_FreeCString(ctx, text);
  return ReplaceLoneSurrogates(std::move(result));
}

void ClearPendingException(JSContext* ctx) { JS_FreeValue(ctx, JS_GetException(ctx)); }

// Takes the pending exception into ErrorText and ErrorStack. A thrown value without a text, or one whose
// conversion throws again, still fails the run.
void RecordException(JSContext* ctx) {
  TScriptRunResult& state = RunOf(ctx).Result;
  JSValue error = JS_GetException(ctx);
  const std::optional<std::string> text = JSValueToString(ctx, error);
  if (!text) ClearPendingException(ctx);
  state.ErrorText = text && !text->empty() ? *text : kErrorWithoutText;
  state.ErrorStack.clear();
  if (JS_IsObject(error)) {
    JSValue stack = JS_GetPropertyStr(ctx, error, "stack");
    if (JS_IsException(stack)) {
      ClearPendingException(ctx);
    } else if (!JS_IsUndefined(stack)) {
      const std::optional<std::string> stackText = JSValueToString(ctx, stack);
      if (stackText)
        state.ErrorStack = *stackText;
      else
        ClearPendingException(ctx);
    }
    JS_FreeValue(ctx, stack);
  }
  JS_FreeValue(ctx, error);
}

// JS_Eval of Source as global code; an exception is recorded and gives undefined. The caller frees the result.
JSValue Evaluate(JSContext* ctx, const std::string& source, const char* fileName) {
  JSValue result = JS_Eval(ctx, source.c_str(), source.size(), fileName, JS_EVAL_TYPE_GLOBAL);
  if (!JS_IsException(result)) return result;
  RecordException(ctx);
  return JS_UNDEFINED;
}

void EvalIfNoError(JSContext* ctx, const std::string& source) {
  if (RunOf(ctx).Result.ErrorText.empty()) JS_FreeValue(ctx, Evaluate(ctx, source, "main"));
}

int ScriptInterruptHandler(JSRuntime* /*rt*/, void* opaque) {
  TScriptRun& run = *static_cast<TScriptRun*>(opaque);
  const std::uint64_t elapsed = TPlatformUtils::GetTickCount64() - run.StartTick;
  if (elapsed < run.Result.TimeLimit) return 0;
  // Called again while the engine unwinds: the line goes into the log once, and the engine keeps stopping.
  if (!run.TimedOut) {
    run.TimedOut = true;
    try {
      run.Result.ErrorText = fmt::format("Script timeout: Running time: {}ms", elapsed);
      run.Result.Log.push_back(run.Result.ErrorText);
    } catch (const std::exception&) {
      // Out of memory: the engine's own interruption error still ends the run.
    }
  }
  return 1;
}

// The natives. Each checks its argument count; an argument that cannot become a number or a text returns the
// engine's pending exception, so the script fails with that error; a C++ exception becomes a script error too.

using TNativeBody = JSValue (*)(JSContext* ctx, int argc, JSValueConst* argv);

template <TNativeBody Body>
JSValue Native(JSContext* ctx, JSValueConst /*thisVal*/, int argc, JSValueConst* argv) {
  try {
    return Body(ctx, argc, argv);
  } catch (const std::exception& e) {
    return JS_ThrowInternalError(ctx, "%s", e.what());
  }
}

// The item the first argument names (null when none); false with the exception pending when it is no number.
bool ArgItem(JSContext* ctx, JSValueConst arg, std::int32_t& index, TRenInfo*& item) {
  if (JS_ToInt32(ctx, &index, arg) < 0) return false;
  item = ScriptGetItem(ctx, index);
  return true;
}

JSValue NewString(JSContext* ctx, const std::string& text) { return JS_NewString(ctx, text.c_str()); }

JSValue AppLog(JSContext* ctx, int argc, JSValueConst* argv) {
  if (argc < 2) return JS_UNDEFINED;
  std::int32_t index = 0;
  TRenInfo* item = nullptr;
  if (!ArgItem(ctx, argv[0], index, item)) return JS_EXCEPTION;
  std::string line;
  for (int i = 1; i < argc; ++i) {
    const std::optional<std::string> text = JSValueToString(ctx, argv[i]);
    if (!text) return JS_EXCEPTION;
    if (i > 1) line += ", ";
    line += *text;
  }
  RunOf(ctx).Result.Log.push_back(line);
  if (item != nullptr) item->FLogText += line + "\r\n";
  return JS_UNDEFINED;
}

// The natives that work on one item: (index, text, ...). Without MinArgs arguments, or for an index that names
// no item, they give undefined; otherwise Body gets the item and the second argument's text.
using TItemNativeBody = JSValue (*)(JSContext* ctx, TRenInfo& item, std::int32_t index, const std::string& text,
                                    JSValueConst* argv);

template <int MinArgs, TItemNativeBody Body>
JSValue ItemNative(JSContext* ctx, int argc, JSValueConst* argv) {
  if (argc < MinArgs) return JS_UNDEFINED;
  std::int32_t index = 0;
  TRenInfo* item = nullptr;
  if (!ArgItem(ctx, argv[0], index, item)) return JS_EXCEPTION;
  if (item == nullptr) return JS_UNDEFINED;
  const std::optional<std::string> text = JSValueToString(ctx, argv[1]);
  if (!text) return JS_EXCEPTION;
  return Body(ctx, *item, index, *text, argv);
}

// Prepared anew for every call: a reseed of the random tags per call would repeat their values.
JSValue ParseTags(JSContext* ctx, TRenInfo& item, std::int32_t index, const std::string& tags, JSValueConst*) {
  return NewString(ctx, RunOf(ctx).Context.TagParser().ParseTags(TTagParser::PrepareTagText(tags), index, item));
}

JSValue ExifToolValue(JSContext* ctx, TRenInfo& item, std::int32_t, const std::string& tag, JSValueConst*) {
  return NewString(ctx, item.ExifToolValue(tag));
}

JSValue Metadata(JSContext* ctx, TRenInfo& item, std::int32_t, const std::string& field, JSValueConst*) {
  return NewString(ctx, item.GetMetaValue(field));
}

JSValue RenInfoProperty(JSContext* ctx, TRenInfo& item, std::int32_t, const std::string& name, JSValueConst*) {
  const std::string key = AsciiLower(name);
  const auto text = [ctx](std::string_view s) { return NewString(ctx, std::string(s)); };
  const auto date = [&text](TDateTime d) { return d > 0 ? text(FormatDateTimeISO(d)) : JS_NULL; };
  if (key == "name") return text(item.Name());
  if (key == "newname") return text(item.NewName);
  if (key == "path") return text(item.Path());
  if (key == "newpath") return text(item.NewPath);
  if (key == "ext" || key == "extension") return text(item.Extension());
  if (key == "newext") return text(item.NewExt());
  if (key == "newbasename") return text(item.NewBasename());
  if (key == "filename") return text(item.Filename());
  if (key == "errormessage") return text(item.ErrorMessage);
  if (key == "errorcode") return JS_NewInt32(ctx, item.ErrorCode());
  // Exact up to 2^53 bytes: sizes of 2 GiB and more stay positive.
  if (key == "size") return JS_NewInt64(ctx, item.Size);
  if (key == "isimage") return JS_NewBool(ctx, item.IsImage);
  if (key == "isvideo") return JS_NewBool(ctx, item.IsVideo);
  if (key == "isaudio") return JS_NewBool(ctx, item.IsAudio);
  if (key == "isdocument") return JS_NewBool(ctx, item.IsDocument);
  if (key == "gpsexists") return JS_NewBool(ctx, item.Media().GpsExists);
  if (key == "mediatype") return text(item.MediaType());
  if (key == "mediadate") return date(item.Media().MediaDate);
  if (key == "modifieddate") return date(item.ModifiedDate);
  if (key == "createddate") return date(item.CreatedDate);
  return text(item.GetMetaValue(key));
}

// Only the new name and the new folder are written; any other name is accepted and changes nothing.
JSValue SetRenInfoProperty(JSContext* ctx, TRenInfo& item, std::int32_t, const std::string& name,
                           JSValueConst* argv) {
  const std::string key = AsciiLower(name);
  if (key == "newname" || key == "newpath") {
    std::optional<std::string> value = JSValueToString(ctx, argv[2]);
    if (!value) return JS_EXCEPTION;
    (key == "newname" ? item.NewName : item.NewPath) = std::move(*value);
  }
  return JS_TRUE;
}

void RegisterNatives(JSRuntime* rt, JSContext* ctx, TScriptRun& run) {
  JS_SetInterruptHandler(rt, ScriptInterruptHandler, &run);
  JS_SetContextOpaque(ctx, &run);
  struct TNative {
    const char* Name;
    JSCFunction* Function;
  };
  static constexpr TNative kNatives[] = {
      {"appLog", Native<AppLog>},
      {"parseTags", Native<ItemNative<2, ParseTags>>},
      {"exifToolValue", Native<ItemNative<2, ExifToolValue>>},
      {"metadata", Native<ItemNative<2, Metadata>>},
      {"RenInfoProperty", Native<ItemNative<2, RenInfoProperty>>},
      {"SetRenInfoProperty", Native<ItemNative<3, SetRenInfoProperty>>},
  };
  JSValue global = JS_GetGlobalObject(ctx);
  for (const TNative& native : kNatives) {
    JSValue function = JS_NewCFunction2(ctx, native.Function, native.Name, 1, JS_CFUNC_generic, 0);
    JS_SetPropertyStr(ctx, global, native.Name, function);
  }
  JS_FreeValue(ctx, global);
}

// The returned text written by ApplyTo: for the extension a leading "." of the value is not doubled; a folder
// always takes the value as its whole name.
void WriteResult(TRenInfo& item, TApplyTo applyTo, std::string_view text) {
  if (applyTo == TApplyTo::Name) {
    SetWorkTextWithOriginalExt(item, applyTo, text);
    return;
  }
  if (applyTo == TApplyTo::Extension && item.isFile() && !text.empty() && text.front() == '.') text.remove_prefix(1);
  SetWorkText(item, applyTo, text);
}

// The engine computes with every floating-point exception masked (division by zero gives infinity); the
// caller's environment comes back afterwards.
class TFloatingPointMask {
 public:
  TFloatingPointMask() { feholdexcept(&saved_); }
  ~TFloatingPointMask() { fesetenv(&saved_); }
  TFloatingPointMask(const TFloatingPointMask&) = delete;
  TFloatingPointMask& operator=(const TFloatingPointMask&) = delete;

 private:
  fenv_t saved_;
};

struct TRuntimeDeleter {
  void operator()(JSRuntime* rt) const { JS_FreeRuntime(rt); }
};
struct TContextDeleter {
  void operator()(JSContext* ctx) const { JS_FreeContext(ctx); }
};

}  // namespace

std::string TBatchMethod_Script_QuickJS::BuildPrelude() const {
  std::string items = "var items = [";
  for (std::size_t i = 0; i < Items.size(); ++i) {
    if (i > 0) items += ',';
    items += fmt::format("new Proxy(new RenInfo({}), renInfoHandler)", i);
  }
  items += "];";
  const std::string lines[] = {
      "function log(val) {",
      "  var text = typeof val === \"object\" ? JSON.stringify(val, null, 2) : String(val);",
      "  appLog(app.currentItem === null ? -1 : app.currentIndex, text);",
      "}",
      "function RenInfo(index) { this.index = index; }",
      "RenInfo.prototype.metadata = function (field) { return metadata(this.index, field); };",
      "var renInfoHandler = {",
      "  get: function (target, prop) {",
      "    if (prop === \"index\") return target.index;",
      "    if (prop === \"metadata\") return target.metadata.bind(target);",
      "    return RenInfoProperty(target.index, prop);",
      "  },",
      "  set: function (target, prop, value) { SetRenInfoProperty(target.index, prop, value); return true; }",
      "};",
      items,
      "var app = {",
      "  parseTags: function (tags) { return parseTags(app.currentIndex, tags); },",
      "  exifToolValue: function (tag) { return exifToolValue(app.currentIndex, tag); },",
      "  log: log,",
      "  currentIndex: 0,",
      "  currentItem: null,",
      fmt::format("  itemCount: {},", Items.size()),
      "  prevItem: null,",
      "  getItem: function (index) { return items[index]; },",
      "  metadata: function (field) { return metadata(app.currentIndex, field); }",
      "};",
      "var console = {log: log};",
      "var document = app;",
      "var window = app;",
  };
  std::string prelude;
  for (const std::string& line : lines) {
    if (!prelude.empty()) prelude += "\r\n";
    prelude += line;
  }
  return prelude;
}

std::string TBatchMethod_Script_QuickJS::BuildItemFunction() const {
  // The line break lets a script end in a "//" comment without swallowing the closing brace.
  return "var _itemFunc = function(index, item) { " + Script +
         "\n};\r\n"
         "function _runItem(index) {\r\n"
         "  if (index > 0) app.prevItem = items[index - 1];\r\n"
         "  app.currentIndex = index;\r\n"
         "  app.currentItem = items[index];\r\n"
         "  var newName = _itemFunc.call(items[index], index, items[index]);\r\n"
         "  return newName == undefined ? undefined : \"\" + newName;\r\n"
         "}";
}

void TBatchMethod_Script_QuickJS::Run(TBatchRunContext& context) {
  TFloatingPointMask mask;
  TScriptRun run(*this, context);
  const std::string prelude = BuildPrelude();
  const std::string itemFunction = BuildItemFunction();

  std::unique_ptr<JSRuntime, TRuntimeDeleter> rt(JS_NewRuntime());
  if (!rt) return;
  JS_SetMemoryLimit(rt.get(), kBaseMemoryLimit + kMemoryPerItem * Items.size());
  JS_SetMaxStackSize(rt.get(), kMaxStackSize);
  std::unique_ptr<JSContext, TContextDeleter> ctx(JS_NewContext(rt.get()));
  if (!ctx) return;
  RegisterNatives(rt.get(), ctx.get(), run);

  EvalIfNoError(ctx.get(), prelude);
  EvalIfNoError(ctx.get(), PreScript);
  EvalIfNoError(ctx.get(), itemFunction);
  const std::string& errorText = run.Result.ErrorText;
  if (!errorText.empty()) return;
  JSValue global = JS_GetGlobalObject(ctx.get());
  JSValue runItem = JS_GetPropertyStr(ctx.get(), global, "_runItem");
  JS_FreeValue(ctx.get(), global);
  for (std::size_t i = 0; i < Items.size() && errorText.empty(); ++i) {
    JSValue index = JS_NewInt64(ctx.get(), static_cast<std::int64_t>(i));
    JSValue result = JS_Call(ctx.get(), runItem, JS_UNDEFINED, 1, &index);
    if (JS_IsException(result)) {
      RecordException(ctx.get());
    } else if (!JS_IsUndefined(result)) {
      const std::optional<std::string> text = JSValueToString(ctx.get(), result);
      if (text)
        WriteResult(*Items[i], ApplyTo, *text);
      else
        RecordException(ctx.get());
    }
    JS_FreeValue(ctx.get(), result);
  }
  JS_FreeValue(ctx.get(), runItem);
}


}  // namespace qorv
