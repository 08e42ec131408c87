// The compiled resources say what the application's tables say: the About box template
// field by field, the menu, the icon's sizes, the publication and the bitmaps.
#include "platform/win32/resource_bitmaps.h"
#include "platform/win32/resource_ids.h"
#include "resources/bitmaps/embedded_bitmaps.h"
#include "resources/resource_table.h"
#include "shell/about_box.h"
#include "shell/control_panel.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace zembrik::win32 {
namespace {

// Reads the resources linked into the running test program and compares them with the tables and
// embedded files the application uses. The dialog template, icon group, version block and
// publication are taken as raw bytes, while the menu and icons go through the Win32 loaders and
// the bitmaps through ResourceBitmaps. TemplateReader is the cursor over the dialog template: its
// reads move it forward, so the About test has to ask for the fields in exactly the order they are
// stored. Running past the end is remembered and checked once, before the controls are compared.
HINSTANCE self() {
    return GetModuleHandleA(nullptr);
}

// How the reader shows an ordinal: "#n". Appended, not concatenated, which GCC 12's
// restrict warning misreads at -O3.
std::string ordinal(uint32_t n) {
    std::string s = "#";
    s += std::to_string(n);
    return s;
}

// Reads the words of a template in order, refusing to run past its end.
class TemplateReader {
  public:
    // The span is only a view, so the bytes must outlive the reader.
    explicit TemplateReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // Words are little-endian: bytes 34 12 give 0x1234. A read past the end leaves the position
    // alone, sets a flag that is not cleared again and gives 0, so callers need not check after
    // each field.
    uint16_t word() {
        if (at_ + 2 > bytes_.size()) {
            overrun_ = true;
            return 0;
        }
        const uint16_t w = static_cast<uint16_t>(bytes_[at_] | bytes_[at_ + 1] << 8);
        at_ += 2;
        return w;
    }
    uint32_t dword() {
        // The low word is read in a statement of its own: both reads move the position, and C++
        // does not fix which side of | is evaluated first.
        const uint32_t low = word();
        return low | static_cast<uint32_t>(word()) << 16;
    }
    // Template coordinates are signed 16-bit values, so 0xFFFF is -1.
    int16_t coordinate() { return static_cast<int16_t>(word()); }
    // A zero-terminated UTF-16 string, ASCII expected.
    std::string text() {
        std::string s;
        // The terminator is consumed too, which leaves the position on the next field. A read past
        // the end also stops the loop.
        for (uint16_t c = word(); c != 0 && !overrun_; c = word())
            s += c < 0x80 ? static_cast<char>(c) : '?';
        return s;
    }
    // A name or an ordinal (0xFFFF then the number): "#n" for an ordinal.
    std::string name_or_ordinal() {
        // The first word decides: FFFF 0080 gives "#128". Otherwise the position goes back,
        // because that word is already the first character of the name. A lone zero word gives an
        // empty string, which is how an absent menu or class is stored.
        const std::size_t start = at_;
        if (word() == 0xFFFF) return ordinal(word());
        at_ = start;
        return text();
    }
    // Rounds up to a multiple of four, counted from the template's start: 30 becomes 32, and 32
    // stays.
    void align_dword() { at_ = (at_ + 3) & ~std::size_t{3}; }
    bool overrun() const { return overrun_; }

