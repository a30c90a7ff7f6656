// The side panels: the item details over a JPEG with EXIF and XMP and a stand-in ExifTool, the item preview with
// a counting thumbnail provider, the thumbnail cache and a stand-in thumbnail service on a bus of its own, and the
// main window's hand-over of the selected item.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QUrl>
#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QtTest/QTest>
#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

#include "GuiTestSupport.h"
#include "items/BatchList.h"
#include "items/ExifToolUtil.h"
#include "items/RenInfo.h"
#include "gui/frames/ItemDetails.h"
#include "gui/frames/ItemPreview.h"
#include "gui/main/ItemsListHelper.h"
#include "gui/app/GuiHelper.h"
#include "gui/main/TQorvMain.h"
#include "gui/widgets/DebounceTimer.h"
#include "gui/widgets/DesktopThumbnailer.h"
#include "gui/widgets/LinkLabel.h"
#include "gui/widgets/ThumbnailProvider.h"
#include "metadata/MetaBytes.h"
#include "platform/Process.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;
using test::JpegSegment;
using test::TTiffBuilder;

// Answers the capability query with JPG and every read with one Model value.
constexpr char kFakeExifTool[] = R"sh(#!/bin/sh
if [ "$1" = "-ver" ]; then printf '12.57\nSupported file extensions:\n  JPG\nWritable file extensions:\n  JPG\n'; exit 0; fi
for a in "$@"; do f="$a"; done
printf '======== %s\n-ExifToolVersion=12.57\n-FileName=%s\n-Directory=%s\n-Model=Tool Model\n' "$f" "${f##*/}" "${f%/*}"
)sh";

// Builds the smallest JPEG these tests need: start marker, an EXIF segment, an XMP segment, a
// frame header, a scan header and the end marker. The first EXIF directory holds tag 0x0110
// (Model) and a pointer to directory 1, which holds tag 0x9003 (DateTimeOriginal). The model is a
// parameter so that a test can rewrite the same file with a different value.
std::string Jpeg(const char* model = "Model X") {
  const TTiffBuilder b(true);
  const std::string tiff =
      b.Build({{{b.Ascii(0x0110, model), b.Pointer(0x8769, 1)}}, {{b.Ascii(0x9003, "2021:07:04 13:05:09")}}});
  // The explicit length 29 is the 28 characters of the XMP signature plus its closing zero byte,
  // which a plain C string conversion would drop. The "Exif" signature below gives its length 6
  // for the same reason.
  const std::string xmp = JpegSegment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0", 29) +
                                                "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"r\">"
                                                "<rdf:Description xmlns:e=\"e\" e:Rating=\"5\"/></rdf:RDF></x:xmpmeta>");
  // The 0xC0 segment is the frame header: 8 bits a sample, height 480 before width 640, then 3
  // components of 3 bytes each, which makes the 9 filler bytes. The scan data is only the word
  // "scan", so there are tags to read but no picture to decode.
  return "\xFF\xD8" + JpegSegment(0xE1, std::string("Exif\0\0", 6) + tiff) + xmp +
         JpegSegment(0xC0, "\x08" + test::U16(480, true) + test::U16(640, true) + "\x03" + std::string(9, '\x01')) +
         JpegSegment(0xDA, std::string(10, '\x01')) + "scan\xFF\xD9";
}

