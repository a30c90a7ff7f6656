/*
 * Checks that a locale name, with or without an encoding suffix, yields the Windows code page of
 * its language, and that the system lookup agrees with the locale of the test run.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace qorv {
namespace {

TEST(CodePage, WindowsCodePageOfTheLanguage) {
  // Language alone does not always decide: zh_CN gives cp936 but zh_TW cp950, and sr_RS gives
  // cp1251 but sr_RS@latin cp1250. The bare "RU" needs neither a country nor lower case.
  const struct {
    const char* locale;
    const char* codePage;
  } cases[] = {
      {"C", "cp1252"},           {"POSIX", "cp1252"},        {"en_US.UTF-8", "cp1252"}, {"de_DE", "cp1252"},
      {"ru_RU.UTF-8", "cp1251"}, {"uk_UA", "cp1251"},        {"bg_BG.UTF-8", "cp1251"}, {"pl_PL.UTF-8", "cp1250"},
      {"cs_CZ", "cp1250"},       {"hu_HU.UTF-8", "cp1250"},  {"el_GR.UTF-8", "cp1253"}, {"tr_TR.UTF-8", "cp1254"},
      {"he_IL", "cp1255"},       {"ar_EG.UTF-8", "cp1256"},  {"lt_LT", "cp1257"},       {"vi_VN", "cp1258"},
      {"th_TH.UTF-8", "cp874"},  {"ja_JP.UTF-8", "cp932"},   {"ko_KR.UTF-8", "cp949"},  {"zh_CN.UTF-8", "cp936"},
      {"zh_TW.UTF-8", "cp950"},  {"sr_RS.UTF-8", "cp1251"},  {"sr_RS@latin", "cp1250"}, {"RU", "cp1251"},
  };
  for (const auto& c : cases) EXPECT_EQ(AnsiCodePageForLocale(c.locale), c.codePage) << c.locale;
}

TEST(CodePage, SystemCodePageFollowsTheTestLocale) {
  // Tests run with LC_ALL=C.
  EXPECT_EQ(SystemAnsiCodePage(), "cp1252");
}

}  // namespace
}  // namespace qorv
