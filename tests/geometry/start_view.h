#pragma once
// The view as start-up leaves it on a 1024 x 768 overlay: the record's start values with
// the centre in the middle of the overlay.
#include "geometry/view_state.h"

namespace zembrik::test {

inline ViewState start_view() {
    ViewState v;
    v.centre_x = 512;
    v.centre_y = 384;
    return v;
}

} // namespace zembrik::test