class SidePanelsTest : public GuiTest {
 protected:
  SidePanelsTest() : folder(test::NewTempDir("panels")), bin(test::NewTempDir("bin")) {
    // Shortens the pause of the debounce timers, so that a test can wait 40 ms for the filter
    // rather than the full interval.
    TDebounceTimer::SetIntervalOverride(10);
    test::WriteFileBytes(bin / "exiftool", kFakeExifTool);
    // A freshly written file has no execute permission, and the script has to be runnable before
    // the query below can start it.
    fs::permissions(bin / "exiftool", fs::perms::owner_all);
    // The query is made on a temporary object, yet the frames built later rely on its answer, so
    // the answer outlives the object. The destructor has to undo it for that reason.
    TExifToolUtil().QueryCapabilities();
  }
  ~SidePanelsTest() override {
    TDebounceTimer::SetIntervalOverride(std::nullopt);
    const test::TScopedEnv none("PATH", "");
    TExifToolUtil().QueryCapabilities();
  }
  // Writes the file, adds it to the list and returns the last item, which counts on the list
  // having accepted the file. Tests keep the returned reference across further calls, so the list
  // must not move its items when it grows.
  TRenInfo& Add(const std::string& name, const std::string& bytes) {
    test::WriteFileBytes(folder / name, bytes);
    list.AddFiles({(folder / name).string()}, nullptr);
    return list.GetItem(list.GetCount() - 1);
  }
  static std::vector<QString> Groups(const TfrmItemDetails& frame) {
    std::vector<QString> groups;
    for (int i = 0; i < frame.cbGroup->count(); ++i) groups.push_back(frame.cbGroup->itemText(i));
    return groups;
  }
  static std::vector<QString> Names(const TfrmItemDetails& frame) {
    std::vector<QString> names;
    for (int i = 0; i < frame.lstMetadata->rowCount(); ++i) names.push_back(frame.lstMetadata->item(i, 0)->text());
    return names;
  }
  // Setting the index from code does not emit the combo box's "activated" signal, which only a
  // user's choice does, so the list is filled by an explicit call. For a group that is not there
  // findText gives -1, which leaves no group chosen.
  void Select(TfrmItemDetails& frame, const QString& group) {
    frame.cbGroup->setCurrentIndex(frame.cbGroup->findText(group));
    frame.FillMetadataList();
  }
  // Makes the named row current and reads the tag the frame then shows. With several rows of that
  // name the last one counts; with none the selection stays as it was and the earlier tag is
  // returned.
  QString TagOf(TfrmItemDetails& frame, const QString& name) {
    for (int i = 0; i < frame.lstMetadata->rowCount(); ++i)
      if (frame.lstMetadata->item(i, 0)->text() == name) frame.lstMetadata->setCurrentCell(i, 1);
    return frame.edtTag->text();
  }

  fs::path folder, bin;
  // Declared after "bin" because it is initialised from it; members are set up in the order of
  // their declaration.
  test::TScopedEnv path{"PATH", bin.string()};
  TBatchList list;
};

TEST_F(SidePanelsTest, DetailsGroupsRowsAndTags) {
  TfrmItemDetails frame;
  EXPECT_EQ(frame.FileInfoFilename->text(), "Select a file to show details");
  EXPECT_FALSE(frame.pnlFileInfoMetdata->isVisibleTo(&frame));
  EXPECT_FALSE(frame.pnlTag->isVisibleTo(&frame));

  TRenInfo& photo = Add("photo.jpg", Jpeg());
  frame.SetItem(&photo);
  const std::vector<QString> groups = Groups(frame);
  // Five is the least this photo gives: Metadata, its EXIF and XMP parts, File and ExifTool. The
  // check ends the test early, as the index size() - 2 below would wrap around on a shorter list.
  ASSERT_GE(groups.size(), 5u);
  EXPECT_EQ(groups.front(), "Metadata");
  EXPECT_NE(std::find(groups.begin(), groups.end(), "Metadata: EXIF"), groups.end());
  EXPECT_NE(std::find(groups.begin(), groups.end(), "Metadata: XMP"), groups.end());
  EXPECT_EQ(groups[groups.size() - 2], "File");
  EXPECT_EQ(groups.back(), "ExifTool");
  EXPECT_EQ(TagOf(frame, "Model"), "<Model>");
  // A date's tag carries a format mask after the name, where a plain value such as Model has the
  // name alone.
  EXPECT_EQ(TagOf(frame, "DateTimeOriginal"), "<DateTimeOriginal:yyyy-mm-dd_hh-nn-ss>");
  EXPECT_TRUE(frame.btnCopyTag->isEnabled());

  // The filter applies after its pause, on name and value in any letter case.
  frame.edtFilter->setText("MODEL");
  // setText does not emit textEdited, which stands for typing, so the signal is sent by hand.
  emit frame.edtFilter->textEdited("MODEL");
  // No event loop has run since the edit, so the timer cannot have fired and the full list is
  // still there.
  EXPECT_GT(frame.lstMetadata->rowCount(), 1);
  QTest::qWait(40);
  EXPECT_EQ(Names(frame), (std::vector<QString>{"Model"}));
  // Clearing from code emits no textEdited either; the list is filled anew by the Select that
  // follows.
  frame.edtFilter->clear();

  Select(frame, "ExifTool");
  EXPECT_TRUE(frame.pnlExifTool->isVisibleTo(&frame));
  EXPECT_EQ(TagOf(frame, "Model"), "<ExifTool:Model>");
  emit frame.lblExifToolWebsite->clicked();
  EXPECT_EQ(services.Last("url"), "https://exiftool.org/");

  // The EXIF group stays chosen for another JPEG; a text file has none and falls back to the first.
  Select(frame, "Metadata: EXIF");
  TRenInfo& other = Add("other.jpg", Jpeg());
  frame.SetItem(&other);
  EXPECT_EQ(frame.cbGroup->currentText(), "Metadata: EXIF");
  TRenInfo& text = Add("notes.txt", "hello");
  frame.SetItem(&text);
  EXPECT_EQ(Groups(frame), (std::vector<QString>{"Metadata", "File"}));
  EXPECT_EQ(Names(frame), (std::vector<QString>{"No data"}));
  // The "No data" row is a message and not a value, so choosing it must give no tag to copy.
  EXPECT_EQ(TagOf(frame, "No data"), "");
  Select(frame, "File");
  EXPECT_EQ(Names(frame).front(), "DateCreated");

  // The values are put straight into the item, which tells the frame nothing. Showing the photo
  // and then the text again makes the frame build its groups with CSV among them. Columns count
  // from 1: "second" has index 1 and the tag <Csv:2>.
  text.Extra().ListValues = {"first", "second"};
  frame.SetItem(&photo);
  frame.SetItem(&text);
  Select(frame, "CSV");
  EXPECT_EQ(TagOf(frame, "Csv:2"), "<Csv:2>");
}

