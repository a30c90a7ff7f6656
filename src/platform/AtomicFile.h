#pragma once
// Whole-file writes that a crash never leaves half done, and a bounded whole-file read. Failures raise
// qorv::Exception with a message that names the file and the system's reason.

#include <cstddef>
#include <string>
#include <string_view>

namespace qorv {

// Writes Bytes to a temporary file in Path's folder, flushes it to disk and renames it over Path, then flushes the
// folder. A replaced file keeps its permission bits; a new one gets 0644 minus the umask. On failure the temporary
// file is removed and Path is left as it was.
void WriteFileAtomic(const std::string& path, std::string_view bytes);

// The whole content of the regular file Path; a file larger than MaxBytes is refused rather than read.
std::string ReadWholeFile(const std::string& path, std::size_t maxBytes);

}  // namespace qorv
