#pragma once
// Where the Qt widgets send what happens to them: the application's event sink, once
// the port has been attached. Until then events are dropped.
#include "port/port.h"

namespace zembrik::qt {

struct EventLink {
    PortEvents* events = nullptr;
};

} // namespace zembrik::qt