// Refresh reads the shown item again into a new reader: the panel shows the new read, in the group it had.
TEST_F(SidePanelsTest, DetailsFollowARereadOfTheShownItem) {
  TfrmItemDetails frame;
  TRenInfo& photo = Add("photo.jpg", Jpeg());
  frame.SetItem(&photo);
  Select(frame, "Metadata: EXIF");
  test::WriteFileBytes(folder / "photo.jpg", Jpeg("Model Y"));
  photo.ReadFileInfo();
  // The item's address is unchanged after the new read, so the frame cannot notice it by the
  // pointer and has to be told.
  frame.ItemReread();
  EXPECT_EQ(frame.cbGroup->currentText(), "Metadata: EXIF");
  // Returns the value in column 1 of the first row with that name, or an empty string when there
  // is no such row. Unlike TagOf it leaves the selection alone.
  auto valueOf = [&frame](const QString& name) {
    for (int i = 0; i < frame.lstMetadata->rowCount(); ++i)
      if (frame.lstMetadata->item(i, 0)->text() == name) return frame.lstMetadata->item(i, 1)->text();
    return QString();
  };
  EXPECT_EQ(valueOf("Model"), "Model Y");
  Select(frame, "Metadata: XMP");
  EXPECT_EQ(valueOf("Rating"), "5");
}

// A Refresh while another page is up: the details show the new read when their page comes back.
TEST_F(SidePanelsTest, DetailsShowARereadMadeWhileTheirPageWasHidden) {
  TQorvMainOptions options;
  options.QueryExifTool = false;
  TQorvMain window(options);
  window.show();
  window.ShowLeftPanelPage(1);
  test::WriteFileBytes(folder / "photo.jpg", Jpeg());
  window.FilesList().AddFiles({(folder / "photo.jpg").string()}, nullptr);
  // The files went straight into the list, so the grid has to be refreshed before row 0 can be
  // made current.
  window.ListHelper().RefreshGrid();
  auto& grid = Control<TItemsGrid>(window, "lstItems");
  grid.setCurrentIndex(grid.model()->index(0, 1));
  TfrmItemDetails& details = window.Preview().ItemDetails();
  // The window hands over the selected item with a delay, so the event loop has to run. The test
  // stops here if nothing arrives, since the steps below need a shown item.
  ASSERT_TRUE(QTest::qWaitFor([&] { return details.Item() != nullptr; }, 5000));
  Select(details, "Metadata: EXIF");
  window.ShowLeftPanelPage(0);
  test::WriteFileBytes(folder / "photo.jpg", Jpeg("Model Y"));
  // The read happens while page 0 is up. The details must pick it up on the switch back, without a
  // new selection and with their group kept.
  window.ReadItemsAgain();
  window.ShowLeftPanelPage(1);
  EXPECT_EQ(details.cbGroup->currentText(), "Metadata: EXIF");
  const std::vector<QString> names = Names(details);
  const auto model = std::ranges::find(names, "Model");
  ASSERT_NE(model, names.end());
  // Names lists the rows in table order, so the distance from its start is the row number in the
  // table.
  EXPECT_EQ(details.lstMetadata->item(static_cast<int>(model - names.begin()), 1)->text(), "Model Y");
}

