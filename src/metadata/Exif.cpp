/*
 * Turns a TIFF-structured EXIF block into named text values by walking its tree of 12-byte
 * directory entries. ReadHeader fixes ByteOrder and Base, which the later reads and offsets depend
 * on, so it must succeed before ReadIFD runs. ReadIFD passes its entries to ReadEntry, which
 * either follows a pointer or formats the value and stores it under its tag name. The Exif and GPS
 * directories fill the same value list as the first directory, while maker notes, XMP and IPTC
 * blocks go to child objects. Visited positions and a depth counter, shared by the nested calls,
 * end loops in damaged data.
 */
#include "metadata/Exif.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <tuple>
#include <unordered_map>

#include "base/Stuff_Numbers.h"
#include "base/Utf8.h"
#include "metadata/Iptc.h"
#include "metadata/MetaStream.h"
#include "metadata/MetaStreamUtils.h"
#include "metadata/Xmp.h"

namespace qorv {

namespace {

// IFDs nest three levels in real files (IFD0, Exif IFD, GPS IFD); anything deeper is damaged data.
constexpr int kMaxIfdDepth = 8;
// Each IFD's entries may point to further IFDs anywhere in the data; a cap on the IFDs of one block keeps damaged
// data from walking (and searching the visited list) once for every position of a large file.
constexpr std::size_t kMaxIfds = 64;

// Tags that need handling of their own. All but kTagUserComment lead to data elsewhere in the
// block and must be listed in IsPointerTag as well, or FollowPointer never sees them.
enum : std::uint16_t {
  kTagXmp = 0x02BC,
  kTagExifIfd = 0x8769,
  kTagGpsIfd = 0x8825,
  kTagIptc = 0x83BB,
  kTagMakerNote = 0x927C,
  kTagUserComment = 0x9286,
};

// Value types as stored in an entry. A type without a constant here, such as 6 or 12, falls to the
// default case of ReadEntryValue and gives an entry without text.
enum : std::uint16_t {
  kByte = 1,
  kAscii = 2,
  kShort = 3,
  kLong = 4,
  kRational = 5,
  kUndefined = 7,
  kSLong = 9,
  kSRational = 10,
  kUtf8 = 129,
};

using TTagNames = std::unordered_map<std::uint16_t, std::string_view>;

// One table serves IFD0, IFD1 and the Exif directory, since all three are read as ttMain. The
// pointer tags are left out because ReadEntry branches off before it looks for a name. The map is
// built on the first call and lives until the program ends, so views of its names stay valid.
const TTagNames& MainTags() {
  static const TTagNames tags{
      {0x0100, "ImageWidth"},
      {0x0101, "ImageLength"},
      {0x0102, "BitsPerSample"},
      {0x0103, "Compression"},
      {0x0106, "PhotometricInterpretation"},
      {0x0112, "Orientation"},
      {0x0115, "SamplesPerPixel"},
      {0x011A, "XResolution"},
      {0x011B, "YResolution"},
      {0x011C, "PlanarConfiguration"},
      {0x0128, "ResolutionUnit"},
      {0x0212, "YCbCrSubSampling"},
      {0x0213, "YCbCrPositioning"},
      {0x010E, "ImageDescription"},
      {0x010F, "Make"},
      {0x0110, "Model"},
      {0x0131, "Software"},
      {0x0132, "DateTime"},
      {0x013B, "Artist"},
      {0x8298, "Copyright"},
      {0x9000, "ExifVersion"},
      {0xA000, "FlashpixVersion"},
      {0xA001, "ColorSpace"},
      {0xA500, "Gamma"},
      {0x9102, "CompressedBitsPerPixel"},
      {0xA002, "PixelXDimension"},
      {0xA003, "PixelYDimension"},
      {0x9286, "UserComment"},
      {0xA004, "RelatedSoundFile"},
      {0x9003, "DateTimeOriginal"},
      {0x9004, "DateTimeDigitized"},
      {0x9010, "OffsetTime"},
      {0x9011, "OffsetTimeOriginal"},
      {0x9012, "OffsetTimeDigitized"},
      {0x9290, "SubSecTime"},
      {0x9291, "SubSecTimeOriginal"},
      {0x9292, "SubSecTimeDigitized"},
      {0x9400, "Temperature"},
      {0x9401, "Humidity"},
      {0x9402, "Pressure"},
      {0x9403, "WaterDepth"},
      {0x9404, "Acceleration"},
      {0x9405, "CameraElevationAngle"},
      {0xA420, "ImageUniqueID"},
      {0xA430, "CameraOwnerName"},
      {0xA431, "BodySerialNumber"},
      {0xA432, "LensSpecification"},
      {0xA433, "LensMake"},
      {0xA434, "LensModel"},
      {0xA435, "LensSerialNumber"},
      {0xA436, "ImageTitle"},
      {0xA437, "Photographer"},
      {0xA438, "ImageEditor"},
      {0xA439, "CameraFirmware"},
      {0xA43A, "RAWDevelopingSoftware"},
      {0xA43B, "ImageEditingSoftware"},
      {0xA43C, "MetadataEditingSoftware"},
      {0x829A, "ExposureTime"},
      {0x829D, "FNumber"},
      {0x8822, "ExposureProgram"},
      {0x8824, "SpectralSensitivity"},
      {0x8827, "PhotographicSensitivity"},
      {0x8828, "OECF"},
      {0x8830, "SensitivityType"},
      {0x8831, "StandardOutputSensitivity"},
      {0x8832, "RecommendedExposureIndex"},
      {0x8833, "ISOSpeed"},
      {0x8834, "ISOSpeedLatitudeyyy"},
      {0x8835, "ISOSpeedLatitudezzz"},
      {0x9201, "ShutterSpeedValue"},
      {0x9202, "ApertureValue"},
      {0x9203, "BrightnessValue"},
      {0x9204, "ExposureBiasValue"},
      {0x9205, "MaxApertureValue"},
      {0x9206, "SubjectDistance"},
      {0x9207, "MeteringMode"},
      {0x9208, "LightSource"},
      {0x9209, "Flash"},
      {0x920A, "FocalLength"},
      {0x9214, "SubjectArea"},
      {0xA20B, "FlashEnergy"},
      {0xA20C, "SpatialFrequencyResponse"},
      {0xA20E, "FocalPlaneXResolution"},
      {0xA20F, "FocalPlaneYResolution"},
      {0xA210, "FocalPlaneResolutionUnit"},
      {0xA214, "SubjectLocation"},
      {0xA215, "ExposureIndex"},
      {0xA217, "SensingMethod"},
      {0xA300, "FileSource"},
      {0xA401, "CustomRendered"},
      {0xA402, "ExposureMode"},
      {0xA403, "WhiteBalance"},
      {0xA404, "DigitalZoomRatio"},
      {0xA405, "FocalLengthIn35mmFilm"},
      {0xA406, "SceneCaptureType"},
      {0xA407, "GainControl"},
      {0xA408, "Contrast"},
      {0xA409, "Saturation"},
      {0xA40A, "Sharpness"},
      {0xA40B, "DeviceSettingDescription"},
      {0xA40C, "SubjectDistanceRange"},
      {0xA460, "CompositeImage"},
      {0xA461, "SourceImageNumberOfCompositeImage"},
      {0xA462, "SourceExposureTimesOfCompositeImage"},
  };
  return tags;
}

// GPS tags count up from 0 and overlap with the maker note's numbers: 0x0005 is GPSAltitudeRef
// here but WhiteBalance there. The table therefore has to follow from the directory being read,
// not from the tag alone.
const TTagNames& GpsTags() {
  static const TTagNames tags{
      {0x0000, "GPSVersionID"},       {0x0001, "GPSLatitudeRef"},       {0x0002, "GPSLatitude"},
      {0x0003, "GPSLongitudeRef"},    {0x0004, "GPSLongitude"},         {0x0005, "GPSAltitudeRef"},
      {0x0006, "GPSAltitude"},        {0x0007, "GPSTimeStamp"},         {0x0008, "GPSSatellites"},
      {0x0009, "GPSStatus"},          {0x000A, "GPSMeasureMode"},       {0x000B, "GPSDOP"},
      {0x000C, "GPSSpeedRef"},        {0x000D, "GPSSpeed"},             {0x000E, "GPSTrackRef"},
      {0x000F, "GPSTrack"},           {0x0010, "GPSImgDirectionRef"},   {0x0011, "GPSImgDirection"},
      {0x0012, "GPSMapDatum"},        {0x0013, "GPSDestLatitudeRef"},   {0x0014, "GPSDestLatitude"},
      {0x0015, "GPSDestLongitudeRef"}, {0x0016, "GPSDestLongitude"},    {0x0017, "GPSDestBearingRef"},
      {0x0018, "GPSDestBearing"},     {0x0019, "GPSDestDistanceRef"},   {0x001A, "GPSDestDistance"},
      {0x001B, "GPSProcessingMethod"}, {0x001C, "GPSAreaInformation"},  {0x001D, "GPSDateStamp"},
      {0x001E, "GPSDifferential"},    {0x001F, "GPSHPositioningError"},
  };
  return tags;
}

// Some names, such as WhiteBalance and Saturation, also occur in the main table. They don't
// collide, because a maker note stores its values in its own child object. Numeric codes from this
// table stay numbers, as only ttMain values are translated to text.
const TTagNames& MakerNoteTags() {
  static const TTagNames tags{
      {0x0003, "ColorMode"},         {0x0004, "Quality"},             {0x0005, "WhiteBalance"},
      {0x0006, "Sharpness"},         {0x0007, "FocusMode"},           {0x0008, "FlashSetting"},
      {0x0009, "FlashType"},         {0x000F, "ISOSelection"},        {0x001A, "ImageProcessing"},
      {0x0037, "MechanicalShutterCount"}, {0x0080, "ImageAdjustment"}, {0x0081, "ToneComp"},
      {0x0082, "AuxiliaryLens"},     {0x0085, "ManualFocusDistance"}, {0x0086, "DigitalZoom"},
      {0x008D, "ColorHue"},          {0x008F, "SceneMode"},           {0x0090, "LightSource"},
      {0x0095, "NoiseReduction"},    {0x009C, "SceneAssist"},         {0x00A2, "ImageDataSize"},
      {0x00A5, "ImageCount"},        {0x00A6, "DeletedImageCount"},   {0x00A7, "ShutterCount"},
      {0x00A9, "ImageOptimization"}, {0x00AA, "Saturation"},          {0x00AB, "VariProgram"},
      {0x00AC, "ImageStabilization"}, {0x00AD, "AFResponse"},         {0x00B3, "ToningEffect"},
  };
  return tags;
}

// Pairs a stored numeric code with its display text. The arrays are searched from front to back
// and may have gaps, so their order doesn't matter for correctness.
struct TCodeText {
  std::uint32_t Value;
  std::string_view Text;
};

// A code that isn't listed, for example 5, finds no text, and ReadEntry then passes on an empty
// value instead of the number. The same holds for the other code tables below.
constexpr TCodeText kCompression[] = {{1, "uncompressed"}, {6, "JPEG"}};
constexpr TCodeText kOrientation[] = {{1, "Horizontal (normal)"},
                                      {2, "Mirror horizontal"},
                                      {3, "Rotate 180"},
                                      {4, "Mirror vertical"},
                                      {5, "Mirror horizontal and rotate 270 CW"},
                                      {6, "Rotate 90 CW"},
                                      {7, "Mirror horizontal and rotate 90 CW"},
                                      {8, "Rotate 270 CW"}};
constexpr TCodeText kResolutionUnit[] = {{1, "None"}, {2, "inches"}, {3, "cm"}, {4, "mm"}, {5, "um"}};
constexpr TCodeText kExposureProgram[] = {{0, "Not Defined"},
                                          {1, "Manual"},
                                          {2, "Program AE"},
                                          {3, "Aperture-priority AE"},
                                          {4, "Shutter speed priority AE"},
                                          {5, "Creative (Slow speed)"},
                                          {6, "Action (High speed)"},
                                          {7, "Portrait"},
                                          {8, "Landscape"},
                                          {9, "Bulb"}};
constexpr TCodeText kSensitivityType[] = {
    {0, "Unknown"},
    {1, "Standard Output Sensitivity"},
    {2, "Recommended Exposure Index"},
    {3, "ISO Speed"},
    {4, "Standard Output Sensitivity and Recommended Exposure Index"},
    {5, "Standard Output Sensitivity and ISO Speed"},
    {6, "Recommended Exposure Index and ISO Speed"},
    {7, "Standard Output Sensitivity, Recommended Exposure Index and ISO Speed"}};
constexpr TCodeText kMeteringMode[] = {{0, "Unknown"}, {1, "Average"},    {2, "Center-weighted average"},
                                       {3, "Spot"},    {4, "Multi-spot"}, {5, "Multi-segment"},
                                       {6, "Partial"}, {255, "Other"}};
constexpr TCodeText kLightSource[] = {{0, "Unknown"},
                                      {1, "Daylight"},
                                      {2, "Fluorescent"},
                                      {3, "Tungsten (Incandescent)"},
                                      {4, "Flash"},
                                      {9, "Fine Weather"},
                                      {10, "Cloudy"},
                                      {11, "Shade"},
                                      {12, "Daylight Fluorescent"},
                                      {13, "Day White Fluorescent"},
                                      {14, "Cool White Fluorescent"},
                                      {15, "White Fluorescent"},
                                      {16, "Warm White Fluorescent"},
                                      {17, "Standard Light A"},
                                      {18, "Standard Light B"},
                                      {19, "Standard Light C"},
                                      {20, "D55"},
                                      {21, "D65"},
                                      {22, "D75"},
                                      {23, "D50"},
                                      {24, "ISO Studio Tungsten"},
                                      {255, "Other"}};
// The code is a set of bits, and the table lists the known combinations instead of composing the
// text: 1 is fired, 2 and 4 concern the return light, 8 and 16 give the mode, 32 means no flash
// function and 64 is red-eye reduction. So 89 = 64 + 16 + 8 + 1 reads as auto, fired, with red-eye
// reduction. A combination outside the list gives no text.
constexpr TCodeText kFlash[] = {{0, "No Flash"},
                                {1, "Fired"},
                                {5, "Fired, Return not detected"},
                                {7, "Fired, Return detected"},
                                {8, "On, Did not fire"},
                                {9, "On, Fired"},
                                {13, "On, Return not detected"},
                                {15, "On, Return detected"},
                                {16, "Off, Did not fire"},
                                {20, "Off, Did not fire, Return not detected"},
                                {24, "Auto, Did not fire"},
                                {25, "Auto, Fired"},
                                {29, "Auto, Fired, Return not detected"},
                                {31, "Auto, Fired, Return detected"},
                                {32, "No flash function"},
                                {48, "Off, No flash function"},
                                {65, "Fired, Red-eye reduction"},
                                {69, "Fired, Red-eye reduction, Return not detected"},
                                {71, "Fired, Red-eye reduction, Return detected"},
                                {73, "On, Red-eye reduction"},
                                {77, "On, Red-eye reduction, Return not detected"},
                                {79, "On, Red-eye reduction, Return detected"},
                                {80, "Off, Red-eye reduction"},
                                {88, "Auto, Did not fire, Red-eye reduction"},
                                {89, "Auto, Fired, Red-eye reduction"},
                                {93, "Auto, Fired, Red-eye reduction, Return not detected"},
                                {95, "Auto, Fired, Red-eye reduction, Return detected"}};
constexpr TCodeText kColorSpace[] = {
    {1, "sRGB"}, {2, "Adobe RGB"}, {0xFFFD, "Wide Gamut RGB"}, {0xFFFE, "ICC Profile"}, {0xFFFF, "Uncalibrated"}};
constexpr TCodeText kSensingMethod[] = {{1, "Monochrome area"},       {2, "One-chip color area"},
                                        {3, "Two-chip color area"},   {4, "Three-chip color area"},
                                        {5, "Color sequential area"}, {6, "Monochrome linear"},
                                        {7, "Trilinear"},             {8, "Color sequential linear"}};
constexpr TCodeText kFileSource[] = {{1, "Film Scanner"}, {2, "Reflection Print Scanner"}, {3, "Digital Camera"}};
constexpr TCodeText kExposureMode[] = {{0, "Auto"}, {1, "Manual"}, {2, "Auto bracket"}};
constexpr TCodeText kWhiteBalance[] = {{0, "Auto"}, {1, "Manual"}};
constexpr TCodeText kSceneCaptureType[] = {
    {0, "Standard"}, {1, "Landscape"}, {2, "Portrait"}, {3, "Night"}, {4, "Other"}};
constexpr TCodeText kGainControl[] = {
    {0, "None"}, {1, "Low gain up"}, {2, "High gain up"}, {3, "Low gain down"}, {4, "High gain down"}};
constexpr TCodeText kNormalLowHigh[] = {{0, "Normal"}, {1, "Low"}, {2, "High"}};
constexpr TCodeText kCompositeImage[] = {{0, "unknown"},
                                         {1, "non-composite image"},
                                         {2, "General composite image"},
                                         {3, "Composite image captured when shooting"}};

// The code texts of a main-table tag; empty for a tag whose value stays as it is.
std::span<const TCodeText> CodeTexts(std::uint16_t tag) {
  // Giving a tag a table here changes what is stored for it: ReadEntry drops the plain number even
  // when the table has no text for it. The tables are static arrays, so the returned span stays
  // valid.
  switch (tag) {
    case 0x0103: return kCompression;
    case 0x0112: return kOrientation;
    case 0x0128:
    case 0xA210: return kResolutionUnit;
    case 0x8822: return kExposureProgram;
    case 0x8830: return kSensitivityType;
    case 0x9207: return kMeteringMode;
    case 0x9208: return kLightSource;
    case 0x9209: return kFlash;
    case 0xA001: return kColorSpace;
    case 0xA217: return kSensingMethod;
    case 0xA300: return kFileSource;
    case 0xA402: return kExposureMode;
    case 0xA403: return kWhiteBalance;
    case 0xA406: return kSceneCaptureType;
    case 0xA407: return kGainControl;
    case 0xA408:
    case 0xA409:
    case 0xA40A: return kNormalLowHigh;
    case 0xA460: return kCompositeImage;
    default: return {};
  }
}

// Asked only for the main table. In a GPS directory or a maker note the same numbers are treated
// as ordinary tags, so those directories can't lead to further ones.
bool IsPointerTag(std::uint16_t tag) {
  return tag == kTagExifIfd || tag == kTagGpsIfd || tag == kTagMakerNote || tag == kTagXmp || tag == kTagIptc;
}

// The size of one value of a type, for copying an embedded block.
std::uint64_t TypeSize(std::uint16_t type) {
  // Unlisted types count as one byte per value, which suits bytes, text and undefined data. An
  // IPTC block stored as 100 values of kLong is thus 400 bytes long, while the same count of
  // kUndefined is 100 bytes.
  switch (type) {
    case kShort: return 2;
    case kLong:
    case kSLong: return 4;
    case kRational:
    case kSRational: return 8;
    default: return 1;
  }
}

// Text of an ASCII entry: kept when it is valid UTF-8, else read as US-ASCII.
std::string AsciiText(std::string_view bytes) { return Utf8IsValid(bytes) ? std::string(bytes) : DecodeUsAscii(bytes); }

// Handles a zero denominator explicitly, so no division by zero takes place: 0/0 gives NaN, 5/0
// infinity and -5/0 minus infinity. Both arguments come from 32-bit integers, which a double holds
// exactly.
double Ratio(double numerator, double denominator) {
  if (denominator != 0) return numerator / denominator;
  if (numerator == 0) return std::numeric_limits<double>::quiet_NaN();
  return numerator > 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
}

}  // namespace

// Any table other than ttGps and ttMakerNote means the main one. An unknown tag gives an empty
// view, which ReadEntry takes as the sign to skip the entry.
std::string_view TExif::GetTagName(std::uint16_t tag, TTagTable table) {
  const TTagNames& names = table == ttGps ? GpsTags() : table == ttMakerNote ? MakerNoteTags() : MainTags();
  const auto it = names.find(tag);
  return it == names.end() ? std::string_view() : it->second;
}

// Depends on the ByteOrder that ReadHeader took from the block: 0 for "II" (little-endian), 1 for
// "MM" (big-endian). Multi-byte fields of the directories must be read through this method or
// ReadDWord, not straight from the stream.
std::uint16_t TExif::ReadWord(TMetaStream& stream) const {
  return ByteOrder == 0 ? stream.ReadU16LE() : stream.ReadU16BE();
}

std::uint32_t TExif::ReadDWord(TMetaStream& stream) const {
  return ByteOrder == 0 ? stream.ReadU32LE() : stream.ReadU32BE();
}

// Expects the stream at the byte order mark; that position becomes Base, to which the offsets
// inside the block are relative. A block without a valid header stores no values.
void TExif::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  ResetVisited();  // a second EXIF block of the file reuses this one, with positions in another stream
  if (!ReadHeader(stream, true)) return;
  ReadIFD(stream, TagTable);
  // IFD1 (normally the thumbnail's): its values only fill keys that IFD0 left empty. No further IFD is read.
  if (stream.BytesLeft() < 4) return;
  // ReadIFD leaves the stream right behind the last entry, where the offset of the next directory
  // is stored. Moving the stream between the two calls would read a wrong offset here.
  const std::uint32_t next = ReadDWord(stream);
  // Zero ends the chain of directories. An offset that leads back to IFD0 passes this test but is
  // turned away by the visited list in ReadIFD.
  if (next != 0 && Base + next < stream.Size()) {
    stream.Seek(Base + next);
    ReadIFD(stream, TagTable);
  }
}

