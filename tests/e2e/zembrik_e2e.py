#!/usr/bin/env python3
"""End-to-end tests of the zembrik viewer on a virtual X display.

Each case starts its own Xvfb (its own display number), the openbox window manager
(so the panel gets a real frame and "always on top" means something), a known solid
root colour, and zembrik in a fresh folder that holds (or lacks) globe.avi. It drives
the program with xdotool, takes screenshots of the root window with ImageMagick and
checks pixels. The screenshots stay in the output folder for a person to look at.

With --wine PREFIX the program is the Windows zembrik.exe, run by Wine in that prefix
(made on first use). Wine is told to draw the windows' frames itself, as Windows does,
so the panel's outer rectangle is the Win32 window's own.

Only the Python standard library is used; the X tools come from Debian packages.
"""

import argparse
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

DESKTOP = (0x20, 0x50, 0x80)  # the root colour every case starts with
PAPER = (0xF3, 0xF3, 0xF3)
OUTLINE = (0x44, 0x44, 0x44)
BLACK = (0, 0, 0)

# The start view puts the 600 x 450 sheet here on the 1024 x 768 overlay, and the
# video inset inside it.
SHEET_LEFT, SHEET_TOP, SHEET_RIGHT, SHEET_BOTTOM = 219, 164, 805, 604
INSET = (258, 189, 512, 384)
PANEL_OUTER_SIZE = (147, 142)
GRAB_CURSOR_1024 = (512, 336)

# Generous waits for a loaded, shared machine; a hang fails, slowness does not.
WAIT = 20.0
WINE_PREFIX_WAIT = 180.0  # a new prefix takes Wine some 15 s, much more on a busy machine

# Wine's default non-client metrics, for a window whose frame Wine draws: the fixed
# (dialog) frame on each side, and the caption above the menu bar or the client area.
WINE_FIXED_FRAME = 3
WINE_CAPTION = 19
WINE_FONTS = "/usr/share/wine/fonts"  # Debian's fonts-wine


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def _die_with_parent():
    # A killed test run must not leave an X server behind.
    try:
        ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG
    except OSError:
        pass


class Shot:
    """A screenshot as packed RGB bytes."""

    def __init__(self, path, width, height, data):
        self.path, self.width, self.height, self.data = path, width, height, data

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def desktop_mask(self, box):
        """Per row of box (x0, y0, x1, y1, exclusive), which pixels show the desktop."""
        x0, y0, x1, y1 = box
        desk = bytes(DESKTOP)
        rows = []
        for y in range(y0, y1):
            start = (y * self.width + x0) * 3
            row = self.data[start:start + (x1 - x0) * 3]
            rows.append(bytes(1 if row[i:i + 3] == desk else 0 for i in range(0, len(row), 3)))
        return rows

    def count_not_desktop(self, box):
        return sum(len(r) - sum(r) for r in self.desktop_mask(box))


def hexcol(c):
    return "0x%02X%02X%02X" % c


def display_in_use(number):
    """True when a live X server holds the display (a stale lock file is Xvfb's to clear)."""
    try:
        with open("/tmp/.X%d-lock" % number) as lock:
            pid = int(lock.read().strip())
    except (OSError, ValueError):
        return False
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        pass
    return True


