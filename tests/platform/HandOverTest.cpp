#include "platform/HandOver.h"

#include <gtest/gtest.h>

namespace qorv::handover {
namespace {

using V = std::vector<std::string>;

TEST(HandOver, PayloadOfAFileAndAFolder) {
  const std::string payload = BuildPayload({"/a/f.txt", "/a/dir"});
  EXPECT_EQ(payload, std::string("/a/f.txt\r/a/dir\r\0", 17));
  EXPECT_EQ(payload.size(), 8 + 6 + 3u) << "cbData: both paths, two carriage returns and the zero byte";
  EXPECT_EQ(ParsePayload(payload, payload.size()), (V{"/a/f.txt", "/a/dir"}));
  // Bytes that are not UTF-8 travel as they are.
  EXPECT_EQ(ParsePayload(BuildPayload({"/a/\xff"}), 5), (V{"/a/\xff"}));
}

TEST(HandOver, ParserTakesOnlyWhatCbDataAndTheZeroByteAllow) {
  const struct {
    std::string Payload;
    std::size_t CbData;
    V Paths;
  } cases[] = {
      {std::string("/a\r\0", 4), 0, V{}},
      {"/a\r/b", 5, V{"/a"}},                              // no final carriage return: /b is not taken
      {"/a\r/b\r", 4, V{"/a"}},                            // the second carriage return lies past cbData
      {std::string("/a\r/b\0/c\r", 8), 8, V{"/a"}},        // an inner zero byte ends the text
      {std::string("/a\r\r\0", 5), 5, V{"/a", ""}},        // an empty piece stays for the receiver to skip
      {"/a\r", 1000, V{"/a"}},                             // cbData beyond the bytes received
  };
  for (const auto& c : cases) EXPECT_EQ(ParsePayload(c.Payload, c.CbData), c.Paths) << c.CbData;
}

TEST(HandOver, FrameAndReplyAreLittleEndian) {
  const std::string frame = EncodeFrame("xy", 0x0102030405060708ull);
  EXPECT_EQ(frame, std::string("\x08\x07\x06\x05\x04\x03\x02\x01\x02\0\0\0xy", 14));
  ASSERT_TRUE(DecodeHeader(frame));
  EXPECT_EQ(DecodeHeader(frame)->DwData, 0x0102030405060708ull);
  EXPECT_EQ(DecodeHeader(frame)->CbData, 2u);
  EXPECT_FALSE(DecodeHeader(frame.substr(0, 11)));
  const std::string oversize = EncodeFrame("") .substr(0, 8) + std::string("\xff\xff\xff\x7f", 4);
  EXPECT_GT(DecodeHeader(oversize)->CbData, kMaxPayload);
  EXPECT_EQ(EncodeReply(0), std::string(4, '\0'));
  EXPECT_EQ(DecodeReply(EncodeReply(-2)), -2);
  EXPECT_EQ(DecodeReply("ab"), -1);
}

}  // namespace
}  // namespace qorv::handover