// Checks the 8-byte header (order mark, magic number, offset of the first directory) and on
// success leaves the stream at that directory. On failure the stream position is unspecified for
// the caller, and ByteOrder or Base may already have changed.
bool TExif::ReadHeader(TMetaStream& stream, bool setBase) {
  const std::int64_t start = stream.Position();
  if (stream.BytesLeft() < 8) return false;
  const std::string order = stream.ReadBytes(2);
  if (order == "II") {
    ByteOrder = 0;
  } else if (order == "MM") {
    ByteOrder = 1;
  } else {
    return false;
  }
  // ByteOrder has to be set before this read: the bytes 2A 00 of an "II" block are 42 only in
  // little-endian order and would be 0x2A00 in the other.
  const std::uint16_t magic = ReadWord(stream);
  if (magic != 42 && magic != AltMagic) return false;
  const std::uint32_t offset = ReadDWord(stream);
  // The header itself takes 8 bytes, so a smaller offset would read part of it as a directory.
  if (offset < 8) return false;
  // A maker note passes false, as ReadMakerNote has already set its Base. With a block that starts
  // at position 30, an offset of 8 leads to position 38.
  if (setBase) Base = start;
  if (Base + offset >= stream.Size()) return false;
  stream.Seek(Base + offset);
  return true;
}