TEST_F(SidePanelsTest, FolderLabelOpensEveryFolderButTheRoot) {
  TfrmItemDetails frame;
  TRenInfo rooted("/x.txt", true);
  frame.SetItem(&rooted);
  frame.FileInfoDirectoryClick();
  EXPECT_EQ(services.Count("document"), 0);
  TRenInfo& item = Add("a.txt", "a");
  // The frame only points to its item. It moves on to one owned by the fixture's list, which
  // outlives it, whereas "rooted" is destroyed before the frame.
  frame.SetItem(&item);
  frame.FileInfoDirectoryClick();
  EXPECT_EQ(services.Last("document").toStdString(), folder.string() + "/");
}

// Counts the requests and passes them on to the real provider, so that the pictures stay genuine
// while a needless second load shows up in the count.
class TCountingProvider : public TThumbnailProvider {
 public:
  int Calls = 0;
  QImage Thumbnail(const std::string& path, QSize box) override {
    ++Calls;
    return TThumbnailProvider::Thumbnail(path, box);
  }
};

TEST_F(SidePanelsTest, PreviewLoadsOncePerItem) {
  TCountingProvider provider;
  SetThumbnailProvider(&provider);
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString((folder / "red.png").string())));
  list.AddFiles({(folder / "red.png").string()}, nullptr);
  TRenInfo& png = list.GetItem(0);
  TRenInfo& text = Add("notes.txt", "hello");
  TfrmItemPreview frame;
  frame.resize(200, 300);
  frame.SetItem(&png);
  frame.SetItem(&png);
  // Setting the same item twice asks for one picture only; the second call must see that the file
  // is already shown.
  EXPECT_EQ(provider.Calls, 1);
  ASSERT_TRUE(frame.imgPreview->isVisibleTo(&frame));
  // Scaled down to the frame, never up.
  EXPECT_LE(frame.imgPreview->pixmap().width(), 200);
  EXPECT_EQ(frame.lblFilename->text(), "red.png");

  frame.SetItem(&text);
  // The text file is asked for as well: that there is no picture is known only from the provider's
  // empty answer.
  EXPECT_EQ(provider.Calls, 2);
  EXPECT_FALSE(frame.imgPreview->isVisibleTo(&frame));
  EXPECT_TRUE(frame.lblNoPreview->isVisibleTo(&frame));
  EXPECT_EQ(frame.lblNoPreview->text(), "No preview available");
  // The message works as a link to the folder, while a click on the file name opens the file
  // itself.
  emit frame.lblNoPreview->clicked();
  EXPECT_EQ(services.Last("document").toStdString(), folder.string() + "/");
  frame.lblFilenameClick();
  EXPECT_EQ(services.Last("document").toStdString(), (folder / "notes.txt").string());

  frame.SetItem(nullptr);
  EXPECT_EQ(frame.CurrentFile, "");
  EXPECT_FALSE(frame.lblFilename->isVisibleTo(&frame));
  EXPECT_TRUE(frame.lblNoPreview->isVisibleTo(&frame));
  // Without an item the clicks must open nothing. The count is compared with the one before them,
  // because earlier steps have already opened documents.
  const int opened = services.Count("document");
  frame.lblFilenameClick();
  frame.lblPathClick();
  EXPECT_EQ(services.Count("document"), opened);
  // The provider is a local object known to the program by its address, so it is taken out before
  // it goes out of scope.
  SetThumbnailProvider(nullptr);
}

// Finds the desktop's thumbnail cache: XDG_CACHE_HOME if set, else .cache under HOME. An unset and
// an empty variable are treated alike.
fs::path ThumbnailCache() {
  const QByteArray cache = qgetenv("XDG_CACHE_HOME");
  return fs::path(cache.isEmpty() ? qgetenv("HOME").toStdString() + "/.cache" : cache.toStdString()) / "thumbnails";
}

