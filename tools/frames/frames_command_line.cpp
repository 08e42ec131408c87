/*
 * Turns the arguments of zembrik-frames into one record for a one-frame run and one for a session.
 * Options are declared first, each bound to a record field or to a local; validators test the text
 * during the parse, and the locals are converted only after it succeeds. Which options were
 * present matters as much as their values: absent view options leave their optional fields empty,
 * and a single session option makes the session active.
 */
#include "tools/frames/frames_command_line.h"

#include "shell/clip_lookup.h"
#include "shell/launch_command_line.h"
#include "tools/frames/option_numbers.h"

#include <array>
#include <cstdint>

namespace zembrik {
namespace {

// Group names are the headings under which the help text lists the options.
constexpr const char* VIEW_GROUP = "One-frame options";
constexpr const char* SESSION_GROUP = "Session options";

struct GrabName {
    const char* name;
    GrabChoice grab;
};
// Both the validator and the final conversion search this table, so a name the check accepts is
// found again when the value is stored.
constexpr std::array<GrabName, 3> GRAB_NAMES{{{"rotate-roll", GrabChoice::rotate_roll},
                                              {"rotate-tilt-spin", GrabChoice::rotate_tilt_spin},
                                              {"zoom", GrabChoice::zoom}}};

CLI::Validator picture_value() {
    // A CLI11 validator returns an empty string to accept the value and otherwise the error
    // message. The parsed record is dropped here, as the text is parsed again once the whole
    // command line has passed.
    return CLI::Validator(
        [](const std::string& s) {
            PictureChoice unused;
            return parse_picture(s, unused) ? std::string() : "not a PNG file or #RRGGBB: " + s;
        },
        "", "picture");
}

// "A<sep>B" with both in lo..hi.
CLI::Validator pair_value(char sep, int32_t lo, int32_t hi) {
    // The separator and limits are captured by value because the validator runs during the parse,
    // long after this function has returned.
    return CLI::Validator(
        [sep, lo, hi](const std::string& s) {
            int32_t a = 0, b = 0;
            return parse_pair(s, sep, lo, hi, a, b)
                       ? std::string()
                       : s + " is not two whole numbers in " + std::to_string(lo) + ".." +
                             std::to_string(hi) + " joined by '" + sep + "'";
        },
        "", "pair");
}

CLI::Validator grab_value() {
    return CLI::Validator(
        [](const std::string& s) {
            for (const GrabName& g : GRAB_NAMES)
                if (s == g.name) return std::string();
            return "not a grab mode: " + s;
        },
        "", "grab");
}

} // namespace

CommandLineResult parse_frames_command_line(std::span<const std::string_view> args,
                                            FramesCommandLine& out) {
    // Clears whatever an earlier call left, so options that are absent now fall back to the
    // defaults of the records.
    out = FramesCommandLine{};
    FrameOptions& f = out.frame;
    SessionOptions& s = out.session;
    // Values that need a second look, or whose presence counts, before they land in out.
    std::string desktop, video, screen, grab, cursor;
    // These starting values never reach the records by themselves; each is copied only when its
    // option was given.
    int32_t distance = 0, turn = 0, side = 1;
    double spin = 0, roll = 0, tilt = 0;

    CLI::App app;
    set_up_command_line(app, "zembrik-frames",
                        "Renders frames of the sheet over a desktop picture without a window and "
                        "writes the last one as PNG (rows top-down). Given any session option, it "
                        "runs the viewer itself on a headless screen instead.");
    app.add_option("OUT.png", f.out_path, "the PNG file the last frame is written to")
        ->type_name("")
        ->required()
        ->check(non_empty_text());
    app.add_option("--publication", f.launch.publication_path,
                   "mark-up to load (default: the embedded publication)")
        ->type_name("FILE")
        ->check(non_empty_text());
    app.add_option("--desktop", desktop, "the desktop under the sheet (default #303030)")
        ->type_name("FILE.png|#RRGGBB")
        ->check(picture_value());
    add_page_option(app, f.launch.page);

    CLI::Option* video_opt =
        app.add_option("--video", video,
                       "what video_surface holds (default black, as without a clip)")
            ->type_name("FILE.png|#RRGGBB")
            ->check(picture_value())
            ->group(VIEW_GROUP);
    CLI::Option* distance_opt =
        app.add_option("--distance", distance, "view distance")->type_name("N")->group(VIEW_GROUP);
    CLI::Option* turn_opt =
        app.add_option("--turn", turn,
                       "page turn in 1/10000 radian, 0.." + std::to_string(MAX_TURN_ANGLE))
            ->type_name("N")
            ->check(whole_number_in(0, MAX_TURN_ANGLE))
            ->group(VIEW_GROUP);
    CLI::Option* side_opt = app.add_option("--side", side, "the half that turns: 1 left, 2 right")
                                ->type_name("1|2")
                                ->check(whole_number_in(1, 2))
                                ->group(VIEW_GROUP);
    CLI::Option* spin_opt =
        app.add_option("--spin", spin, "spin angle in radians (also sets its cosine and sine)")
            ->type_name("A")
            ->check(finite_number())
            ->group(VIEW_GROUP);
    CLI::Option* roll_opt = app.add_option("--roll", roll, "roll angle in radians, as --spin")
                                ->type_name("A")
                                ->check(finite_number())
                                ->group(VIEW_GROUP);
    CLI::Option* tilt_opt = app.add_option("--tilt", tilt, "tilt angle in radians, as --spin")
                                ->type_name("A")
                                ->check(finite_number())
                                ->group(VIEW_GROUP);
    app.add_option("--page-surface", f.page_surface_path,
                   "also write page_surface after the last frame")
        ->type_name("FILE.png")
        ->check(non_empty_text())
        ->group(VIEW_GROUP);
    app.add_option("--frames", f.frames,
                   "N frames in a row with the same view, 1.." + std::to_string(MAX_FRAMES) +
                       "; the first composes the page")
        ->type_name("N")
        ->check(whole_number_in(1, MAX_FRAMES))
        ->group(VIEW_GROUP);

    // Options listed here get the session heading and also switch the session on, through the two
    // loops over this array. A new session option belongs in it, or giving that option alone would
    // leave the session inactive.
    CLI::Option* session_opts[] = {
        app.add_option("--screen", screen,
                       "the screen (default 1024x768; the overlay stays "
                       "1024 x 768)")
            ->type_name("WxH")
            ->check(pair_value('x', 1, MAX_SCREEN_SIDE)),
        app.add_option("--ticks", s.ticks,
                       "ticks after start-up, 0.." + std::to_string(MAX_SESSION_TICKS) +
                           " (default 1)")
            ->type_name("N")
            ->check(whole_number_in(0, MAX_SESSION_TICKS)),
        app.add_flag("--auto", s.automatic, "click \"Auto\" first, so the ticks are automatic"),
        app.add_option("--grab", grab,
                       "enter grab mode as a release over the left or right panel zone would "
                       "(zoom: then a right click)")
            ->type_name("rotate-roll|rotate-tilt-spin|zoom")
            ->check(grab_value()),
        // Any position the platform could report, off the screen included.
        app.add_option("--cursor", cursor,
                       "the cursor after grab mode is entered, held for "
                       "the ticks")
            ->type_name("X,Y")
            ->check(pair_value(',', -MAX_SCREEN_SIDE, 2 * MAX_SCREEN_SIDE)),
        app.add_option("--out-dir", s.out_dir, "every tick's frame as DIR/frame-NNNN.png")
            ->type_name("DIR")
            ->check(non_empty_text()),
        app.add_option("--movie", s.movie, "every tick's frame encoded as a movie")
            ->type_name("FILE.gif|FILE.mp4")
            ->check(non_empty_text()),
    };
    for (CLI::Option* o : session_opts)
        o->group(SESSION_GROUP);
    add_clip_option(app, f.launch.clip_path);
    // The clip option is added by a shared helper, so it is fetched by name afterwards; get_option
    // throws when the name has not been added yet. Being outside the array, it needs its own group
    // call and its own part in s.active.
    CLI::Option* clip_opt = app.get_option("--clip");
    clip_opt->group(SESSION_GROUP);

    app.footer("A session runs the viewer itself on a headless port, with the same start-up, "
               "ticks, panel events and video clock as on the desktop, and writes the last "
               "tick's frame to OUT.png, reloading the page file as it changes; the one-frame "
               "options do not combine with it. " +
               clip_lookup_help());

    // Parsing writes straight into the bound fields and locals, so every option has to be declared
    // before this point.
    CommandLineResult result = parse_command_line(app, args);
    // On this return the locals have not been converted and s.active has not been worked out, so
    // out is complete only when the action is run.
    if (result.action != CommandLineAction::run) return result;

    // The values checked above, into the records.
    if (!desktop.empty()) parse_picture(desktop, f.desktop);
    // emplace creates the record that parse_picture then fills. Its result can be ignored because
    // the validator has already accepted the same text.
    if (video_opt->count() > 0) parse_picture(video, f.video.emplace());
    // Presence decides, not the value, since 0 is a valid choice: "--distance 0" stores 0, while
    // leaving the option out keeps the view's own start value.
    if (distance_opt->count() > 0) f.distance = distance;
    if (turn_opt->count() > 0) f.turn = turn;
    if (side_opt->count() > 0) f.side = side == 2 ? TurnSide::right : TurnSide::left;
    if (spin_opt->count() > 0) f.spin = spin;
    if (roll_opt->count() > 0) f.roll = roll;
    if (tilt_opt->count() > 0) f.tilt = tilt;
    // "1024x768" gives width 1024 and height 768; without the option the record keeps its default
    // screen.
    if (!screen.empty())
        parse_pair(screen, 'x', 1, MAX_SCREEN_SIDE, s.screen.width, s.screen.height);
    // Without --grab the text is empty and matches no name, so s.grab keeps its default.
    for (const GrabName& g : GRAB_NAMES)
        if (grab == g.name) s.grab = g.grab;
    if (!cursor.empty()) {
        ScreenPoint p;
        parse_pair(cursor, ',', -MAX_SCREEN_SIDE, 2 * MAX_SCREEN_SIDE, p.x, p.y);
        s.cursor = p;
    }
    f.launch.clip_named = clip_opt->count() > 0;
    s.active = f.launch.clip_named;
    // Counts are tested rather than values, so "--ticks 1" starts a session even though 1 is also
    // the default.
    for (const CLI::Option* o : session_opts)
        s.active = s.active || o->count() > 0;
    return result;
}

} // namespace zembrik