// Reads the directory at the current position and, through ReadEntry and FollowPointer, those
// nested in it. False means that the directory was refused and nothing was read; true says only
// that it was entered, not that it held usable entries.
bool TExif::ReadIFD(TMetaStream& stream, TTagTable table) {
  const std::int64_t start = stream.Position();
  if (depth_ >= kMaxIfdDepth || visited_.size() >= kMaxIfds || std::ranges::find(visited_, start) != visited_.end())
    return false;
  // Recorded before the entries are read, so that an entry pointing back at this very directory is
  // refused. Positions are never removed on the way out, which means a directory reached by two
  // pointers is read once.
  visited_.push_back(start);
  ++depth_;
  const std::uint16_t count = ReadWord(stream);
  // The reference goes only to a position that this directory stored: a block keeps the first value of a key, so
  // a second GPS directory (of a second EXIF segment) stores none.
  const bool hadLatitude = table == ttGps && Values.Find("gpslatitude");
  // Both flags are taken before the entries are read; afterwards an old value could no longer be
  // told from one stored by this directory.
  const bool hadLongitude = table == ttGps && Values.Find("gpslongitude");
  // A count of 0 or above 254 is taken as no usable directory, and none of its entries is read.
  if (count >= 1 && count <= 254) {
    // An IFD cut short by the end of the data keeps the entries that are there.
    const std::int64_t entries = std::min<std::int64_t>(count, stream.BytesLeft() / 12);
    for (std::int64_t i = 0; i < entries; ++i) {
      const std::int64_t entryStart = stream.Position();
      ReadEntry(stream, table);
      // ReadEntry may leave the stream anywhere, for example behind text stored far away. Seeking
      // from the entry's own start keeps the walk in step and puts the stream behind the table
      // after the last entry.
      stream.Seek(entryStart + 12);
    }
  }
  // Done after the whole directory, so the order of value and reference entries doesn't matter. A
  // latitude of 52 deg 30' 15" with the reference N becomes 52 deg 30' 15" N; without a reference
  // the value stays as it is.
  if (table == ttGps) {
    for (const auto& [valueKey, refKey, had] : {std::tuple{"gpslatitude", "gpslatituderef", hadLatitude},
                                                std::tuple{"gpslongitude", "gpslongituderef", hadLongitude}}) {
      std::string* value = Values.Find(valueKey);
      const std::string* ref = Values.Find(refKey);
      if (value && ref && !had) *value += " " + *ref;
    }
  }
  --depth_;
  return true;
}

