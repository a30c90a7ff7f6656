/*
 * Tests how a file name is turned into a readable type name using shared MIME databases in
 * temporary folders. The lookup goes from the name to a pattern in globs2, from there to a type,
 * and then to the comment in that type's XML file. The tests write small databases of this layout,
 * with folders listed in order of precedence, and check that gaps in them give an empty name.
 */
#include <gtest/gtest.h>

#include "platform/MimeTypes.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

// The comments are inserted as raw XML, so the caller supplies complete elements.
std::string TypeXml(const std::string& type, const std::string& comments) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<mime-type xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\" type=\"" +
         type + "\">\n" + comments + "</mime-type>\n";
}

TEST(MimeTypes, NamesFromGlobsAndComments) {
  const auto user = test::NewTempDir("mime-user");
  const auto system = test::NewTempDir("mime-system");
  test::WriteFileBytes(user / "globs2", "# generated\n50:image/x-user-jpeg:*.jpg\n");
  test::WriteFileBytes(system / "globs2",
                       "# generated\n"
                       "80:image/jpeg:*.jpg\n"
                       "50:text/x-c++src:*.C:cs\n"
                       "50:text/x-csrc:*.c\n"
                       "50:application/x-sharedlib:*.so.[0-9]*\n"
                       "40:text/x-makefile:Makefile\n"
                       "50:../../escape:*.evil\n"
                       "50:image/x-nocomment:*.noc\n"
                       "garbage line\n");
  std::filesystem::create_directories(user / "image");
  std::filesystem::create_directories(system / "text");
  test::WriteFileBytes(user / "image" / "x-user-jpeg.xml", TypeXml("image/x-user-jpeg",
                                                                   "<comment xml:lang=\"de\">JPEG-Bild</comment>\n"
                                                                   "<comment>JPEG image</comment>\n"));
  test::WriteFileBytes(system / "text" / "x-c++src.xml",
                       TypeXml("text/x-c++src", "<comment>C++ source code</comment>"));
  test::WriteFileBytes(system / "text" / "x-csrc.xml", TypeXml("text/x-csrc", "<comment>C source code</comment>"));

  // The order decides: *.jpg has weight 80 in the system folder and 50 in the user folder, yet the
  // user's type wins because its folder comes first. The absent folder in between is skipped.
  TMimeDatabase db({user.string(), (user / "absent").string(), system.string()});
  // The case-sensitive pattern *.C takes main.C, while main.c falls to the C type; PHOTO.JPG still
  // matches *.jpg. The names that give nothing either match no pattern or belong to a type for
  // which no XML file was written.
  struct Case {
    const char* name;
    const char* typeName;
  } cases[] = {
      {"/p/photo.jpg", "JPEG image"},  // the first folder's type and its English comment
      {"PHOTO.JPG", "JPEG image"},
      {"main.C", "C++ source code"},  // an exact pattern before the folded one
      {"main.c", "C source code"},
      {"lib.so.1", ""},
      {"Makefile", ""},
      {"x.evil", ""},
      {"x.noc", ""},
      {"x.unknown", ""},
      {"noext", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(db.FileTypeName(c.name), c.typeName) << c.name;
}

TEST(MimeTypes, MissingDatabaseNamesNothing) {
  TMimeDatabase db({(test::NewTempDir() / "none").string()});
  EXPECT_EQ(db.FileTypeName("photo.jpg"), "");
}

}  // namespace
}  // namespace qorv
