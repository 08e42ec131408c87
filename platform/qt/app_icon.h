#pragma once
// The program's icon, painted at start-up: a sheet of paper in perspective with a
// globe on it and its right half curling up.
#include <QIcon>

namespace zembrik::qt {

QIcon make_app_icon();

} // namespace zembrik::qt