// The entry's name is the MD5 of the file's URI in encoded form, in hex. A space in the path
// enters the hash as %20, so hashing the plain path would give a name the cache's readers do not
// look for.
QString CacheEntryName(const std::string& path) {
  const QByteArray uri = QUrl::fromLocalFile(QString::fromStdString(path)).toEncoded();
  return QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex() + ".png";
}

// A bus of the test's own: dbus-daemon with the least configuration, ended with the object. Address stays empty
// without the program.
class TPrivateBus {
 public:
  TPrivateBus() {
    // The fixture's PATH holds only the stand-in ExifTool.
    const std::string program = "/usr/bin/dbus-daemon";
    // Returning here leaves Address empty, by which the tests tell that there is no bus.
    if (!IsExecutableFile(program)) return;
    const fs::path dir = test::NewTempDir("bus");
    test::WriteFileBytes(dir / "bus.conf", "<busconfig><type>custom</type><listen>unix:dir=" + dir.string() +
                                               "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                               "<allow user=\"*\"/><allow own=\"*\"/><allow send_destination=\"*\"/>"
                                               "<allow receive_sender=\"*\"/></policy></busconfig>");
    // --nofork keeps the daemon as the direct child of this process, so that kill() in the
    // destructor reaches it. --print-address=1 writes the address to standard output, where the
    // next line reads it.
    daemon_.start(QString::fromStdString(program),
                  {"--nofork", "--nopidfile", "--print-address=1", "--config-file=" + QString::fromStdString((dir / "bus.conf").string())});
    // The printed line ends in a newline, which trimmed() removes. If nothing comes within five
    // seconds Address stays empty, as if the program were absent.
    if (daemon_.waitForReadyRead(5000)) Address = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  ~TPrivateBus() {
    daemon_.kill();
    daemon_.waitForFinished(5000);
  }
  QString Address;

 private:
  QProcess daemon_;
};

// The thumbnail service as the desktop offers it: Queue writes each file's cache entry at once and says Ready.
class TFakeThumbnailService : public QDBusVirtualObject {
 public:
  QStringList Asked;
  QString Flavour;

  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    // For a message it returns false on, Qt sends the caller an error reply. Only Queue with its
    // five arguments is served; the URIs are the first and the flavour is the third.
    if (message.member() != "Queue" || message.arguments().size() != 5) return false;
    const QStringList uris = message.arguments()[0].toStringList();
    Asked += uris;
    Flavour = message.arguments()[2].toString();
    for (const QString& uri : uris) {
      const std::string path = QUrl::fromEncoded(uri.toUtf8()).toLocalFile().toStdString();
      struct stat info {};
      ::stat(path.c_str(), &info);
      QImage thumb(256, 128, QImage::Format_RGB32);
      thumb.fill(Qt::green);
      thumb.setText("Thumb::URI", uri);
      // The entry carries the file's modification time in whole seconds, by which a reader tells
      // whether the thumbnail still belongs to the file's present content.
      thumb.setText("Thumb::MTime", QString::number(info.st_mtim.tv_sec));
      const fs::path folder = ThumbnailCache() / Flavour.toStdString();
      fs::create_directories(folder);
      thumb.save(QString::fromStdString(folder.string()) + "/" + CacheEntryName(path));
    }
    // The reply goes out before the signal, so the caller knows its request's handle when Ready
    // names it. Both carry 7, as an unsigned value because D-Bus tells signed and unsigned numbers
    // apart.
    connection.send(message.createReply(QVariantList{QVariant::fromValue(7u)}));
    QDBusMessage ready = QDBusMessage::createSignal("/org/freedesktop/thumbnails/Thumbnailer1",
                                                    "org.freedesktop.thumbnails.Thumbnailer1", "Ready");
    ready << 7u << uris;
    connection.send(ready);
    return true;
  }
};

