#include "metadata/Iptc.h"

#include <gtest/gtest.h>

#include "metadata/MetaBytes.h"
#include "metadata/MetaStream.h"

namespace qorv {
namespace {

using test::IptcDataSet;

std::unique_ptr<TIptc> Load(const std::string& bytes) { return test::LoadBlock<TIptc>(bytes); }

TEST(Iptc, DataSetsNumbersDatesAndCodes) {
  const auto iptc = Load(IptcDataSet(1, 90, "\x1B%B") +  // a character set that is not UTF-8
                          IptcDataSet(2, 0, std::string("\0\x04", 2)) + IptcDataSet(2, 25, "a") +
                          IptcDataSet(2, 25, "b") + IptcDataSet(2, 25, "c") + IptcDataSet(2, 55, "20210704") +
                          IptcDataSet(2, 60, "130509+0200") + IptcDataSet(2, 62, "210704") +
                          IptcDataSet(2, 75, "p") + IptcDataSet(2, 131, "L") + IptcDataSet(2, 80, "Ren\xC3\xA9") +
                          IptcDataSet(3, 20, std::string("\x01\x00\xFF", 3)) + IptcDataSet(3, 55, "\x07xyz") +
                          IptcDataSet(2, 200, "unnamed") + IptcDataSet(9, 1, "other record"));
  EXPECT_EQ(iptc->GetValue("ApplicationRecordVersion"), "4");
  EXPECT_EQ(iptc->GetValue("Keywords"), "a, b, c");
  EXPECT_EQ(iptc->GetValue("DateCreated"), "2021-07-04");
  EXPECT_EQ(iptc->GetValue("TimeCreated"), "13:05:09+02:00");
  EXPECT_EQ(iptc->GetValue("DigitalCreationDate"), "210704");
  EXPECT_EQ(iptc->GetValue("ObjectCycle"), "evening");
  EXPECT_EQ(iptc->GetValue("ImageOrientation"), "Landscape");
  EXPECT_EQ(iptc->GetValue("By-line"), "Ren??");
  EXPECT_EQ(iptc->GetValue("ImageWidth"), "256");
  EXPECT_EQ(iptc->GetValue("SupplementalType"), "7");
  EXPECT_EQ(iptc->Values.Count(), 10u);
}

TEST(Iptc, Utf8CharacterSetLongTextsAndResourceHeader) {
  const std::string caption(300, 'x');
  const std::string sets = IptcDataSet(1, 90, "\x1B%G") + IptcDataSet(2, 120, caption) +
                           IptcDataSet(2, 80, "Ren\xC3\xA9");
  // A Photoshop image resource header: "8BIM", resource 1028, an empty name and the size.
  const auto iptc = Load("8BIM\x04\x04" + std::string(2, '\0') + test::U32(sets.size(), true) + sets);
  EXPECT_EQ(iptc->GetValue("Caption-Abstract"), caption);
  EXPECT_EQ(iptc->GetValue("By-line"), "Ren\xC3\xA9");
}

TEST(Iptc, DamagedDataEndsTheBlockQuietly) {
  // An extended data set ends the block; what came before stays.
  EXPECT_EQ(Load(IptcDataSet(2, 25, "a") + "\x1C\x02\x78\x80\x04" "abcd" + IptcDataSet(2, 25, "b"))
                ->GetValue("Keywords"),
            "a");
  // A marker other than 0x1C ends it too.
  EXPECT_EQ(Load(IptcDataSet(2, 5, "name") + std::string("\x1D\x02\x19\x00\x01z", 6))->Values.Count(), 1u);
  // A number data set of length 0 does not eat the next header.
  EXPECT_EQ(Load(IptcDataSet(2, 0, "") + IptcDataSet(2, 5, "name"))->GetValue("ObjectName"), "name");
  // Data that does not start with a data set stores nothing.
  EXPECT_EQ(Load("no iptc data at all")->Values.Count(), 0u);
  // A text cut by the end of the data keeps what is there.
  EXPECT_EQ(Load(std::string("\x1C\x02\x05\x00\x10" "cut", 8))->GetValue("ObjectName"), "cut");
}

}  // namespace
}  // namespace qorv