  private:
    std::span<const uint8_t> bytes_;
    std::size_t at_ = 0;
    bool overrun_ = false;
};

// x, y, cx, cy in that order.
Rect read_rect(TemplateReader& r) {
    // Separate statements keep the reads in the stored order; as arguments of one call they could
    // run in a different one.
    const int32_t x = r.coordinate();
    const int32_t y = r.coordinate();
    const int32_t cx = r.coordinate();
    const int32_t cy = r.coordinate();
    return rect_at(x, y, cx, cy);
}

// One control, either decoded from the template or built from the shell's table. The expected ones
// are brace-initialised, so the order of the members matters.
struct DialogItem {
    uint32_t style = 0;
    Rect rect;
    uint16_t id = 0;
    std::string window_class, title;
};

// The predefined classes a template may name by atom.
std::string class_name(const std::string& name_or_atom) {
    // Atoms 128 and 130 and the spelled-out names must compare equal, so both end up in upper
    // case; window class names ignore case anyway.
    if (name_or_atom == "#128") return "BUTTON";
    if (name_or_atom == "#130") return "STATIC";
    std::string upper = name_or_atom;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    return upper;
}

TEST(Win32Resources, AboutTemplateIsTheShellsTable) {
    const std::span<const uint8_t> bytes =
        resource_bytes(self(), MAKEINTRESOURCEA(ABOUT_DIALOG_ID), RT_DIALOG);
    ASSERT_FALSE(bytes.empty());
    TemplateReader r(bytes);
    const uint32_t style = r.dword();
    // An extended template begins with the words 1 and 0xFFFF, which would read as 0xFFFF0001
    // here. Its fields are laid out differently, so the test stops before misreading them.
    ASSERT_NE(style >> 16, 0xFFFFu) << "an extended template; the classic one is wanted";
    r.dword(); // extended style
    const uint16_t items = r.word();
    const Rect box = read_rect(r);
    EXPECT_EQ(r.name_or_ordinal(), ""); // no menu
    EXPECT_EQ(r.name_or_ordinal(), ""); // the dialog class
    const std::string caption = r.text();
    // Point size and font name are stored only when the style has DS_SETFONT, which is checked
    // further down.
    const uint16_t points = r.word();
    const std::string font = r.text();

    const AboutBoxSpec spec = about_box_spec();
    EXPECT_EQ(style, static_cast<uint32_t>(WS_VISIBLE | WS_CAPTION | DS_CENTER | DS_MODALFRAME |
                                           DS_SETFONT | DS_3DLOOK));
    EXPECT_EQ(style & WS_SYSMENU, 0u) << "no close box on the caption";
    EXPECT_EQ(box, spec.box);
    EXPECT_EQ(caption, spec.caption);
    EXPECT_EQ(points, spec.font_points);
    EXPECT_EQ(font, spec.font_name);

    std::vector<DialogItem> got;
    for (uint16_t i = 0; i < items && !r.overrun(); ++i) {
        // Each control starts on a four-byte boundary, but the strings before it can end on any
        // word.
        r.align_dword();
        DialogItem item;
        item.style = r.dword();
        r.dword(); // extended style
        item.rect = read_rect(r);
        item.id = r.word();
        item.window_class = class_name(r.name_or_ordinal());
        item.title = r.name_or_ordinal();
        // Creation data is counted in bytes and skipped a word at a time, to reach the next
        // control.
        const uint16_t extra = r.word();
        for (uint16_t b = 0; b < extra; b += 2)
            r.word();
        got.push_back(item);
    }
    // A short template would have filled the last fields with zeros, so this comes before the
    // comparison.
    ASSERT_FALSE(r.overrun());

    const uint32_t text_style = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER;
    // The comparison goes by index, so this list follows the template's order: the icon, five text
    // lines, then the button. Ids are cut to 16 bits, as a classic template stores them in one
    // word.
    std::vector<DialogItem> wanted = {{WS_CHILD | WS_VISIBLE | SS_ICON, spec.icon,
                                       static_cast<uint16_t>(NO_CONTROL_ID), "STATIC",
                                       ordinal(ICON_RESOURCE_ID)}};
    for (int i = 0; i < 5; ++i)
        wanted.push_back({text_style, spec.line_rects[i], static_cast<uint16_t>(NO_CONTROL_ID),
                          "STATIC", spec.lines[i]});
    wanted.push_back({WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, spec.button,
                      static_cast<uint16_t>(spec.button_id), "BUTTON", spec.button_text});
    ASSERT_EQ(got.size(), wanted.size());
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "control " << i + 1 << " " << wanted[i].title);
        EXPECT_EQ(got[i].style, wanted[i].style);
        EXPECT_EQ(got[i].rect, wanted[i].rect);
        EXPECT_EQ(got[i].id, wanted[i].id);
        EXPECT_EQ(got[i].window_class, wanted[i].window_class);
        EXPECT_EQ(got[i].title, wanted[i].title);
    }
}

