#pragma once
// The sizes the icon is made at, for each place that shows it.
#include <array>
#include <cstdint>

namespace zembrik::icon {

// The desktop's hicolor theme, one PNG each.
constexpr std::array<int32_t, 8> THEME_SIZES{16, 22, 24, 32, 48, 64, 128, 256};
// The Windows .ico: title bar, task bar, Alt+Tab and Explorer views (256: large icons and
// tiles).
constexpr std::array<int32_t, 6> ICO_SIZES{16, 24, 32, 48, 64, 256};
// The Qt window icon.
constexpr std::array<int32_t, 4> WINDOW_SIZES{16, 32, 48, 64};

} // namespace zembrik::icon