// An entry is 12 bytes: tag (2), type (2), count (4) and a 4-byte field that holds either the
// value itself or the offset of its data. The caller restores the position afterwards.
void TExif::ReadEntry(TMetaStream& stream, TTagTable table) {
  const std::uint16_t tag = ReadWord(stream);
  const std::uint16_t type = ReadWord(stream);
  const std::uint32_t count = ReadDWord(stream);
  const std::int64_t fieldPos = stream.Position();
  const std::uint32_t field = ReadDWord(stream);
  if (table == ttMain && IsPointerTag(tag)) {
    FollowPointer(stream, tag, type, count, field);
    return;
  }
  const std::string_view key = GetTagName(tag, table);
  if (key.empty()) return;
  // Small values are read again from the field's bytes instead of being taken from the number in
  // field. In an "MM" block the short 6 is stored as 00 06 00 00, which is 6 as a word but
  // 0x00060000 as a double word.
  stream.Seek(fieldPos);
  TEntryValue value = ReadEntryValue(stream, tag, type, count, field, table);
  if (table == ttMain) {
    if (const auto codes = CodeTexts(tag); !codes.empty()) {
      // The number's text must not survive when the code is unknown: orientation 6 becomes "Rotate
      // 90 CW", while 9 becomes empty. Types that set no Number, such as rationals, end up empty
      // here too.
      value.Text.clear();
      if (value.Number) {
        const auto it = std::ranges::find(codes, *value.Number, &TCodeText::Value);
        if (it != codes.end()) value.Text = it->Text;
      }
    }
  }
  AddValue(key, value.Text);
}

