#pragma once
// The program's icon for its windows, painted at start-up by the icon's own painter.
#include <QIcon>

namespace zembrik::qt {

QIcon make_app_icon();

} // namespace zembrik::qt