// A file without a picture: the service is asked, and its thumbnail shows when it is ready.
TEST_F(SidePanelsTest, ThumbnailServiceDrawsWhatTheCacheLacks) {
  TPrivateBus bus;
  if (bus.Address.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
  QDBusConnection service = QDBusConnection::connectToBus(bus.Address, "qorv-test-thumbnail-service");
  ASSERT_TRUE(service.isConnected());
  TFakeThumbnailService fake;
  // The object is registered before the service name, so whoever sees the name finds the object
  // behind it.
  ASSERT_TRUE(service.registerVirtualObject("/org/freedesktop/thumbnails/Thumbnailer1", &fake));
  ASSERT_TRUE(service.registerService("org.freedesktop.thumbnails.Thumbnailer1"));
  {
    // The inner block ends the frame and the thumbnailer while the bus and the service are still
    // there.
    TDesktopThumbnailer thumbnailer(bus.Address);
    SetDesktopThumbnailer(&thumbnailer);
    TRenInfo& doc = Add("report.xyz", "not an image");
    TfrmItemPreview frame;
    frame.resize(300, 400);
    frame.SetItem(&doc);
    EXPECT_TRUE(frame.lblNoPreview->isVisibleTo(&frame)) << "until the service has drawn it";
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.imgPreview->isVisibleTo(&frame); }, 5000));
    EXPECT_FALSE(frame.lblNoPreview->isVisibleTo(&frame));
    // Exactly one URI: drawing the page and waiting for the picture must not queue the file again.
    EXPECT_EQ(fake.Asked, QStringList{QString::fromUtf8(QUrl::fromLocalFile(QString::fromStdString(doc.Filename())).toEncoded())});
    EXPECT_EQ(fake.Flavour, "large") << "the page is wider than the normal flavour";
    // The page keeps 20 pixels of its 300 for itself, which leaves 280 at most for the picture.
    EXPECT_LE(frame.imgPreview->pixmap().width(), 280);
    EXPECT_TRUE(thumbnailer.Available());
    SetDesktopThumbnailer(nullptr);
  }
  service.unregisterService("org.freedesktop.thumbnails.Thumbnailer1");
  service.unregisterObject("/org/freedesktop/thumbnails/Thumbnailer1");
  QDBusConnection::disconnectFromBus("qorv-test-thumbnail-service");
}

// No bus, or a bus without the service: "No preview available", no word to the user, and no further asking.
TEST_F(SidePanelsTest, NoThumbnailServiceStaysQuiet) {
  TPrivateBus bus;
  for (const QString& address : {QString("unix:path=/nonexistent/qorv-bus"), bus.Address}) {
    // Without dbus-daemon the second address is empty, and only the unreachable bus is tried.
    if (address.isEmpty()) continue;
    SCOPED_TRACE(address.toStdString());
    TDesktopThumbnailer thumbnailer(address);
    SetDesktopThumbnailer(&thumbnailer);
    // The list's count makes a new file name for each round, plain0.xyz and then plain1.xyz, so
    // the second frame shows a file not asked for before.
    TRenInfo& doc = Add("plain" + std::to_string(list.GetCount()) + ".xyz", "text");
    TfrmItemPreview frame;
    frame.SetItem(&doc);
    // The failure is learned only while the event loop runs; from then on the thumbnailer reports
    // itself as not available.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !thumbnailer.Available(); }, 5000));
    EXPECT_TRUE(frame.lblNoPreview->isVisibleTo(&frame));
    // No recorded service call means that no message box or other notice reached the user.
    EXPECT_TRUE(services.Calls.empty());
    SetDesktopThumbnailer(nullptr);
  }
}

// The message is plain text in the window's colours, light or dark; a shown picture follows the page's size.
TEST_F(SidePanelsTest, NoPreviewIsPlainTextAndPicturesRefit) {
  QImage image(800, 600, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString((folder / "big.png").string())));
  list.AddFiles({(folder / "big.png").string()}, nullptr);
  TfrmItemPreview frame;
  for (const QColor text : {QColor(Qt::black), QColor(Qt::white)}) {
    QPalette palette = frame.palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Link, QColor(0, 0, 255));
    frame.setPalette(palette);
    EXPECT_EQ(frame.lblNoPreview->palette().color(QPalette::WindowText), text);
    EXPECT_FALSE(frame.lblNoPreview->font().underline());
    EXPECT_EQ(frame.lblPath->palette().color(QPalette::WindowText), QColor(0, 0, 255)) << "the folder stays a link";
  }
  frame.resize(200, 300);
  // Qt holds back resize events from a hidden widget, so the frame is shown for the later resize
  // to take effect at once.
  frame.show();
  frame.SetItem(&list.GetItem(0));
  ASSERT_TRUE(frame.imgPreview->isVisibleTo(&frame));
  EXPECT_LE(frame.imgPreview->pixmap().width(), 180);
  frame.resize(500, 600);
  // The refit comes after a delay. A width above 400 proves that the picture was loaded again for
  // the new size, as the old one had at most 180 pixels.
  EXPECT_TRUE(QTest::qWaitFor([&] { return frame.imgPreview->pixmap().width() > 400; }, 5000));
  EXPECT_LE(frame.imgPreview->pixmap().width(), 480);
}

