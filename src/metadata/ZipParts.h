#pragma once
// The named parts of a ZIP container (office documents), read through a reader's bounded stream. Only the parts
// asked for are inflated, each into memory and at most kMaxZipPartSize bytes of it, so that a small archive cannot
// inflate into gigabytes.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/Errors.h"

namespace qorv {

class TMetaStream;

// Not a ZIP archive, a damaged one, or a part that cannot be inflated.
class EZipError : public Exception {
 public:
  using Exception::Exception;
};

inline constexpr std::int64_t kMaxZipPartSize = 16 * 1024 * 1024;
// Opened at the first archive; without it every archive raises EZipError, which says why.
inline constexpr char kZipLibrary[] = "libzip.so.4";

// Calls Handle with the name and the inflated bytes of each entry named in Names, in that order (a name that the
// archive lacks is passed over, and so is an entry that inflates to more than kMaxZipPartSize). Raises EZipError.
void ReadZipParts(const TMetaStream& stream, std::initializer_list<std::string_view> names,
                  const std::function<void(std::string_view name, const std::string& bytes)>& handle);

namespace metadata::testing {
// The next archive opens Soname in place of kZipLibrary.
void UseZipLibrary(const std::string& soname);
}  // namespace metadata::testing

}  // namespace qorv
