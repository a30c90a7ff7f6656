#pragma once
// Vorbis comments, as Ogg streams and FLAC files carry them: a vendor string, a count and that many "NAME=value"
// items, lengths and count little-endian. Each format names its keys in its own way.

#include "metadata/MetaData.h"

namespace qorv {

enum class TVorbisKeyStyle {
  // "ARTIST" gives "Artist", "REPLAYGAIN_TRACK_GAIN" "Replaygain_track_gain"; names starting with "COVERART" (an
  // embedded picture and its type) are not stored.
  Ogg,
  // "ALBUM_ARTIST" gives "AlbumArtist", "REPLAYGAIN_TRACK_GAIN" "ReplaygainTrackGain".
  Flac,
};

// Reads the comments from the stream's position and adds them to Target (first value per key wins, empty values
// dropped). A length or count that runs past the end of the stream raises EReadError; comments stored before stay.
void ReadVorbisComments(TMetaData& target, TMetaStream& stream, TVorbisKeyStyle style);

}  // namespace qorv