std::string menu_text(HMENU menu, UINT position) {
    // Holds up to 63 characters; longer text is cut. The entry is looked up by position, since the
    // one on the menu bar opens a popup and has no command id to search for.
    char text[64] = {};
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

TEST(Win32Resources, MenuHoldsOnePopupWithTheAboutCommand) {
    HMENU menu = LoadMenuA(self(), MAKEINTRESOURCEA(MENU_RESOURCE_ID));
    ASSERT_NE(menu, nullptr);
    const PanelSpec panel = panel_spec({});
    ASSERT_EQ(GetMenuItemCount(menu), 1);
    EXPECT_EQ(menu_text(menu, 0), panel.menu_title);
    HMENU popup = GetSubMenu(menu, 0);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(GetMenuItemCount(popup), 1);
    EXPECT_EQ(menu_text(popup, 0), panel.menu_item);
    EXPECT_EQ(GetMenuItemID(popup, 0), static_cast<UINT>(panel.menu_command));
    // A menu that is not attached to a window has to be freed by its loader; the popup goes with
    // it.
    DestroyMenu(menu);
}

TEST(Win32Resources, IconGroupHoldsTheSmallAndLargeSizes) {
    const std::span<const uint8_t> group =
        resource_bytes(self(), MAKEINTRESOURCEA(ICON_RESOURCE_ID), RT_GROUP_ICON);
    ASSERT_GE(group.size(), 6u);
    // The count is in bytes 4 and 5 of a six-byte header, and 14-byte entries follow, so two
    // images need at least 6 + 28 = 34 bytes.
    const std::size_t count = group[4] | group[5] << 8;
    ASSERT_GE(group.size(), 6 + count * 14);
    std::vector<int> sides;
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t side = group[6 + i * 14];
        // The side is stored in one byte, which cannot hold 256, so 0 stands for it.
        sides.push_back(side == 0 ? 256 : side);
        // Each image of the group is there under its own id.
        const uint16_t id =
            static_cast<uint16_t>(group[6 + i * 14 + 12] | group[6 + i * 14 + 13] << 8);
        EXPECT_FALSE(resource_bytes(self(), MAKEINTRESOURCEA(id), RT_ICON).empty()) << side;
    }
    for (const int side : {16, 32, 48, 256})
        EXPECT_NE(std::find(sides.begin(), sides.end(), side), sides.end()) << side;
    // Loading alone would not prove that a size is stored, because LoadImageA can scale another
    // image to fit; the list of sides above proves that. The icons are loaded without LR_SHARED,
    // so they are destroyed here.
    for (const int side : {16, 32, 256}) {
        HICON icon = static_cast<HICON>(
            LoadImageA(self(), MAKEINTRESOURCEA(ICON_RESOURCE_ID), IMAGE_ICON, side, side, 0));
        EXPECT_NE(icon, nullptr) << side;
        if (icon != nullptr) DestroyIcon(icon);
    }
}

// UTF-16 text as it lies in a resource, to look for.
std::vector<uint8_t> utf16_bytes(const std::string& ascii) {
    // "Ze" becomes 5A 00 65 00. No terminator is added, so the search also finds text that is part
    // of a longer string.
    std::vector<uint8_t> out;
    for (const char c : ascii) {
        out.push_back(static_cast<uint8_t>(c));
        out.push_back(0);
    }
    return out;
}

