/*
 * Covers texts that are declared as objects, found by identifier and shown in English until a
 * translation is installed. Declaring an object enters it in a registry, and destroying it takes
 * it out again. Translations are a separate, process-wide set keyed by the same identifiers, so
 * the tests share it and have to clear it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "base/ResourceStrings.h"

namespace qorv {
namespace {

const TResourceString rsTestGreeting("test.resourcestrings.greeting", "Hello");
const TResourceString rsTestFarewell("test.resourcestrings.farewell", "Goodbye");

class ResourceStrings : public testing::Test {
 protected:
  // Runs after a failed test too, so no translation leaks into the next one.
  void TearDown() override { ClearTranslations(); }
};

TEST_F(ResourceStrings, EnglishUntilTranslated) {
  EXPECT_EQ(ResStr(rsTestGreeting), "Hello");
  // An identifier that no object declares is accepted and has no effect on the others.
  SetTranslations({{"test.resourcestrings.greeting", "Hallo"},
                   {"test.resourcestrings.farewell", ""},  // empty means not translated
                   {"test.resourcestrings.unknown", "x"}});
  EXPECT_EQ(ResStr(rsTestGreeting), "Hallo");
  EXPECT_EQ(ResStr(rsTestFarewell), "Goodbye");
  SetTranslations({{"test.resourcestrings.farewell", "Tsch\xC3\xBCss"}});
  EXPECT_EQ(ResStr(rsTestGreeting), "Hello");  // a new set replaces the old one
  EXPECT_EQ(ResStr(rsTestFarewell), "Tsch\xC3\xBCss");
  ClearTranslations();
  EXPECT_EQ(ResStr(rsTestFarewell), "Goodbye");
}

TEST_F(ResourceStrings, RegistryListsAndFindsDeclaredTexts) {
  EXPECT_EQ(FindResourceString("test.resourcestrings.greeting"), &rsTestGreeting);
  EXPECT_EQ(FindResourceString("test.resourcestrings.none"), nullptr);
  {
    const TResourceString local("test.resourcestrings.local", "Local");
    EXPECT_EQ(FindResourceString("test.resourcestrings.local"), &local);
  }
  EXPECT_EQ(FindResourceString("test.resourcestrings.local"), nullptr);  // gone with its object

  const auto all = AllResourceStrings();
  // The list holds pointers to the declared objects themselves. Other tests in the same program
  // may add theirs, so only membership and order are checked, not the size.
  EXPECT_NE(std::find(all.begin(), all.end(), &rsTestFarewell), all.end());
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](auto* a, auto* b) { return a->Id() < b->Id(); }));
}

TEST(ResourceStringsDeathTest, DuplicateIdentifierStops) {
  // The identifier alone decides, even though the text differs. The clash ends a child process, so
  // the registry of the running tests is unchanged.
  EXPECT_DEATH(TResourceString("test.resourcestrings.greeting", "Again"), "declared twice");
}

}  // namespace
}  // namespace qorv