TEST_F(SidePanelsTest, ThumbnailCacheOnlyWhenAsNewAsTheFile) {
  const fs::path doc = folder / "report.xyz";
  test::WriteFileBytes(doc, "not an image");
  struct stat info {};
  ASSERT_EQ(::stat(doc.c_str(), &info), 0);
  const fs::path cache = ThumbnailCache() / "normal";
  fs::create_directories(cache);
  const QString entry = QString::fromStdString(cache.string()) + "/" + CacheEntryName(doc.string());
  // The first round stamps the entry with the file's own time and gets the picture. The second
  // overwrites it with a stamp one second later and must get none, so a stamp newer than the file
  // is refused too. The file is no image itself, so a picture can come only from the cache.
  for (bool fresh : {true, false}) {
    QImage thumb(128, 96, QImage::Format_RGB32);
    thumb.fill(Qt::blue);
    thumb.setText("Thumb::MTime", QString::number(info.st_mtim.tv_sec + (fresh ? 0 : 1)));
    ASSERT_TRUE(thumb.save(entry));
    const QImage got = ThumbnailProvider().Thumbnail(doc.string(), QSize(64, 64));
    EXPECT_EQ(got.isNull(), !fresh);
    if (fresh) {
      // 128 by 96 fitted into a box of 64 by 64 becomes 64 by 48, so the width fills the box.
      EXPECT_EQ(got.width(), 64);
    }
  }
  // A FIFO is never opened: it would block.
  ASSERT_EQ(::mkfifo((folder / "pipe.png").c_str(), 0600), 0);
  // The name ends in .png, so the extension gives no reason to turn it away; the kind of file has
  // to be checked.
  EXPECT_TRUE(ThumbnailProvider().Thumbnail((folder / "pipe.png").string(), QSize(64, 64)).isNull());
}

// Removing the shown item: the details let go of it before it is freed, then show the new selection.
TEST_F(SidePanelsTest, MainWindowHandsTheSelectionAndForgetsRemovedItems) {
  TQorvMainOptions options;
  options.QueryExifTool = false;
  TQorvMain window(options);
  window.show();
  window.ShowLeftPanelPage(1);
  for (const char* name : {"a.txt", "b.txt"}) test::WriteFileBytes(folder / name, name);
  window.FilesList().AddFiles({(folder / "a.txt").string(), (folder / "b.txt").string()}, nullptr);
  window.ListHelper().RefreshGrid();
  Control<TItemsGrid>(window, "lstItems").setCurrentIndex(Control<TItemsGrid>(window, "lstItems").model()->index(0, 1));
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.Preview().ItemDetails().Item() != nullptr; }, 2000));
  ASSERT_EQ(window.Preview().ItemDetails().Item(), &window.FilesList().GetItem(0));
  window.ListHelper().RemoveSelected();
  // Checked without running the event loop: the details must drop the pointer during the removal
  // itself, since the item is freed with it.
  EXPECT_EQ(window.Preview().ItemDetails().Item(), nullptr);
  // With a.txt gone, b.txt has moved up to row 0 and is item 0 of the list.
  Control<TItemsGrid>(window, "lstItems").setCurrentIndex(Control<TItemsGrid>(window, "lstItems").model()->index(0, 1));
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.Preview().ItemDetails().Item() != nullptr; }, 2000));
  EXPECT_EQ(window.Preview().ItemDetails().Item(), &window.FilesList().GetItem(0));
  EXPECT_EQ(window.Preview().ItemDetails().FileInfoFilename->text(), "b.txt");
  window.ShowLeftPanelPage(3);
  // Read without a wait: switching to page 3 must give the preview the current item at once,
  // though it was selected while the details were up.
  EXPECT_EQ(window.Preview().ItemPreview().CurrentFile, (folder / "b.txt").string());
}

}  // namespace
}  // namespace qorv