class Session:
    def __init__(self, args, width, height, with_clip=True, prepare=None, launch=True):
        self.args, self.width, self.height = args, width, height
        self.display = ":%d" % args.display
        self.out = args.out
        os.makedirs(self.out, exist_ok=True)
        self.work = tempfile.mkdtemp(prefix="zembrik-e2e-")
        self.env = dict(os.environ, DISPLAY=self.display, XDG_RUNTIME_DIR=self.work)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env["QT_QPA_PLATFORM"] = "xcb"
        self.wine = args.wine is not None
        if self.wine:
            self.env.update(WINEPREFIX=args.wine, WINEARCH="win32", WINEDEBUG="-all",
                            # no Mono or Gecko installer dialogs in a new prefix
                            WINEDLLOVERRIDES="mscoree,mshtml=")
        self.procs = []
        self.viewer = None
        self.viewer_log = None
        self.wm_log = None
        self.shots = 0
        self.with_clip = with_clip
        # prepare(session) -> (program, arguments, current folder), or None for the
        # program as built, no arguments, the work folder
        self.prepare = prepare
        self.launch = launch  # False: the case starts the program itself

    # ---- processes ---------------------------------------------------------------

    def spawn(self, argv, **kw):
        p = subprocess.Popen(argv, env=kw.pop("env", self.env), stdout=subprocess.DEVNULL,
                             stderr=kw.pop("stderr", subprocess.DEVNULL),
                             preexec_fn=_die_with_parent, **kw)
        self.procs.append(p)
        return p

    def run(self, *argv, check_rc=True, timeout=WAIT):
        r = subprocess.run(list(argv), env=self.env, capture_output=True, text=True,
                           timeout=timeout)
        if check_rc and r.returncode != 0:
            raise Failure("%s failed: %s" % (" ".join(argv), r.stderr.strip()))
        return r.stdout

    def wait_until(self, what, probe, timeout=WAIT):
        end = time.monotonic() + timeout
        while True:
            value = probe()
            if value:
                return value
            if time.monotonic() > end:
                raise Failure("timed out waiting for " + what)
            time.sleep(0.1)

    def __enter__(self):
        try:
            return self.start()
        except BaseException:
            self.__exit__(None, None, None)
            raise

    def start(self):
        check(not display_in_use(self.args.display), "display %s is taken" % self.display)
        xvfb = self.spawn(["Xvfb", self.display, "-screen", "0",
                           "%dx%dx24" % (self.width, self.height), "-nolisten", "tcp",
                           "-noreset"])  # no reset when a probing client disconnects

        def server_up():
            check(xvfb.poll() is None, "Xvfb on %s did not start" % self.display)
            return self.run("xdpyinfo", check_rc=False) != ""
        self.wait_until("the X server", server_up)
        rc = "/etc/xdg/openbox/rc.xml"
        self.wm_log = open(os.path.join(self.out, "openbox.log"), "w")
        # Its own cache and config folders: parallel cases must not share openbox's files.
        wm_env = dict(self.env, XDG_CACHE_HOME=os.path.join(self.work, "cache"),
                      XDG_CONFIG_HOME=os.path.join(self.work, "config"))
        wm = self.spawn(["openbox"] + (["--config-file", rc] if os.path.exists(rc) else []),
                        stderr=self.wm_log, env=wm_env)

        def wm_up():
            check(wm.poll() is None, "openbox ended (%s), see openbox.log" % wm.returncode)
            return "window id" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK",
                                           check_rc=False)
        self.wait_until("the window manager", wm_up)
        # After the window manager: openbox clears the root when it starts.
        self.run("xsetroot", "-solid", "#%02x%02x%02x" % DESKTOP)
        if self.with_clip:
            shutil.copy(self.args.clip, os.path.join(self.work, "globe.avi"))
        launcher = []
        if self.wine:
            self.prepare_wine()
            launcher = ["wine"]
        self.launcher = launcher
        if not self.launch:
            return self
        program, arguments, cwd = self.args.zembrik, [], self.work
        if self.prepare is not None:
            program, arguments, cwd = self.prepare(self)
        self.viewer_log = open(os.path.join(self.out, "zembrik.log"), "w")
        self.viewer = self.spawn(launcher + [program] + arguments, cwd=cwd,
                                 stderr=self.viewer_log)
        self.panel = self.wait_until("the control panel", self.find_panel)
        # The first frames: the start view's sheet corner is drawn.
        self.first = self.shot_until("start", lambda sh: sh.pixel(SHEET_LEFT, SHEET_TOP) == OUTLINE,
                                     "no frame of the sheet appears")
        return self

    def prepare_wine(self):
        """The prefix, made on first use, with Wine drawing the window frames itself."""
        if not os.path.exists(os.path.join(self.args.wine, "system.reg")):
            os.makedirs(self.args.wine, exist_ok=True)
            self.run("wineboot", "-i", timeout=WINE_PREFIX_WAIT)
        # Wine's own fonts (Marlett draws the caption's close box), which Debian's Wine
        # does not find in its data folder: beside the prefix's other fonts.
        fonts = os.path.join(self.args.wine, "drive_c", "windows", "Fonts")
        if os.path.isdir(WINE_FONTS) and os.path.isdir(fonts):
            for name in os.listdir(WINE_FONTS):
                if name.endswith(".ttf") and not os.path.exists(os.path.join(fonts, name)):
                    shutil.copy(os.path.join(WINE_FONTS, name), fonts)
        # Unmanaged windows: Wine stacks them in the Win32 order itself. A window manager
        # would lift the focused screen-sized overlay above the topmost panel, which
        # Windows does not do.
        for value in ("Decorated", "Managed"):
            self.run("wine", "reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", value,
                     "/d", "N", "/f", timeout=WINE_PREFIX_WAIT)

    def __exit__(self, *exc):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        if self.wine:
            # Whatever the case left of Wine in its prefix (the server, explorer).
            subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True,
                           timeout=WAIT)
        for log in (self.viewer_log, self.wm_log):
            if log is not None:
                log.close()
        shutil.rmtree(self.work, ignore_errors=True)
        return False

    # ---- windows -----------------------------------------------------------------

    def find_window(self, title):
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                           env=self.env, capture_output=True, text=True, timeout=WAIT)
        ids = r.stdout.split()
        return ids[0] if ids else None

    def find_panel(self):
        check(self.viewer.poll() is None, "zembrik exited early (%s)" % self.viewer.returncode)
        return self.find_window("3D Publication")

    def client_rect(self, window):
        """The window's own (client) rectangle on the screen: x, y, width, height."""
        values = {}
        for line in self.run("xwininfo", "-id", window).splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def outer_rect(self, window):
        """The rectangle with the window manager's frame: x, y, width, height. Under
        Wine the X window is the whole Win32 window, which no window manager frames."""
        x, y, w, h = self.client_rect(window)
        if self.wine:
            return x, y, w, h
        text = self.run("xprop", "-id", window, "_NET_FRAME_EXTENTS")
        check("=" in text, "no frame extents on the panel: " + text.strip())
        left, right, top, bottom = (int(v) for v in text.split("=")[1].split(","))
        return x - left, y - top, w + left + right, h + top + bottom

    def allowed_actions(self, window):
        """What the window manager lets the user do with the window (its title bar's
        boxes among them)."""
        text = self.run("xprop", "-id", window, "_NET_WM_ALLOWED_ACTIONS")
        check("=" in text, "no allowed actions on the window: " + text.strip())
        return {a.strip() for a in text.split("=")[1].split(",")}

    def wine_caption_boxes(self, window):
        """Under Wine, which draws the caption itself: how far the caption's boxes reach
        in from the window's right edge (about one box's width for a close box alone),
        or None when the caption has no box. A box's face has the colour of the client
        area, which the caption does not otherwise show."""
        x, y, w, h = self.client_rect(window)
        shot = self.shot("caption")
        face = shot.pixel(x + WINE_FIXED_FRAME + 1, y + h - WINE_FIXED_FRAME - 2)
        row = y + WINE_FIXED_FRAME + WINE_CAPTION // 2
        right = x + w - WINE_FIXED_FRAME
        faces = [cx for cx in range(right - 4 * WINE_CAPTION, right) if shot.pixel(cx, row) == face]
        return (x + w - min(faces)) if faces else None

    def expect_close_box(self, window, what):
        if self.wine:
            check(self.wine_caption_boxes(window) is not None, "%s has no close box" % what)
            return
        check("_NET_WM_ACTION_CLOSE" in self.allowed_actions(window), "%s cannot be closed" % what)

    def expect_no_minimise_or_maximise(self, window, what):
        if self.wine:
            reach = self.wine_caption_boxes(window)
            check(reach is None or reach <= WINE_CAPTION + 2 * WINE_FIXED_FRAME,
                  "%s's caption holds more than a close box (%s pixels of boxes)" % (what, reach))
            return
        actions = self.allowed_actions(window)
        for action in ("_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                       "_NET_WM_ACTION_MAXIMIZE_VERT"):
            check(action not in actions, "%s offers %s" % (what, action))

    # ---- input and output --------------------------------------------------------

    def mouse(self, x, y):
        self.run("xdotool", "mousemove", str(x), str(y))
        time.sleep(0.15)

    def click(self, button=1):
        self.run("xdotool", "click", str(button))
        time.sleep(0.3)

    def key(self, *keys):
        self.run("xdotool", "key", *keys)
        time.sleep(0.3)

    def cursor(self):
        values = {}
        for line in self.run("xdotool", "getmouselocation", "--shell").split():
            key, _, value = line.partition("=")
            values[key] = value
        return int(values["X"]), int(values["Y"])

    def shot(self, name, again=False):
        if not again:
            self.shots += 1
        path = os.path.join(self.out, "%02d-%s.png" % (self.shots, name))
        self.run("import", "-window", "root", path)
        data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                              timeout=WAIT, check=True).stdout
        check(len(data) == self.width * self.height * 3, "unexpected screenshot size")
        return Shot(path, self.width, self.height, data)

    def shot_until(self, name, ready, what):
        """Screenshots until ready(shot) holds, so that a loaded machine is only slower;
        fails with `what` when it never does."""
        end = time.monotonic() + WAIT
        shot = self.shot(name)
        while not ready(shot):
            if time.monotonic() > end:
                raise Failure("%s [%s]" % (what, shot.path))
            time.sleep(0.2)
            shot = self.shot(name, again=True)
        return shot

    def locate_client_area(self, shot):
        """Where the panel's client area (below the menu bar) starts on the screen. The
        menu bar ends in a one-pixel line; the client area begins under it."""
        if self.wine:
            return self.locate_wine_client_area(shot)
        x, y, w, h = self.client_rect(self.panel)
        column = x + w - 8  # right of the menu title, left of the frame
        grey = shot.pixel(column, y + 1)
        for yy in range(y + 1, y + h // 2):
            if shot.pixel(column, yy) != grey:
                self.client_origin = (x, yy + 1)
                return self.client_origin
        raise Failure("cannot find the bottom of the panel's menu bar [%s]" % shot.path)

    def locate_wine_client_area(self, shot):
        """Under Wine the X window is the whole Win32 window, frame and caption too. Up
        from the middle of the client area, in a column right of the sliders, the
        client's colour runs to the menu bar."""
        x, y, w, h = self.client_rect(self.panel)
        column, row = x + w - WINE_FIXED_FRAME - 2, y + h - WINE_FIXED_FRAME - 4
        face = shot.pixel(column, row)
        while row > y + WINE_FIXED_FRAME + WINE_CAPTION and shot.pixel(column, row - 1) == face:
            row -= 1
        check(row > y + WINE_FIXED_FRAME + WINE_CAPTION,
              "cannot find the bottom of the panel's menu bar [%s]" % shot.path)
        self.client_origin = (x + WINE_FIXED_FRAME, row)
        return self.client_origin

    def menu_title_point(self):
        """A point on the title of the panel's one menu."""
        if self.wine:
            return self.client_origin[0] + 15, self.client_origin[1] - 10
        x, y, _, _ = self.client_rect(self.panel)
        return x + 27, y + 8

    def menu_item_point(self):
        """Under Wine: a point on the one item of the open menu, below its title."""
        return self.client_origin[0] + 15, self.client_origin[1] + 8

    def dialog_client_rect(self, window):
        """The client area of a dialog window: under Wine without its frame and caption."""
        x, y, w, h = self.client_rect(window)
        if not self.wine:
            return x, y, w, h
        f = WINE_FIXED_FRAME
        return x + f, y + f + WINE_CAPTION, w - 2 * f, h - 2 * f - WINE_CAPTION

    def client_point(self, cx, cy):
        return self.client_origin[0] + cx, self.client_origin[1] + cy


def expect_pixel(shot, x, y, colour, what):
    got = shot.pixel(x, y)
    check(got == colour, "%s: pixel (%d, %d) is %s, not %s [%s]" %
          (what, x, y, hexcol(got), hexcol(colour), shot.path))


def expect_not_pixel(shot, x, y, colour, what):
    got = shot.pixel(x, y)
    check(got != colour, "%s: pixel (%d, %d) is still %s [%s]" %
          (what, x, y, hexcol(got), shot.path))


def sheet_corners():
    # corner, and the direction that points into the sheet from it
    return [((SHEET_LEFT, SHEET_TOP), (1, 1)), ((SHEET_RIGHT, SHEET_TOP), (-1, 1)),
            ((SHEET_RIGHT, SHEET_BOTTOM), (-1, -1)), ((SHEET_LEFT, SHEET_BOTTOM), (1, -1))]


def inset_samples():
    x0, y0, x1, y1 = INSET
    return [(x, y) for x in range(x0 + 4, x1 - 3, 12) for y in range(y0 + 4, y1 - 3, 12)]


OVERLAY_BOX = (0, 0, 1024, 768)


# ---- cases ---------------------------------------------------------------------------

def case_start(args):
    """The start view: the sheet flat and centred, the video playing, the panel framed
    where it belongs, nothing of the panel in the snapshot."""
    width, height = args.size
    with Session(args, width, height) as s:
        shot = s.first
        for (x, y), (dx, dy) in sheet_corners():
            expect_pixel(shot, x, y, OUTLINE, "sheet corner")
            expect_pixel(shot, x + 3 * dx, y + 3 * dy, PAPER, "paper inside the corner")
            expect_pixel(shot, x - 2 * dx, y - 2 * dy, DESKTOP, "desktop outside the corner")

        def playing(sh):
            lit = [p for p in inset_samples() if sh.pixel(*p) != BLACK]
            return len(lit) * 5 > len(inset_samples())
        s.shot_until("video", playing, "the video inset stays mostly black with globe.avi")

        ox, oy, ow, oh = s.outer_rect(s.panel)
        expected = (width - 155, height - 475) + PANEL_OUTER_SIZE
        check((ox, oy, ow, oh) == expected,
              "panel outer rectangle %s, expected %s" % ((ox, oy, ow, oh), expected))
        # The frame's edges lie exactly there on the screen, with the desktop around them.
        expect_pixel(shot, ox - 1, oy + oh // 2, DESKTOP, "left of the panel")
        expect_not_pixel(shot, ox, oy + oh // 2, DESKTOP, "panel's left edge")
        expect_pixel(shot, ox + ow // 2, oy - 1, DESKTOP, "above the panel")
        expect_not_pixel(shot, ox + ow // 2, oy, DESKTOP, "panel's top edge")
        expect_pixel(shot, ox + ow, oy + oh // 2, DESKTOP, "right of the panel")
        expect_not_pixel(shot, ox + ow - 1, oy + oh // 2, DESKTOP, "panel's right edge")
        expect_pixel(shot, ox + ow // 2, oy + oh, DESKTOP, "below the panel")
        expect_not_pixel(shot, ox + ow // 2, oy + oh - 1, DESKTOP, "panel's bottom edge")
        # A caption with a close box: no minimise or maximise box (the screenshot shows
        # the title bar).
        s.expect_no_minimise_or_maximise(s.panel, "the panel")
        s.expect_close_box(s.panel, "the panel")

        if width > 1024:
            # The overlay is 1024 x 768 on every screen: beyond it lies the real desktop.
            expect_pixel(shot, 1023, 767, DESKTOP, "overlay's last pixel (the snapshot)")
            expect_pixel(shot, width - 1, height - 1, DESKTOP, "desktop beyond the overlay")
        else:
            # Move the panel away: the overlay repaints what was under it from the
            # snapshot, which was taken before the panel showed.
            s.run("xdotool", "windowmove", s.panel, "20", "20")
            moved = s.shot_until(
                "panel-moved", lambda sh: sh.pixel(ox + ow // 2, oy + oh // 2) == DESKTOP,
                "where the panel was does not show the desktop (the snapshot must not hold it)")
            for (x, y), _ in sheet_corners():
                expect_pixel(moved, x, y, OUTLINE, "sheet corner after the expose")


def case_turn(args):
    """Moving the turn slider curls the left half of the page toward the viewer."""
    with Session(args, 1024, 768) as s:
        before = s.first
        s.locate_client_area(before)
        # A click on the groove left of the handle (at the middle) moves it a page down:
        # a turn of about 0.94 radian, left half.
        s.mouse(*s.client_point(20, 41))
        s.click()
        # The curled half rises off the sheet: it shows above the flat sheet's top edge
        # over the left half, where only desktop was before.
        above_left = (SHEET_LEFT, 40, 512, SHEET_TOP - 2)
        check(before.count_not_desktop(above_left) == 0, "the flat sheet spills over its edge")
        after = s.shot_until("turned", lambda sh: sh.count_not_desktop(above_left) > 500,
                             "no curled half above the sheet's left half")
        # The right half stays flat: its outline corner is where it was.
        expect_pixel(after, SHEET_RIGHT, SHEET_TOP, OUTLINE, "right half's corner")
        above_right = (520, 40, SHEET_RIGHT + 10, SHEET_TOP - 2)
        check(after.count_not_desktop(above_right) == 0,
              "the right half moved too [%s]" % after.path)


def case_thumb(args):
    """The turn slider as a trackbar: a click on its thumb at start-up, which moves
    nothing, still sets the turn from its position (15708, the left half standing edge-on
    along the spine); Home then flattens the page and Page Down turns it a fifth of the
    range (a trackbar's Page Down increases)."""
    with Session(args, 1024, 768) as s:
        before = s.first
        s.locate_client_area(before)
        # Along the spine above the sheet's top edge only the standing half can show.
        spine = (500, 40, 525, SHEET_TOP - 2)
        check(before.count_not_desktop(spine) == 0, "the flat sheet spills over its edge")
        # The thumb sits at the middle of the groove: position 15708 of 0..31416.
        s.mouse(*s.client_point(70, 41))
        s.click()
        s.shot_until("thumb-clicked", lambda sh: sh.count_not_desktop(spine) > 40,
                     "a click on the turn slider's thumb does not stand the left half up")
        s.key("Home")
        s.shot_until("home", lambda sh: sh.count_not_desktop(spine) == 0,
                     "Home does not lay the page flat")
        s.key("Next")  # Page Down
        above_left = (SHEET_LEFT, 40, 512, SHEET_TOP - 2)
        s.shot_until("page-down", lambda sh: sh.count_not_desktop(above_left) > 500,
                     "Page Down does not turn the left half")


def masks_differ(a, b, box=OVERLAY_BOX):
    return a.desktop_mask(box) != b.desktop_mask(box)


def case_auto(args):
    """Auto spins the sheet; a second click stops it where it is."""
    with Session(args, 1024, 768) as s:
        start = s.first
        s.locate_client_area(start)
        s.mouse(*s.client_point(70, 78))  # the "Auto" button
        s.click()
        a = s.shot_until("auto-1", lambda sh: masks_differ(start, sh), "Auto does not move the sheet")
        b = s.shot_until("auto-2", lambda sh: masks_differ(a, sh), "the sheet stops under Auto")
        s.click()  # again: back to the cursor tick, which leaves the view alone
        time.sleep(0.5)
        c = s.shot("stopped-1")
        time.sleep(0.6)
        d = s.shot("stopped-2")
        check(not masks_differ(c, d),
              "the sheet still moves after the second click [%s, %s]" % (c.path, d.path))
        check(masks_differ(start, c), "the stopped sheet is back at the start view")


def grab_from_zone(s, name, zone):
    """Enters grab mode from a zone, rotates, zooms, and leaves again."""
    zx, zy = s.client_point(*zone)
    s.mouse(zx, zy)
    s.mouse(zx + 1, zy)  # a move inside the zone arms it
    before = s.shot(name + "-before")
    s.click()
    try:
        s.wait_until("the cursor to jump", lambda: s.cursor() == GRAB_CURSOR_1024)
    except Failure:
        raise Failure("entering grab mode from the %s zone left the cursor at %s, "
                      "not %s" % (name, s.cursor(), GRAB_CURSOR_1024))
    if name == "right":
        # Tilt and spin follow the cursor offset: the sheet tilts at once.
        rotating = s.shot_until(name + "-grab", lambda sh: masks_differ(before, sh),
                                "the sheet does not follow the cursor")
    else:
        time.sleep(0.3)
        rotating = s.shot(name + "-grab")
    area = rotating.count_not_desktop(OVERLAY_BOX)
    s.click(3)
    zoomed = s.shot_until(name + "-zoom",
                          lambda sh: sh.count_not_desktop(OVERLAY_BOX) != area,
                          "a right click in grab mode does not zoom")
    area = zoomed.count_not_desktop(OVERLAY_BOX)
    s.mouse(640, 300)  # the distance follows the cursor's bearing
    s.shot_until(name + "-zoom-moved",
                 lambda sh: sh.count_not_desktop(OVERLAY_BOX) != area,
                 "the distance does not follow the cursor")
    s.click()  # leaves grab mode
    time.sleep(0.3)
    # Out of grab mode the panel no longer holds the mouse: a click elsewhere
    # reaches the desktop, and moving back to the panel works as at start.
    s.mouse(100, 700)
    check(s.cursor() == (100, 700), "the cursor is still held")


def case_grab(args):
    """Releasing the button in either zone enters grab mode: the cursor jumps to
    (512, 336), the sheet follows it, a right click switches to zooming and a left
    click leaves."""
    zones = (("left", (12, 7)), ("right", (127, 7)))
    # One session for both: after the first grab the panel is still in front, its second
    # zone within reach.
    with Session(args, 1024, 768) as s:
        s.locate_client_area(s.first)
        for name, zone in zones:
            grab_from_zone(s, name, zone)


def case_about(args):
    """The About box opens from the menu with a caption and no minimise or maximise box,
    stays open on Esc, closes with Enter on its focused "C&lose", with the mnemonic and
    with a click, and the sheet keeps moving behind it."""
    with Session(args, 1024, 768) as s:
        start = s.first
        s.locate_client_area(start)
        s.mouse(*s.client_point(70, 78))
        s.click()  # Auto on, so that there is motion to see behind the box
        def open_box():
            s.mouse(*s.menu_title_point())
            s.click()
            if s.wine:
                # Once the box has closed, Wine no longer passes the keys to the panel's
                # menu: the item is clicked instead.
                s.mouse(*s.menu_item_point())
                s.click()
            else:
                s.key("Down", "Return")
            box = s.wait_until("the About box", lambda: s.find_window("About The Zembrik"))
            time.sleep(0.4)
            return box

        def closed_by(what):
            s.wait_until("the About box to close on " + what,
                         lambda: s.find_window("About The Zembrik") is None)

        box = open_box()
        s.expect_no_minimise_or_maximise(box, "the About box")
        a = s.shot("about-open")
        b = s.shot_until("about-open-later", lambda sh: masks_differ(a, sh),
                         "the sheet stops while the About box is open")
        s.key("Escape")
        time.sleep(0.4)
        check(s.find_window("About The Zembrik") == box, "Esc closed the About box")
        s.shot("after-esc")
        if not s.wine:
            # Wine gives the dialog's first tab stop the focus without making that push
            # button the default one, so there Enter sends IDOK, which the box ignores.
            s.key("Return")
            closed_by("Enter")
            open_box()
        s.key("l")
        closed_by("its mnemonic")
        open_box()
        s.key("alt+l")
        closed_by("Alt and its mnemonic")
        box = open_box()
        bx, by, bw, bh = s.dialog_client_rect(box)
        # The button lies centred at the bottom of the template: rows 52..65 of 68.
        s.mouse(bx + bw // 2, by + bh * 58 // 68)
        s.click()
        closed_by("a click")
        s.shot_until("about-closed", lambda sh: masks_differ(b, sh),
                     "the sheet stopped after the About box closed")
        check(s.viewer.poll() is None, "the viewer ended with the About box")
        check(s.find_panel() is not None, "the panel went away with the About box")


def case_no_clip(args):
    """Without globe.avi the viewer runs and the inset stays black."""
    with Session(args, 1024, 768, with_clip=False) as s:
        shot = s.first
        for (x, y), _ in sheet_corners():
            expect_pixel(shot, x, y, OUTLINE, "sheet corner")
        for p in inset_samples():
            expect_pixel(shot, p[0], p[1], BLACK, "video inset without a clip")
        check(s.viewer.poll() is None, "the viewer ended without its clip")


def panel_pixels(shot, rect):
    x, y, w, h = rect
    return [shot.data[((y + r) * shot.width + x) * 3:((y + r) * shot.width + x + w) * 3]
            for r in range(h)]


def case_panel_on_top(args):
    """Clicks on the sheet, where the overlay covers the whole screen, leave the panel in
    front of it, looking as before (its caption still the active one) and working; Alt+F4
    then ends the program."""
    with Session(args, 1024, 768) as s:
        s.locate_client_area(s.first)
        rect = s.outer_rect(s.panel)
        time.sleep(0.5)  # the window manager's first focus and frame settle
        before = s.shot("before-clicks")
        for x, y in ((240, 420), (520, 410), (780, 570)):  # on the paper of the sheet
            expect_pixel(before, x, y, PAPER, "paper under the click")
            s.mouse(x, y)
            s.click()
        time.sleep(0.5)
        after = s.shot("after-clicks")
        check(panel_pixels(after, rect) == panel_pixels(before, rect),
              "after clicks on the sheet the panel no longer shows as before (covered, or its "
              "caption inactive) [%s, %s]" % (before.path, after.path))
        if not s.wine:
            stacking = s.run("xprop", "-root", "_NET_CLIENT_LIST_STACKING").split("#")[1]
            order = [int(w, 16) for w in stacking.replace(",", " ").split()]
            check(order and order[-1] == int(s.panel), "the panel is not the top window: %s"
                  % stacking.strip())
            active = s.run("xprop", "-root", "_NET_ACTIVE_WINDOW").split("#")[1]
            check(int(active.split()[0].rstrip(","), 16) == int(s.panel),
                  "the panel lost the focus: %s" % active.strip())
        # Still usable: its Auto button starts the spin.
        s.mouse(*s.client_point(70, 78))
        s.click()
        s.shot_until("auto", lambda sh: masks_differ(after, sh),
                     "the panel's Auto button does nothing after clicks on the sheet")
        if s.wine:
            # openbox holds Alt+F4 for the windows it manages, and Wine's are not: the
            # key never reaches Wine here (the port's tests send it the close instead).
            return
        # Alt+F4 reaches the panel, not the overlay, and ends the whole program.
        s.key("alt+F4")
        s.wait_until("the viewer to end on Alt+F4", lambda: s.viewer.poll() is not None)
        check(s.viewer.returncode == 0, "exit code %s, not 0" % s.viewer.returncode)


EXAMPLE_PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs",
                            "example")
EXAMPLE_PAPER = (0xFA, 0xF5, 0xEE)  # its PAPER colour
EXAMPLE_SKY = (600, 230)  # in the sky of its picture, pictures/hills.png


def case_any_folder(args):
    """The program, its clip and a page with its picture in a folder whose name has a
    letter outside the ANSI code pages: the page (named by its full path) and the clip
    are read. Under Wine the clip is found beside the program, from another current
    folder; on Linux in the current folder."""
    def prepare(s):
        folder = os.path.join(s.work, "P\u0159\u00edklad")
        shutil.copytree(EXAMPLE_PAGE, folder)
        program = os.path.join(folder, os.path.basename(s.args.zembrik))
        shutil.copy(s.args.zembrik, program)
        shutil.copy(s.args.clip, os.path.join(folder, "globe.avi"))
        cwd = s.work if s.wine else folder
        return program, [os.path.join(folder, "page.txt")], cwd

    with Session(args, 1024, 768, with_clip=False, prepare=prepare) as s:
        page = s.shot_until("page",
                            lambda sh: sh.pixel(SHEET_LEFT + 3, SHEET_TOP + 3) == EXAMPLE_PAPER,
                            "the page in the folder is not shown (its paper colour)")
        # Its picture, read beside it: the sky, neither paper nor the black of a picture
        # that could not be read.
        sky = page.pixel(*EXAMPLE_SKY)
        check(sky not in (EXAMPLE_PAPER, BLACK) and sky[2] > sky[0],
              "the page's picture is not shown: %s at %s [%s]" % (hexcol(sky), EXAMPLE_SKY,
                                                                   page.path))

        def playing(sh):
            lit = [p for p in inset_samples() if sh.pixel(*p) != BLACK]
            return len(lit) * 5 > len(inset_samples())
        s.shot_until("video", playing, "the clip in the folder does not play")
        check(s.viewer.poll() is None, "the viewer ended (%s)" % s.viewer.returncode)


def case_usage_box(args):
    """Started without a console (as from Explorer), a mistake on the command line shows
    in a message box; the program ends with exit code 2 once it is closed."""
    with Session(args, 1024, 768, launch=False) as s:
        # Started as Explorer starts it: no standard handles, no console; start waits
        # for it and ends with its exit code.
        viewer = s.spawn(["wine", "start", "/wait", "/unix", s.args.zembrik, "--bogus"],
                         cwd=s.work)
        box = s.wait_until("the message box", lambda: s.find_window("zembrik"))
        shot = s.shot("box")
        x, y, w, h = s.client_rect(box)
        check(w > 200 and h > 60, "the message box is too small for the usage (%dx%d) [%s]"
              % (w, h, shot.path))
        check(viewer.poll() is None, "the program ended before its box was closed")
        s.key("Return")  # its one button, OK
        s.wait_until("the program to end", lambda: viewer.poll() is not None)
        check(viewer.returncode == 2, "exit code %s, not 2" % viewer.returncode)


def case_close(args):
    """Closing the panel with its close box ends the program with exit code 0."""
    with Session(args, 1024, 768) as s:
        ox, oy, ow, oh = s.outer_rect(s.panel)
        s.mouse(ox + ow - 11, oy + 9)  # the frame's close box, rightmost in the title
        clicked = time.monotonic()
        s.click()
        s.wait_until("the viewer to end", lambda: s.viewer.poll() is not None)
        # Reported, not checked: timings on a shared machine say little.
        print("viewer ended %.2f s after the click on the close box"
              % (time.monotonic() - clicked))
        check(s.viewer.returncode == 0, "exit code %s, not 0" % s.viewer.returncode)


PUBLICATION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources",
                           "PubContent.txt")
LARGE_IMAGES = 60
PICTURE_FILE_BYTES = 1 << 30


def write_hostile_page(work):
    """The built-in publication as a page file, with 60 images of 4096 x 4096 pixels each
    (4 GiB of surfaces) and a picture file of 1 GiB (sparse) beside it."""
    with open(PUBLICATION, "rb") as f:
        text = f.read()
    text += b"\r\n<BITMAP huge>huge.bmp,16,8</BITMAP>\r\n<IMAGE huge>1,0,0,100,100,0,NO</IMAGE>\r\n"
    text += b"<IMAGE big>1,0,0,6826,9102,0,NO</IMAGE>\r\n" * LARGE_IMAGES
    with open(os.path.join(work, "page.txt"), "wb") as f:
        f.write(text)
    with open(os.path.join(work, "huge.bmp"), "wb") as f:
        f.write(b"BM")
        f.truncate(PICTURE_FILE_BYTES)


def case_hostile(args):
    """A page asking for gigabytes of image surfaces and naming a 1 GiB picture: the
    viewer starts, says why each is refused, and ends with exit code 0 when closed."""
    def prepare(s):
        write_hostile_page(s.work)
        return s.args.zembrik, ["page.txt"], s.work

    with Session(args, 1024, 768, prepare=prepare) as s:
        shot = s.first
        for (x, y), _ in sheet_corners():
            expect_pixel(shot, x, y, OUTLINE, "sheet corner")
        check(s.viewer.poll() is None, "the viewer ended on the hostile page")
        ox, oy, ow, oh = s.outer_rect(s.panel)
        s.mouse(ox + ow - 11, oy + 9)  # the frame's close box
        s.click()
        s.wait_until("the viewer to end", lambda: s.viewer.poll() is not None)
        check(s.viewer.returncode == 0, "exit code %s, not 0" % s.viewer.returncode)
        s.viewer_log.flush()
        with open(os.path.join(s.out, "zembrik.log"), errors="replace") as f:
            log = f.read()
        refused = log.count("more than is left of the page's")
        check(refused == LARGE_IMAGES, "%d images refused, not %d:\n%s"
              % (refused, LARGE_IMAGES, log))
        check("is %d bytes, more than the largest picture file" % PICTURE_FILE_BYTES in log,
              "no warning for the 1 GiB picture file:\n" + log)


CASES = {"start": case_start, "hostile": case_hostile, "turn": case_turn, "thumb": case_thumb, "auto": case_auto,
         "grab": case_grab,
         "about": case_about, "no_clip": case_no_clip, "close": case_close,
         "panel_on_top": case_panel_on_top, "any_folder": case_any_folder,
         "usage_box": case_usage_box}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--zembrik", required=True)
    parser.add_argument("--clip", required=True)
    parser.add_argument("--case", required=True, choices=sorted(CASES))
    parser.add_argument("--display", type=int, required=True)
    parser.add_argument("--size", default="1024x768",
                        type=lambda v: tuple(int(n) for n in v.split("x")))
    parser.add_argument("--out", required=True)
    parser.add_argument("--wine", metavar="PREFIX",
                        help="run the Windows program under Wine in this prefix")
    args = parser.parse_args()
    args.zembrik, args.clip = os.path.abspath(args.zembrik), os.path.abspath(args.clip)
    if args.wine is not None:
        args.wine = os.path.abspath(args.wine)
    for tool in ("Xvfb", "openbox", "xdotool", "xsetroot", "xprop", "xwininfo", "xdpyinfo", "import",
                 "convert") + (("wine", "wineboot", "wineserver") if args.wine else ()):
        check(shutil.which(tool), "missing tool: %s (scripts/install-deps.sh)" % tool)
    try:
        CASES[args.case](args)
    except Failure as failure:
        print("FAIL %s: %s" % (args.case, failure), file=sys.stderr)
        return 1
    print("ok %s" % args.case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