// Expects the stream at the entry's value field. Text is the value to store; Number is set only
// for types whose value can be looked up as a code. Of an array only the first element is read,
// except for text and the GPS triples.
TExif::TEntryValue TExif::ReadEntryValue(TMetaStream& stream, std::uint16_t tag, std::uint16_t type,
                                         std::uint32_t count, std::uint32_t field, TTagTable table) {
  TEntryValue value;
  const std::int64_t target = Base + field;
  // An array whose data does not fit into the value field is read at its offset; data outside the stream gives
  // no value, and the walk goes on with the next entry.
  const auto seekData = [&](std::uint64_t dataSize, std::uint64_t needed) {
    // Up to 4 bytes are stored in the field itself, where the stream already stands. Three shorts
    // take 6 bytes and so lie at the offset, yet only the 2 bytes of the first one are needed,
    // which lets an array cut short still give its first value. The sizes are 64-bit, so a huge
    // count can't wrap around to a small one.
    if (dataSize <= 4) return true;
    if (target < 0 || target >= stream.Size() || static_cast<std::uint64_t>(stream.Size() - target) < needed)
      return false;
    stream.Seek(target);
    return true;
  };
  switch (type) {
    case kByte:
      if (!seekData(count, 1)) break;
      value.Number = stream.ReadU8();
      value.Text = fmt::format("{}", *value.Number);
      break;
    case kShort:
      if (!seekData(std::uint64_t{count} * 2, 2)) break;
      value.Number = ReadWord(stream);
      value.Text = fmt::format("{}", *value.Number);
      break;
    case kLong:
      if (!seekData(std::uint64_t{count} * 4, 4)) break;
      value.Number = ReadDWord(stream);
      value.Text = fmt::format("{}", *value.Number);
      break;
    case kSLong:
      // Number stays unset, because the code tables hold unsigned values and a negative one could
      // match none of them.
      if (!seekData(std::uint64_t{count} * 4, 4)) break;
      value.Text = fmt::format("{}", static_cast<std::int32_t>(ReadDWord(stream)));
      break;
    case kRational:
    case kSRational: {
      // One rational is already 8 bytes, so the data is always at the offset and count has no say
      // in where it lies.
      if (!seekData(8, 8)) break;
      // Latitude (2), longitude (4) and time (7) are three rationals in a row. They need 24 bytes,
      // more than seekData has checked, so a triple cut short gives no value rather than half a
      // coordinate.
      const bool gpsTriple = table == ttGps && count == 3 && (tag == 2 || tag == 4 || tag == 7);
      if (gpsTriple && stream.BytesLeft() < 24) break;
      const std::string first = ReadRational(stream, type == kSRational);
      if (!gpsTriple) {
        value.Text = first;
      } else {
        const std::string second = ReadRational(stream, type == kSRational);
        const std::string third = ReadRational(stream, type == kSRational);
        // The times 14, 5 and 9 are joined as 14:5:9 with no zero padding added here. For
        // coordinates the parts are degrees, minutes and seconds.
        value.Text = tag == 7 ? first + ":" + second + ":" + third : first + " deg " + second + "' " + third + "\"";
      }
      break;
    }
    case kAscii:
    case kUndefined:
    case kUtf8: {
      if (tag == kTagMakerNote && count > 4) {
        value.Number = field;
        break;
      }
      // Only one byte has to be present, as ReadAvailable then takes whatever is there: text cut
      // off by the end of the data keeps its beginning. A count of 0 gives empty text.
      if (!seekData(count, 1)) break;
      const std::string bytes = stream.ReadAvailable(count);
      // Some codes are stored as undefined bytes rather than numbers. A file source of one byte 3
      // gets Number 3 here, which ReadEntry turns into "Digital Camera". For tags without a code
      // table Number is ignored and the text below is used.
      if (type == kUndefined && !bytes.empty() && bytes.size() <= 4) value.Number = static_cast<unsigned char>(bytes[0]);
      if (type == kUtf8) {
        value.Text = bytes;
      } else if (tag == kTagUserComment && table == ttMain) {
        // An 8-byte character-set name comes first.
        const std::string_view charset = std::string_view(bytes).substr(0, 8);
        // The start is limited to the size because substr throws when it begins past the end, as
        // it would for a comment shorter than 8 bytes. UTF-16 comments are decoded in the block's
        // byte order.
        const std::string_view text = std::string_view(bytes).substr(std::min<std::size_t>(8, bytes.size()));
        value.Text = charset.starts_with("UNICODE") ? DecodeUTF16(text, ByteOrder == 1) : AsciiText(text);
      } else if (type == kAscii) {
        value.Text = AsciiText(bytes);
      } else {
        value.Text = DecodeUsAscii(bytes);
      }
      break;
    }
    default:
      break;
  }
  return value;
}

