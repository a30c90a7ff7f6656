#include <gtest/gtest.h>

#include <quickjs.h>

#include <string>

namespace {

// The script engine links and evaluates code: the Script method stands on it.
TEST(QuickJs, EvaluatesGlobalCode) {
  JSRuntime* rt = JS_NewRuntime();
  ASSERT_NE(rt, nullptr);
  JSContext* ctx = JS_NewContext(rt);
  ASSERT_NE(ctx, nullptr);
  const std::string code = "['a','b'].map(function (s) { return s.toUpperCase(); }).join('-') + (6 * 7)";
  JSValue v = JS_Eval(ctx, code.c_str(), code.size(), "<test>", JS_EVAL_TYPE_GLOBAL);
  ASSERT_FALSE(JS_IsException(v));
  const char* text = JS_ToCString(ctx, v);
  EXPECT_STREQ(text, "A-B42");
  JS_FreeCString(ctx, text);
  JS_FreeValue(ctx, v);
  JS_FreeContext(ctx);
  JS_FreeRuntime(rt);
}

}  // namespace
