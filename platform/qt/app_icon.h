#pragma once
// The program's icon for its windows: the icon painter's pictures, painted at build time.
#include <QIcon>

namespace zembrik::qt {

QIcon make_app_icon();

} // namespace zembrik::qt