// Reads numerator and denominator and moves the stream on by 8 bytes, so repeated calls read
// consecutive values. The sign matters: the bits 0xFFFFFFFF over 3 are -1/3 when signed but
// 1431655765 when unsigned.
std::string TExif::ReadRational(TMetaStream& stream, bool isSigned) {
  const std::uint32_t numerator = ReadDWord(stream);
  const std::uint32_t denominator = ReadDWord(stream);
  if (isSigned)
    return FloatToStrG(Ratio(static_cast<std::int32_t>(numerator), static_cast<std::int32_t>(denominator)));
  return FloatToStrG(Ratio(numerator, denominator));
}

// Moves to the target, lets the matching reader work there and returns to the saved position. A
// target outside the stream is ignored, so one bad pointer costs only its own branch. The 64-bit
// product for the block size can't overflow with a 32-bit count and at most 8 bytes per value.
void TExif::FollowPointer(TMetaStream& stream, std::uint16_t tag, std::uint16_t type, std::uint32_t count,
                          std::uint32_t offset) {
  const std::int64_t target = Base + offset;
  if (target < 0 || target >= stream.Size()) return;
  const std::int64_t saved = stream.Position();
  stream.Seek(target);
  switch (tag) {
    case kTagExifIfd: ReadIFD(stream, ttMain); break;
    case kTagGpsIfd: ReadIFD(stream, ttGps); break;
    case kTagMakerNote: ReadMakerNote(stream); break;
    case kTagXmp: LoadEmbeddedBlock(stream, MetaClass<TXmp>(), 2, std::uint64_t{count} * TypeSize(type)); break;
    case kTagIptc: LoadEmbeddedBlock(stream, MetaClass<TIptc>(), 5, std::uint64_t{count} * TypeSize(type)); break;
    default: break;
  }
  stream.Seek(saved);
}

