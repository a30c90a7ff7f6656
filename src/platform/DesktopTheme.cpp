#include "platform/DesktopTheme.h"

namespace qorv {

TDesktopThemeProbe SystemDesktopThemeProbe() { return {}; }

std::optional<bool> DesktopPrefersDark(const TDesktopThemeProbe&) { return std::nullopt; }

std::optional<bool> DesktopPrefersDark() { return DesktopPrefersDark(SystemDesktopThemeProbe()); }

}  // namespace qorv
