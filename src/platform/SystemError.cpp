/*
 * Describes errno values through glibc's table; a number it does not know, say 9999, becomes
 * "error 9999".
 */
#include "platform/SystemError.h"

#include <fmt/format.h>

#include <cstring>

namespace qorv {

std::string SystemErrorText(int error) {
  const char* text = strerrordesc_np(error);
  return text ? text : fmt::format("error {}", error);
}

}  // namespace qorv