// Relies on the make being stored already, which holds when entries are in ascending order: Make
// (0x010F) comes before the pointer to the Exif directory (0x8769) that contains the note. With a
// missing or different make the note is skipped.
void TExif::ReadMakerNote(TMetaStream& stream) {
  if (!AsciiLower(GetValue("make")).starts_with("nikon")) return;
  stream.Skip(10);  // "Nikon", 0, the version and two bytes before the note's own TIFF header
  auto& note = Children.GetOrAdd<TMakerNote>(6);
  note.TagTable = ttMakerNote;
  // Offsets in the note count from its own header, not from the start of the outer block. Base and
  // TagTable have to be set before LoadFromStream, which uses both without setting them.
  note.Base = stream.Position();
  note.LoadFromStream(stream);
}

void TExif::LoadEmbeddedBlock(TMetaStream& stream, TMetaDataClass metaClass, int order, std::uint64_t size) {
  // Only the first block of a kind is read: pointers may name the same bytes many times, and a second reading
  // would append list values (IPTC keywords) again.
  if (Children.FindByClass(metaClass)) return;
  // A size beyond the data is cut to the bytes that are there.
  size = std::min<std::uint64_t>(size, static_cast<std::uint64_t>(stream.BytesLeft()));
  // The view starts at the block and ends with it, so the XMP or IPTC reader sees neither the rest
  // of the EXIF data nor this stream's position.
  TMetaStream block = stream.View(stream.Position(), static_cast<std::int64_t>(size));
  Children.GetOrAdd(metaClass, order).LoadFromStream(block);
}

// Reads a single directory and no following one, unlike TExif. The note has its own header and
// ByteOrder, so it may differ from the surrounding block without disturbing it. The visited list
// is cleared because the same child object is reused for a further note.
void TMakerNote::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  ResetVisited();
  if (ReadHeader(stream, false)) ReadIFD(stream, TagTable);
}

// The whole file is one EXIF block here, so a TExif child does the reading and holds the values.
// AltMagic must be set first, since ReadHeader accepts only 42 or that number.
void TTiffMeta::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  auto& exif = Children.GetOrAdd<TExif>(4);
  exif.AltMagic = GetTiffMagic();
  exif.LoadFromStream(stream);
}

}  // namespace qorv
