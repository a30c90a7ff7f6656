/*
 * Turns a run of IPTC data sets into named text values. One loop in LoadFromStream reads a data
 * set's header, finds a name for its record and number in constant tables, and decodes the data as
 * a number or as text depending on that pair. The first value is added under its name and later
 * ones are appended to it. The character set flag is carried from one data set to the next, so
 * 1:90 affects the texts after it and not those before.
 */
#include "metadata/Iptc.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include "metadata/MetaStream.h"
#include "metadata/MetaStreamUtils.h"

namespace qorv {

namespace {

constexpr std::uint8_t kTagMarker = 0x1C;

// A table row. The tables are searched from front to back, so their order is free, but a name must
// not be empty: the reader takes an empty name for an unknown data set.
struct TDataSetName {
  std::uint8_t Number;
  std::string_view Name;
};

constexpr TDataSetName kRecord1[] = {{1, "Envelope"},       {2, "Application"}, {3, "NewsPhoto"},
                                     {7, "PreObjectData"},  {8, "ObjectData"},  {9, "PostObjectData"},
                                     {240, "FotoStation"}};

constexpr TDataSetName kRecord2[] = {
    {0, "ApplicationRecordVersion"},
    {3, "ObjectTypeReference"},
    {4, "ObjectAttributeReference"},
    {5, "ObjectName"},
    {7, "EditStatus"},
    {8, "EditorialUpdate"},
    {10, "Urgency"},
    {12, "SubjectReference"},
    {15, "Category"},
    {20, "SupplementalCategories"},
    {22, "FixtureIdentifier"},
    {25, "Keywords"},
    {26, "ContentLocationCode"},
    {27, "ContentLocationName"},
    {30, "ReleaseDate"},
    {35, "ReleaseTime"},
    {37, "ExpirationDate"},
    {38, "ExpirationTime"},
    {40, "SpecialInstructions"},
    {42, "ActionAdvised"},
    {45, "ReferenceService"},
    {47, "ReferenceDate"},
    {50, "ReferenceNumber"},
    {55, "DateCreated"},
    {60, "TimeCreated"},
    {62, "DigitalCreationDate"},
    {63, "DigitalCreationTime"},
    {65, "OriginatingProgram"},
    {70, "ProgramVersion"},
    {75, "ObjectCycle"},
    {80, "By-line"},
    {85, "By-lineTitle"},
    {90, "City"},
    {92, "Sub-location"},
    {95, "Province-State"},
    {100, "Country-PrimaryLocationCode"},
    {101, "Country-PrimaryLocationName"},
    {103, "OriginalTransmissionReference"},
    {105, "Headline"},
    {110, "Credit"},
    {115, "Source"},
    {116, "CopyrightNotice"},
    {118, "Contact"},
    {120, "Caption-Abstract"},
    {121, "LocalCaption"},
    {122, "Writer-Editor"},
    {130, "ImageType"},
    {131, "ImageOrientation"},
    {135, "LanguageIdentifier"},
    {150, "AudioType"},
    {151, "AudioSamplingRate"},
    {152, "AudioSamplingResolution"},
    {153, "AudioDuration"},
    {154, "AudioOutcue"},
    {184, "JobID"},
    {185, "MasterDocumentID"},
    {186, "ShortDocumentID"},
    {187, "UniqueDocumentID"},
    {188, "OwnerID"},
    {221, "Prefs"},
    {225, "ClassifyState"},
    {228, "SimilarityIndex"},
    {230, "DocumentNotes"},
    {231, "DocumentHistory"},
    {232, "ExifCameraInfo"},
};

constexpr TDataSetName kRecord3[] = {
    {0, "NewsPhotoVersion"},       {10, "PictureNumber"},       {20, "ImageWidth"},
    {30, "ImageHeight"},           {40, "PixelWidth"},          {50, "PixelHeight"},
    {55, "SupplementalType"},      {60, "ColorRepresentation"}, {64, "InterchangeColorSpace"},
    {65, "ColorSequence"},         {84, "NumIndexEntries"},     {86, "BitsPerSample"},
    {90, "SampleStructure"},       {100, "ScanningDirection"},  {102, "ImageRotation"},
    {120, "QuantizationMethod"},   {130, "ExcursionTolerance"}, {135, "BitsPerComponent"},
    {140, "MaximumDensityRange"},  {145, "GammaCompensatedValue"},
};

template <std::size_t N>
std::string_view Lookup(const TDataSetName (&table)[N], std::uint8_t number) {
  for (const auto& entry : table)
    if (entry.Number == number) return entry.Name;
  return {};
}

std::string_view DataSetName(std::uint8_t record, std::uint8_t number) {
  switch (record) {
    case 1: return Lookup(kRecord1, number);
    case 2: return Lookup(kRecord2, number);
    case 3: return Lookup(kRecord3, number);
    default: return {};
  }
}

// Data set 0 counts as a 16-bit number whatever the record; the others are in record 3. The bytes
// 0x02 0x80 in 3:20 become "640".
bool Is16BitNumber(std::uint8_t record, std::uint8_t number) {
  if (number == 0) return true;
  constexpr std::uint8_t kRecord3Words[] = {20, 30, 40, 50, 60, 84, 86, 140, 145};
  return record == 3 && std::ranges::find(kRecord3Words, number) != std::end(kRecord3Words);
}

bool Is8BitNumber(std::uint8_t record, std::uint8_t number) {
  constexpr std::uint8_t kRecord3Bytes[] = {55, 64, 65, 90, 100, 102, 120, 130, 135};
  return record == 3 && std::ranges::find(kRecord3Bytes, number) != std::end(kRecord3Bytes);
}

// Inserts Separator after each of the 0-based positions, from the last one back.
std::string InsertSeparators(std::string text, std::initializer_list<std::size_t> positions, char separator) {
  // Working backwards keeps the earlier positions valid: with {4, 6}, "20240131" becomes
  // "202401-31" and then "2024-01-31". Going forwards, the first insertion would shift the second
  // position by one.
  for (auto it = std::rbegin(positions); it != std::rend(positions); ++it) text.insert(*it, 1, separator);
  return text;
}

// The record-2 conversions of dates, times and codes.
std::string ConvertRecord2(std::uint8_t number, std::string text) {
  switch (number) {
    case 30:
    case 37:
    case 55:
    case 62:
      // A text of another length is kept as it is: the fixed positions would not fit it, and
      // insert throws for a position past the end.
      return text.size() == 8 ? InsertSeparators(std::move(text), {4, 6}, '-') : text;
    case 35:
    case 38:
    case 60:
    case 63:
      // Six digits of time, a sign and four digits of zone offset: "143000+0200" becomes
      // "14:30:00+02:00".
      return text.size() == 11 ? InsertSeparators(std::move(text), {2, 4, 9}, ':') : text;
    case 75:
      if (text == "a") return "morning";
      if (text == "p") return "evening";
      if (text == "b") return "both";
      return text;
    case 131:
      if (text == "P") return "Portrait";
      if (text == "L") return "Landscape";
      if (text == "S") return "Square";
      return text;
    default:
      return text;
  }
}

// Data set 1:90 names the character set of the texts; ESC % G is UTF-8.
bool SaysUtf8(std::string_view codedCharacterSet) {
  return codedCharacterSet.find("\x1B%G") != std::string_view::npos;
}

}  // namespace

void TIptc::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  if (StreamAtEnd(stream)) return;
  if (stream.ReadU8() == kTagMarker) {
    stream.Skip(-1);
  } else {
    // One byte is already read, so 11 more pass the 12-byte header.
    stream.Skip(11);
  }
  bool utf8 = false;
  // A data set header takes five bytes, so the reads below stay inside the stream. A data set
  // without data at the very end is not read.
  while (stream.BytesLeft() > 5) {
    const std::uint8_t marker = stream.ReadU8();
    const std::uint8_t record = stream.ReadU8();
    const std::uint8_t number = stream.ReadU8();
    const std::uint16_t length = stream.ReadU16BE();
    // Without the marker the position is not at a data set, and the length just read cannot lead
    // to the next one.
    if (marker != kTagMarker) {
      stream.Seek(stream.Size());
      break;
    }
    // An extended data set (top bit of the length set) cannot be read here; the values before it stay.
    if (length >= 0x8000) break;
    if (record == 1 && number == 90) {
      // The character set steers the decoding and is not stored as a value; a later 1:90 replaces
      // the flag.
      utf8 = SaysUtf8(stream.ReadAvailable(length));
      continue;
    }
    const std::string_view name = DataSetName(record, number);
    if (name.empty()) {
      // The data must still be passed, or the next header would be read from the middle of it.
      stream.Skip(length);
      continue;
    }
    std::string value;
    // A number is read from its own data set only: a short one must not eat the next data set's header.
    if (Is16BitNumber(record, number) && length >= 2) {
      value = fmt::format("{}", stream.ReadU16BE());
      // With length 4, two bytes give the number and the other two are passed over.
      stream.Skip(length - 2);
    } else if ((Is16BitNumber(record, number) || Is8BitNumber(record, number)) && length >= 1) {
      // This branch also takes a 16-bit number whose data set holds a single byte.
      value = fmt::format("{}", stream.ReadU8());
      stream.Skip(length - 1);
    } else if (Is16BitNumber(record, number) || Is8BitNumber(record, number)) {
      // Length 0: there is no number to store and nothing to skip.
      continue;
    } else {
      const std::string bytes = stream.ReadAvailable(length);
      const std::string text = utf8 ? bytes : DecodeUsAscii(bytes);
      // Conversion comes before joining, so that the length tests in ConvertRecord2 see one date
      // or time and not a joined list.
      value = record == 2 ? ConvertRecord2(number, text) : text;
    }
    // An empty value would leave a stray separator in a joined text.
    if (value.empty()) continue;
    // The stored text is extended in place: "sky" followed by "sea" under Keywords becomes "sky,
    // sea".
    if (std::string* stored = Values.Find(name)) {
      *stored += ", ";
      *stored += value;
    } else {
      AddValue(name, value);
    }
  }
}

}  // namespace qorv
