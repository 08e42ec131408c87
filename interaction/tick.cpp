/*
 * Runs one timer tick: the view is moved by fixed steps or by the cursor, then the panel, hit text
 * and overlay are refreshed in that order. Cursor steering turns the offset from the overlay
 * centre into a bearing, which sets the roll or the zoom distance, while tilt and spin come from
 * the offset itself. TickState carries the bearing form and the sweep direction from one tick to
 * the next.
 */
#include "interaction/tick.h"

#include <cmath>

namespace zembrik {

namespace {

void hit_test_and_show(const PageGeometry& geometry, ScreenPoint cursor, TickEffects& effects) {
    effects.show_hit_text(hit_text(hit_test(geometry, cursor.x, cursor.y)));
}

} // namespace

double arc_cosine(double x) {
    // NaN fails both comparisons below, so the clamp alone would let it through.
    if (std::isnan(x)) x = 0.0;
    if (x > 1.0) x = 1.0;
    if (x < -1.0) x = -1.0;
    return std::atan2(std::sqrt(1.0 - x * x), x);
}

CursorOffset cursor_offset(const ViewState& view, ScreenPoint cursor) {
    return {static_cast<int64_t>(cursor.x) - view.centre_x,
            static_cast<int64_t>(view.centre_y) - cursor.y};
}

int32_t classify_cursor_axis(CursorOffset o, int32_t previous) {
    const int64_t dx = o.dx, dy = o.dy;
    // On an axis line both forms of the bearing agree, so keeping the previous one causes no jump.
    if (dx == 0 || dy == 0) return previous;
    if (dx > 0) {
        const int64_t vertical = dy > 0 ? dy : -dy;
        return vertical > dx ? CURSOR_AXIS_VERTICAL : CURSOR_AXIS_HORIZONTAL;
    }
    const int64_t vertical = dy > 0 ? dy : -dy;
    return -dx > vertical ? CURSOR_AXIS_HORIZONTAL : CURSOR_AXIS_VERTICAL;
}

double cursor_bearing(CursorOffset o, int32_t axis) {
    const double dx = static_cast<double>(o.dx), dy = static_cast<double>(o.dy);
    if (axis == CURSOR_AXIS_VERTICAL) return std::atan2(dx, dy);
    double theta = HALF_PI_APPROX - std::atan2(dy, dx);
    // Down and to the left, theta comes out between pi and 3/2 pi; taking off a full turn brings
    // it to -pi to -pi/2, where the vertical form has it.
    if (o.dx < 0 && o.dy < 0) theta -= TWO_PI_APPROX;
    return theta;
}

int32_t zoom_distance(double bearing) {
    // The bearing lies within about -pi..pi, so the product fits an int32 easily.
    const int32_t d =
        static_cast<int32_t>(round_half_even(ZOOM_GAIN * (HALF_PI_APPROX - bearing))) + ZOOM_BASE;
    // Straight up (0) gives 628 + 650 = 1278 and left (-pi/2) gives 1257 + 650 = 1907. Bearings
    // past pi/2 fall below the base and are held at 650; a negative distance would count as huge
    // and end there too.
    const uint32_t u = static_cast<uint32_t>(d);
    if (u < static_cast<uint32_t>(ZOOM_BASE) || u > ZOOM_LIMIT_HIGH) return ZOOM_BASE;
    return d;
}

void automatic_view_step(ViewState& view, TickState& tick) {
    set_tilt_angle(view, view.tilt_angle + AUTO_TILT_STEP);
    set_spin_angle(view, view.spin_angle + AUTO_SPIN_STEP);
    set_roll_angle(view, view.roll_angle + AUTO_ROLL_STEP);

    // Climbs to 31000; the next step, 32000, is above the limit and starts again at 0.
    view.turn_angle += AUTO_TURN_STEP;
    if (static_cast<uint32_t>(view.turn_angle) > static_cast<uint32_t>(MAX_TURN_ANGLE))
        view.turn_angle = 0;

    // Sweeps between 1100 and 2000, 90 ticks each way. A distance that zooming left outside is
    // pulled to a limit: 2535 while rising becomes 2000 in one tick, 650 while falling becomes
    // 1100.
    if (tick.distance_rising == 1) {
        view.view_distance += AUTO_DISTANCE_STEP;
        if (static_cast<uint32_t>(view.view_distance) >= AUTO_DISTANCE_HIGH) {
            view.view_distance = static_cast<int32_t>(AUTO_DISTANCE_HIGH);
            tick.distance_rising = 0;
        }
    } else {
        view.view_distance -= AUTO_DISTANCE_STEP;
        if (static_cast<uint32_t>(view.view_distance) <= AUTO_DISTANCE_LOW) {
            view.view_distance = static_cast<int32_t>(AUTO_DISTANCE_LOW);
            tick.distance_rising = 1;
        }
    }
}

void cursor_view_step(ViewState& view, const GrabState& grab, TickState& tick, ScreenPoint cursor) {
    const CursorOffset offset = cursor_offset(view, cursor);
    tick.cursor_axis = classify_cursor_axis(offset, tick.cursor_axis);
    const double theta = cursor_bearing(offset, tick.cursor_axis);

    if (grab.grab_active == 1 && grab.grab_kind == GRAB_KIND_ROTATE) {
        if (grab.rotate_style == ROTATE_STYLE_TILT_SPIN) {
            // A centred cursor gives 4 * pi/2, one full turn; from the top edge to the bottom the
            // tilt runs from 0 to 4 pi.
            set_tilt_angle(view, ROTATION_GAIN * arc_cosine(static_cast<double>(offset.dy) /
                                                            static_cast<double>(view.centre_y)));
            set_spin_angle(view, ROTATION_GAIN * arc_cosine(static_cast<double>(offset.dx) /
                                                            static_cast<double>(view.centre_x)));
        } else {
            set_roll_angle(view, theta - HALF_PI_APPROX);
        }
        // Angles only: the pairs keep the unreduced angle's values until the next update.
        reduce_angle(view.tilt_angle, view.tilt_angle);
        reduce_angle(view.roll_angle, view.roll_angle);
        reduce_angle(view.spin_angle, view.spin_angle);
    } else if (grab.grab_kind == GRAB_KIND_ZOOM) {
        // Whether or not grab mode is on: zoom outlives leaving grab mode.
        view.view_distance = zoom_distance(theta);
    }
}

void on_tick(ViewState& view, const GrabState& grab, TickState& tick, const PageGeometry& geometry,
             TickKind kind, uint32_t time_ms, TickEffects& effects) {
    effects.start_video_clock(time_ms);

    ScreenPoint cursor;
    if (kind == TickKind::automatic) {
        automatic_view_step(view, tick);
        effects.advance_video();
        // The automatic steps never look at the cursor, but the hit field still gets
        // the truth about where the cursor is over the sheet, so it is read here for
        // the hit test alone.
        cursor = effects.cursor_position();
    } else {
        effects.advance_video();
        cursor = effects.cursor_position();
        cursor_view_step(view, grab, tick, cursor);
    }

    effects.repaint_panel();
    // Uses the same cursor reading that steered the view, and the page corners as projected before
    // the overlay repaint below.
    hit_test_and_show(geometry, cursor, effects);
    effects.repaint_overlay();
}

} // namespace zembrik
