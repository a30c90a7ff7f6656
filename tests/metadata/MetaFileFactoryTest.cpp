/*
 * Checks the factory that maps a file extension to file kinds and to a reader class. A name is
 * reduced to its extension, the registry entry for that extension is looked up without regard to
 * case, and a fresh reader is created with the entry's kinds, or null when there is none. Further
 * readers can be registered at run time, and type names fall back from the system's database to
 * the factory's own text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "metadata/MetaFileFactory.h"

#include "metadata/Exif.h"
#include "metadata/JpegMeta.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

class TFactoryTestReader : public TMetaData {};

TEST(MetaFileFactory, TableHoldsEveryExtensionWithItsKinds) {
  // An exact count, so adding or removing a built-in extension means changing this number too.
  EXPECT_EQ(TMetaFileFactory::ReaderRegistry().size(), 119u);
  struct Case {
    const char* ext;
    TMetaFileTypes kinds;
  } cases[] = {
      {".jpg", {mftImage}},   {".JPS", {mftImage}},  {".Jpeg", {mftImage}}, {".mp4", {mftVideo, mftAudio}},
      {".wma", {mftAudio}},   {".webp", {mftImage}}, {".avi", {mftVideo}},  {".m2ts", {mftVideo}},
      {".exe", {mftOther}},   {".ttf", {mftOther}},  {".mjp2", {mftVideo}}, {".csv", {mftDocument}},
      {".zip", {mftUnknown}}, {"", {mftUnknown}},    {"jpg", {mftUnknown}},
  };
  // The lookup needs the leading dot, which is why jpg alone is unknown. An extension without an
  // entry gives the set holding mftUnknown, not an empty set.
  for (const auto& c : cases) EXPECT_EQ(TMetaFileFactory::GetFileTypes(c.ext), c.kinds) << c.ext;
}

TEST(MetaFileFactory, CreatesReadersByExtension) {
  // The path need not exist: the choice rests on the name alone, and nothing is opened until the
  // reader loads.
  auto pdf = TMetaFileFactory::CreateForFile("/docs/scan.PDF");
  ASSERT_NE(pdf, nullptr);
  EXPECT_EQ(typeid(*pdf), typeid(TExifToolMeta));
  EXPECT_EQ(pdf->ClassName(), "TExifToolMeta");
  EXPECT_EQ(pdf->FileTypes, TMetaFileTypes({mftDocument}));
  EXPECT_EQ(pdf->Values.FileTypes, TMetaFileTypes({mftDocument}));
  EXPECT_EQ(pdf->Children.FileTypes, TMetaFileTypes({mftDocument}));
  EXPECT_EQ(pdf->Order, 0);

  // No reader is an ordinary outcome, reported as null, so callers must test the pointer. A dot in
  // a folder name does not count as an extension.
  EXPECT_EQ(TMetaFileFactory::CreateForFile("notes.txt"), nullptr);
  EXPECT_EQ(TMetaFileFactory::CreateForFile("archive.zip"), nullptr);
  EXPECT_EQ(TMetaFileFactory::CreateForFile("README"), nullptr);
  EXPECT_EQ(TMetaFileFactory::CreateForFile("folder.jpg/README"), nullptr);

  // A reader plugs in under its extensions; each call makes a new object.
  TMetaFileFactory::RegisterReader(MetaClass<TFactoryTestReader>(), {".QTST", ".qtst2"}, {mftImage, mftVideo});
  // Registered in one case and asked for in the other, in both directions, to show that the
  // registry folds case when adding as well as when searching.
  auto a = TMetaFileFactory::CreateForFile("clip.qtst");
  auto b = TMetaFileFactory::CreateForExtension(".QTST2");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(typeid(*a), typeid(TFactoryTestReader));
  EXPECT_EQ(b->FileTypes, TMetaFileTypes({mftImage, mftVideo}));
}

TEST(MetaFileFactory, ImageReaders) {
  const struct {
    const char* name;
    // Held by reference because std::type_info cannot be copied.
    const std::type_info& type;
  } cases[] = {
      {"PHOTO.JPG", typeid(TJpegMeta)}, {"photo.Jpeg", typeid(TJpegMeta)}, {"x.jps", typeid(TJpegMeta)},
      {"a.mpo", typeid(TJpegMeta)},     {"scan.tif", typeid(TTiffMeta)},   {"raw.NEF", typeid(TTiffMeta)},
      {"raw.dng", typeid(TTiffMeta)},   {"raw.orf", typeid(TOrfMeta)},     {"raw.rw2", typeid(TRW2Meta)},
      {"raw.rwl", typeid(TRW2Meta)},
  };
  for (const auto& c : cases) {
    const auto reader = TMetaFileFactory::CreateForFile(c.name);
    ASSERT_NE(reader, nullptr) << c.name;
    // Compares the exact dynamic class, so a reader derived from the expected one would fail. The
    // null check above has to come first, as typeid on a null pointer's target throws.
    EXPECT_EQ(typeid(*reader), c.type) << c.name;
    EXPECT_EQ(reader->FileTypes, TMetaFileTypes({mftImage})) << c.name;
  }
}

// An item skips opening a file its facts found empty: that holds only while no reader finds anything in one.
TEST(MetaFileFactory, NoReaderFindsValuesInAnEmptyFile) {
  const auto dir = test::NewTempDir("empty");
  // A std::function rather than auto, because the lambda calls itself to add up the values of
  // nested children.
  const std::function<std::size_t(const TMetaData&)> valuesIn = [&](const TMetaData& meta) {
    std::size_t count = meta.Values.Count();
    for (std::size_t i = 0; i < meta.Children.Count(); ++i) count += valuesIn(meta.Children[i]);
    return count;
  };
  for (const auto& [ext, entry] : TMetaFileFactory::ReaderRegistry()) {
    SCOPED_TRACE(ext);
    const auto path = dir / ("empty" + ext);
    test::WriteFileBytes(path, "");
    const std::unique_ptr<TMetaData> reader = TMetaFileFactory::CreateForEntry(&entry);
    // An entry may describe file kinds without having a reader class.
    if (!reader) continue;
    // A reader may well reject an empty file with an exception. Only the values count, and they
    // are checked afterwards in either case.
    try {
      reader->LoadFromFile(path.string());
    } catch (const std::exception&) {
    }
    EXPECT_EQ(valuesIn(*reader), 0u);
  }
}

TEST(MetaFileFactory, FileTypeNameFallbacks) {
  // The own name of ".jps" serves when the system's database has none.
  const std::string shellName = GetShellFileTypeName("x.jps");
  // The expected text depends on the machine, so it is worked out from the same system lookup at
  // run time.
  EXPECT_EQ(TMetaFileFactory::GetFileTypeName("x.jps"), shellName.empty() ? "JPEG Stereo image" : shellName);
  EXPECT_EQ(TMetaFileFactory::GetFileTypeName("/a/b.Qzx9"), ".QZX9");
  EXPECT_EQ(TMetaFileFactory::GetFileTypeName("/a/noext"), "");
}

}  // namespace
}  // namespace qorv
