#pragma once
// The Windows program's resources by id and name: one source for the resource script
// generator, the port that loads them and the tests that read them back.
#include <cstdint>

namespace zembrik::win32 {

constexpr int32_t ICON_RESOURCE_ID = 500; // the class icon, large and small, and the About box's
constexpr int32_t MENU_RESOURCE_ID = 600; // the panel's menu (extended template)
constexpr int32_t ABOUT_DIALOG_ID = 4000; // the About box's template, and its initial value
constexpr const char* PUBLICATION_RESOURCE = "PubContent"; // RCDATA
constexpr int32_t NO_CONTROL_ID = 65535;                   // the About box's static controls (-1)

} // namespace zembrik::win32