TEST(Win32Resources, VersionResourceCarriesTheProjectsVersion) {
    const std::span<const uint8_t> info = resource_bytes(self(), MAKEINTRESOURCEA(1), RT_VERSION);
    ASSERT_FALSE(info.empty());
    // VS_FIXEDFILEINFO starts with its signature, after the block's header and key.
    const uint8_t signature[] = {0xBD, 0x04, 0xEF, 0xFE};
    const auto fixed =
        std::search(info.begin(), info.end(), std::begin(signature), std::end(signature));
    // The fixed block is 13 double words, 52 bytes. If the signature is not found, the distance to
    // the end is 0 and the test stops here, before the offsets are read.
    ASSERT_GE(info.end() - fixed, 52);
    auto word = [&](int at) {
        return static_cast<uint32_t>(fixed[at] | fixed[at + 1] << 8 | fixed[at + 2] << 16 |
                                     fixed[at + 3] << 24);
    };
    unsigned major = 0, minor = 0, patch = 0;
    ASSERT_EQ(std::sscanf(ZEMBRIK_PROJECT_VERSION, "%u.%u.%u", &major, &minor, &patch), 3);
    // Each version is two double words, major and minor in the first, patch in the high half of
    // the second: 1.2.3 is 0x00010002, then 0x00030000.
    for (const int at : {8, 16}) { // the file's version, then the product's
        EXPECT_EQ(word(at), major << 16 | minor) << at;
        EXPECT_EQ(word(at + 4), patch << 16) << at;
    }
    for (const char* text : {"FileVersion", "ProductVersion", ZEMBRIK_PROJECT_VERSION, "Zembrik"}) {
        const std::vector<uint8_t> wide = utf16_bytes(text);
        EXPECT_NE(std::search(info.begin(), info.end(), wide.begin(), wide.end()), info.end())
            << text;
    }
}

TEST(Win32Resources, PublicationIsTheMarkUpAsAuthored) {
    const std::span<const uint8_t> resource =
        resource_bytes(self(), PUBLICATION_RESOURCE, RT_RCDATA);
    const std::span<const uint8_t> embedded = embedded_publication();
    ASSERT_FALSE(resource.empty());
    // With both ends given, std::equal also fails when the lengths differ.
    EXPECT_TRUE(std::equal(resource.begin(), resource.end(), embedded.begin(), embedded.end()));
    // Found by name without regard to case, as the loader's names are.
    EXPECT_EQ(resource_bytes(self(), "PUBCONTENT", RT_RCDATA).data(), resource.data());
    EXPECT_TRUE(resource_bytes(self(), "NoSuchThing", RT_RCDATA).empty());
}

TEST(Win32Resources, BitmapsDecodeToTheEmbeddedFilesPixels) {
    EmbeddedBitmaps embedded;
    ResourceBitmaps resources(self());
    const struct {
        const char* asked;
        const char* embedded_name;
    } cases[] = {{"SKI", "SKI"}, {"kasai", "KASAI"}, {"Ski", "SKI"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        BitmapImage want, got;
        ASSERT_TRUE(embedded.load_bitmap(c.embedded_name, want));
        ASSERT_TRUE(resources.load_bitmap(c.asked, got));
        ASSERT_EQ(got.width, want.width);
        ASSERT_EQ(got.height, want.height);
        // The sizes were found equal above, so one count serves both pixel arrays.
        const std::size_t n =
            static_cast<std::size_t>(want.width) * static_cast<std::size_t>(want.height);
        EXPECT_TRUE(std::equal(got.pixels, got.pixels + n, want.pixels));
    }
    // A second load hands out the same decoded pixels.
    BitmapImage first, again;
    ASSERT_TRUE(resources.load_bitmap("SKI", first));
    // Asked for in another case, so the shared pixels must be found whatever the spelling.
    ASSERT_TRUE(resources.load_bitmap("ski", again));
    EXPECT_EQ(first.pixels, again.pixels);
    BitmapImage none;
    EXPECT_FALSE(resources.load_bitmap("NOPE", none));
    EXPECT_FALSE(resources.load_bitmap("", none));
    EXPECT_FALSE(resources.load_bitmap(nullptr, none));
    // The failed loads must leave the caller's image untouched.
    EXPECT_EQ(none.pixels, nullptr);
}

} // namespace
} // namespace zembrik::win32
