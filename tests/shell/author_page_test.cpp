// The viewer on an author's page file: its warnings, its own pictures, the page chosen
// and the clip, and a file that cannot be read stopping the viewer before any window.
#include "app_harness.h"
#include "author_files.h"
#include "content/warning_report.h"
#include "fake_clip_decoder.h"
#include "platform/files/std_file_access.h"
#include "render/frame.h"
#include "resources/bitmaps/embedded_bitmaps.h"
#include "resources/bitmaps/picture_decoder.h"
#include "resources/resource_table.h"
#include "shell/app.h"
#include "shell/author_pictures.h"
#include "shell/page_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace zembrik::test {
namespace {

constexpr uint32_t PAPER = 0xF3F3F3;

std::size_t lines_with(const std::string& text, const std::string& part) {
    std::size_t n = 0, at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        if (line.find(part) != std::string::npos) ++n;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return n;
}

const std::string HEADER = "<PAGES>2</PAGES>\n<SIZE>600,450</SIZE>\n"
                           "<PAPERCOLOR>0F3F3F3h</PAPERCOLOR>\n";

// One image of 120 x 90 page pixels at (60, 45) whose BITMAP names `path`.
std::string image_page(const std::string& path, int page = 1, const std::string& key = "pic") {
    return HEADER + "<BITMAP " + key + ">" + path + ",16,8</BITMAP>\n<IMAGE " + key + ">" +
           std::to_string(page) + ",100,100,200,200,0,NO</IMAGE>\n";
}

uint32_t at(const DrawSurface& s, int32_t x, int32_t y) {
    return s.pixels[storage_index(s.width, s.height, x, y)];
}

// The real files, with every whole read counted by path.
class CountingFiles final : public FileAccess {
  public:
    FileStamp file_stamp(const char* path) override { return files_.file_stamp(path); }
    bool read_file(const char* path, uint64_t max_bytes, std::vector<uint8_t>& out) override {
        read.emplace_back(path);
        return files_.read_file(path, max_bytes, out);
    }
    std::size_t reads_of(const std::string& path) const {
        return static_cast<std::size_t>(std::count(read.begin(), read.end(), path));
    }
    std::vector<std::string> read;

  private:
    StdFileAccess files_;
};

struct Outcome {
    int32_t code = -1;
    std::string messages;
    std::vector<PortCall> effects;
};

class AuthorPage : public ::testing::Test {
  protected:
    // Starts the viewer on the options, runs one tick so the page is composed, and hands
    // the application to `look` before the panel closes.
    Outcome run(LaunchOptions options,
                const std::function<void(HeadlessPort&, Application&)>& look = {}) {
        HeadlessConfig config;
        config.decoder = &clip;
        config.files = &files;
        HeadlessPort port(config);
        ListMessages messages;
        Outcome r;
        auto app = std::make_unique<Application>(port, std::move(options), &messages);
        if (app->open_page_file()) {
            port.script = [&](HeadlessPort& p) {
                p.run_next_timer();
                if (look) look(p, *app);
                p.close_panel();
            };
            app->start_up();
            r.code = app->run();
        }
        r.messages = messages.text;
        r.effects = port.effects();
        return r;
    }
    LaunchOptions page(const std::string& name = "page.txt") {
        LaunchOptions o;
        o.publication_path = folder.path(name);
        return o;
    }
    AuthorFolder folder;
    FakeClipDecoder clip;
    CountingFiles files;
};

TEST(PagePaths, PicturesAreFoundBesideThePage) {
    struct Case {
        const char *folder, *path, *file; // file null: refused
    };
    const Case cases[] = {
        {"", "images\\ski.bmp", "images/ski.bmp"},
        {"/home/a", "pic.png", "/home/a/pic.png"},
        {"/home/a", "art/sub\\pic.png", "/home/a/art/sub/pic.png"},
        {"d", "..\\shared\\pic.png", "d/../shared/pic.png"},
        {"d", "", nullptr},
        {"d", "/etc/passwd", nullptr},
        {"d", "\\\\server\\share\\p.png", nullptr},
        {"d", "C:\\pics\\p.png", nullptr},
        {"d", "c:p.png", nullptr},
        {"d", "bad\nname.png", nullptr},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(picture_path(c.folder, c.path, out), c.file != nullptr) << c.path;
        if (c.file != nullptr) {
            EXPECT_EQ(out, c.file) << c.path;
        }
    }
    EXPECT_EQ(page_folder("page.txt"), "");
    EXPECT_EQ(page_folder("/a/b/page.txt"), "/a/b");
    EXPECT_EQ(page_folder("C:\\pages\\page.txt"), "C:\\pages");
}

TEST_F(AuthorPage, AnUnreadablePageStopsBeforeAnyWindow) {
    folder.write("sub/x", "");
    const std::string cases[] = {folder.path("missing.txt"), folder.path("sub")};
    for (const std::string& path : cases) {
        HeadlessPort port;
        ListMessages messages;
        LaunchOptions o;
        o.publication_path = path;
        EXPECT_EQ(app_main(port, o, messages), EXIT_UNREADABLE_PAGE) << path;
        EXPECT_EQ(messages.text, "zembrik: cannot read " + path + "\n");
        EXPECT_TRUE(port.effects().empty()) << to_string(port.effects().front());
    }
}

// A page past the largest publication is not read, on its size alone, and shows as bare
// paper with the size and the limit said; one at the limit is read (here all zeros: an
// empty page).
TEST_F(AuthorPage, APageLargerThanTheLargestPublicationIsNotRead) {
    const struct {
        std::uintmax_t size;
        bool refused;
    } cases[] = {
        {MAX_PUBLICATION_BYTES, false},
        {MAX_PUBLICATION_BYTES + 1, true},
#if !defined(_WIN32)
        // Under Wine a file grown this way takes its whole size on disk; the
        // Windows program meets files this large in the end-to-end case.
        {std::uintmax_t{2} << 30, true},
        // Past 32 bits: a size kept in 32 bits would read as 10.
        {(std::uintmax_t{4} << 30) + 10, true},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        folder.write("page.txt", "");
        std::filesystem::resize_file(folder.path("page.txt"), c.size); // sparse
        files.read.clear();
        const Outcome r = run(page(), [](HeadlessPort&, Application& app) {
            EXPECT_EQ(app.scene.publication().text_length, 0u);
        });
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(files.reads_of(folder.path("page.txt")), c.refused ? 0u : 1u);
        const std::string said = "zembrik: " + folder.path("page.txt") + " is " +
                                 std::to_string(c.size) +
                                 " bytes, more than the largest publication of 4194304 bytes "
                                 "(4 MiB); not read, showing bare paper\n";
        EXPECT_EQ(r.messages.find(said) != std::string::npos, c.refused) << r.messages;
    }
}

TEST_F(AuthorPage, PageNumbersCountFromOne) {
    for (int32_t bad : {0, -3}) {
        HeadlessPort port;
        ListMessages messages;
        LaunchOptions o;
        o.page = bad;
        EXPECT_EQ(app_main(port, o, messages), EXIT_UNREADABLE_PAGE);
        EXPECT_TRUE(port.effects().empty());
        EXPECT_NE(messages.text.find("count from 1"), std::string::npos);
    }
}

TEST_F(AuthorPage, WarningsReadAsTheInspectorPrintsThem) {
    folder.write("page.txt", "<PAGES>1</PAGES>\n<FOO>x</FOO>\n<BOX>1,1,2,3\n");
    const Outcome r = run(page());
    const std::string p = folder.path("page.txt");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.messages, p + ":2:1: warning: unknown tag word \"<FOO\"\n" + p +
                              ":2:7: warning: unknown tag word \"</FOO\"\n" + p +
                              ":3:1: warning: open tag <BOX> has no close tag </BOX> before "
                              "the next \"<\"\n");
}

TEST_F(AuthorPage, APageFileOpensTheWindowsAsTheEmbeddedOneDoes) {
    folder.write("page.txt", image_page("pic.png"));
    folder.write("pic.png",
                 encode_picture(PictureKind::png, 16, 8, PICTURE_COLOUR, PICTURE_CORNER));
    const Outcome embedded = run(LaunchOptions{});
    const Outcome file = run(page());
    EXPECT_EQ(file.code, 0);
    EXPECT_EQ(file.effects, embedded.effects);
    EXPECT_EQ(file.messages, "");
}

TEST_F(AuthorPage, PicturesComeFromTheirFiles) {
    struct Case {
        const char* what;
        PictureKind kind;
        const char* mark_up_path;
        const char* file;
        int tolerance;
        const char* key = "pic";
    };
    const Case cases[] = {
        {"bmp", PictureKind::bmp, "pic.bmp", "pic.bmp", 0},
        {"png", PictureKind::png, "pic.png", "pic.png", 0},
        {"jpeg", PictureKind::jpeg, "pic.jpg", "pic.jpg", 24},
        {"a folder, written with \\", PictureKind::png, "art\\pic.png", "art/pic.png", 0},
        {"a folder, written with /", PictureKind::bmp, "art/pic.bmp", "art/pic.bmp", 0},
        // The file beside the page comes first, even for a key the embedded SKI has.
        {"named as the embedded one", PictureKind::png, "images\\ski.bmp", "images/ski.bmp", 0,
         "ski"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.write("page.txt", image_page(c.mark_up_path, 1, c.key));
        folder.write(c.file, encode_picture(c.kind, 16, 8, PICTURE_COLOUR, PICTURE_CORNER));
        const Outcome r = run(page(), [&](HeadlessPort&, Application& app) {
            const PageComposition& pc = app.scene.composition;
            ASSERT_EQ(pc.image_surface_count, 1);
            const DrawSurface& s = pc.image_surfaces[0];
            ASSERT_EQ(s.width, 120);
            ASSERT_EQ(s.height, 90);
            const auto near = [&](uint32_t a, uint32_t b) {
                for (int shift : {0, 8, 16}) {
                    const int d = static_cast<int>((a >> shift) & 0xFF) -
                                  static_cast<int>((b >> shift) & 0xFF);
                    if (d > c.tolerance || -d > c.tolerance) return false;
                }
                return true;
            };
            EXPECT_TRUE(near(at(s, 0, 0), PICTURE_CORNER)) << std::hex << at(s, 0, 0);
            EXPECT_TRUE(near(at(s, 15, 7), PICTURE_COLOUR)) << std::hex << at(s, 15, 7);
            EXPECT_EQ(at(s, 16, 0), 0u); // past the picture: black
            EXPECT_EQ(at(s, 0, 8), 0u);
            // And on the page, from the image's top-left corner at (60, 45).
            EXPECT_TRUE(near(at(app.scene.page_surface, 60, 45), PICTURE_CORNER));
            EXPECT_TRUE(near(at(app.scene.page_surface, 70, 50), PICTURE_COLOUR));
        });
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.messages, "");
        folder.remove(c.file);
    }
}

TEST_F(AuthorPage, APictureThatCannotBeShownStaysBlackWithOneWarning) {
    struct Case {
        const char* what;
        const char* path;
        std::vector<uint8_t> bytes; // empty: no file
        const char* says;
        const char* key = "pic";
        std::uintmax_t grow_to = 0; // the file made this long, sparse (0: as written)
    };
    const std::string text = "not a picture";
    const auto cut_png = [] {
        auto b = encode_picture(PictureKind::png, 16, 8, PICTURE_COLOUR, PICTURE_CORNER);
        b.resize(b.size() - 20);
        return b;
    };
    const auto bmp_of_height = [](uint32_t height) {
        auto b = encode_picture(PictureKind::bmp, 16, 8, PICTURE_COLOUR, PICTURE_CORNER);
        for (int i = 0; i < 4; ++i)
            b[22 + static_cast<std::size_t>(i)] = static_cast<uint8_t>(height >> (8 * i));
        return b;
    };
    const Case cases[] = {
        {"missing", "gone.png", {}, "cannot read picture file"},
        {"not a picture", "bad.png", {text.begin(), text.end()}, "is not a BMP, PNG or JPEG file"},
        {"cut short", "cut.png",
         [] {
             auto b = encode_picture(PictureKind::png, 16, 8, PICTURE_COLOUR, PICTURE_CORNER);
             b.resize(b.size() - 20);
             return b;
         }(),
         "cannot be decoded"},
        {"too large", "wide.png",
         encode_picture(PictureKind::png, MAX_PICTURE_SIDE + 1, 2, PICTURE_COLOUR, PICTURE_CORNER),
         "is larger than 4096 pixels a side"},
        {"absolute", "/tmp/zembrik-nowhere.png", {}, "does not name a file beside the page"},
        // An embedded bitmap stands in only for a missing file, never a bad one.
        {"undecodable under an embedded key", "ski.png", cut_png(), "cannot be decoded", "SKI"},
        {"no height at all", "flat.bmp", bmp_of_height(0x80000000u),
         "declares an impossible width or height"},
#if !defined(_WIN32) // under Wine the files would take their whole size on disk
        {"a 1 GiB file", "huge.bmp", bmp_of_height(8),
         "is 1073741824 bytes, more than the largest picture file of 68157440; not read", "pic",
         std::uintmax_t{1} << 30},
        {"one byte past the limit", "over.bmp", bmp_of_height(8),
         "more than the largest picture file", "pic", MAX_PICTURE_FILE_BYTES + 1},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two images of the one picture: still one warning.
        const std::string key = c.key;
        folder.write("page.txt", image_page(c.path, 1, key) + "<IMAGE " + key +
                                     ">1,500,500,100,100,0,NO</IMAGE>\n");
        if (!c.bytes.empty()) folder.write(c.path, c.bytes);
        if (c.grow_to != 0) std::filesystem::resize_file(folder.path(c.path), c.grow_to);
        files.read.clear();
        const Outcome r = run(page(), [&](HeadlessPort&, Application& app) {
            const PageComposition& pc = app.scene.composition;
            ASSERT_EQ(pc.image_surface_count, 2);
            for (int i = 0; i < 2; ++i) {
                const DrawSurface& s = pc.image_surfaces[i];
                EXPECT_TRUE(std::all_of(s.span().begin(), s.span().end(),
                                        [](uint32_t p) { return p == 0; }));
            }
        });
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(lines_with(r.messages, "warning:"), 1u) << r.messages;
        EXPECT_EQ(lines_with(r.messages, c.says), 1u) << r.messages;
        EXPECT_EQ(lines_with(r.messages, c.path), 1u) << r.messages;
        // At the BITMAP's path: line 4, after "<BITMAP pic>".
        EXPECT_EQ(r.messages.rfind(folder.path("page.txt") + ":4:13: warning: ", 0), 0u)
            << r.messages;
        // A file past the limit is refused on its size alone, never read.
        if (c.grow_to != 0) {
            EXPECT_EQ(files.reads_of(folder.path(c.path)), 0u);
        }
        if (!c.bytes.empty()) folder.remove(c.path);
    }
}

// Sizes as the file's text says them ("W H"): pictures of any size without writing them.
class SizeDecoder final : public PictureDecoder {
  public:
    PictureResult decode_picture(std::span<const uint8_t> bytes, DecodedBitmap& out) override {
        const std::string text(bytes.begin(), bytes.end());
        const std::size_t space = text.find(' ');
        out.width = std::stoi(text.substr(0, space));
        out.height = std::stoi(text.substr(space + 1));
        out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, PICTURE_COLOUR);
        return PictureResult::decoded;
    }
};

// The decoded pictures of a page share one budget: one that would pass it is refused
// with a warning and stays black, and a smaller one after it still fits.
TEST(AuthorPictures, DecodedPicturesShareOneBudget) {
    AuthorFolder folder;
    folder.write("a.pic", "4096 4000");
    folder.write("b.pic", "4096 200");
    folder.write("c.pic", "16 8");
    const std::string text = "<BITMAP a>a.pic,1,1</BITMAP><BITMAP b>b.pic,1,1</BITMAP>"
                             "<BITMAP c>c.pic,1,1</BITMAP>";
    auto pub = std::make_unique<Publication>();
    load_publication(*pub, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    StdFileAccess files;
    SizeDecoder decoder;
    EmbeddedBitmaps fallback;
    CollectingSink sink;
    AuthorPictures pictures(*pub, page_folder(folder.path("page.txt")), files, decoder, fallback,
                            sink);
    BitmapImage image;
    EXPECT_TRUE(pictures.load_bitmap("a", image));
    EXPECT_FALSE(pictures.load_bitmap("b", image));
    ASSERT_TRUE(pictures.load_bitmap("c", image));
    EXPECT_EQ(image.width, 16);
    ASSERT_EQ(sink.warnings.size(), 1u);
    EXPECT_NE(sink.warnings[0].message.find("is 4096 x 200 pixels, more than is left of the "
                                            "page's 16777216 picture pixels"),
              std::string::npos)
        << sink.warnings[0].message;
}

TEST_F(AuthorPage, EmbeddedBitmapsStandInForTheirMissingFiles) {
    // The embedded publication's own text, as a file with no pictures beside it.
    folder.write("page.txt",
                 std::string(reinterpret_cast<const char*>(embedded_publication().data()),
                             embedded_publication().size()));
    std::vector<uint32_t> from_file, embedded;
    const auto keep = [](std::vector<uint32_t>& out) {
        return [&out](HeadlessPort&, Application& app) {
            const PageComposition& pc = app.scene.composition;
            for (int i = 0; i < pc.image_surface_count; ++i)
                out.insert(out.end(), pc.image_surfaces[i].span().begin(),
                           pc.image_surfaces[i].span().end());
            out.insert(out.end(), app.scene.page_surface.span().begin(),
                       app.scene.page_surface.span().end());
        };
    };
    const Outcome file = run(page(), keep(from_file));
    run(LaunchOptions{}, keep(embedded));
    EXPECT_EQ(file.messages, "");
    ASSERT_FALSE(embedded.empty());
    EXPECT_TRUE(from_file == embedded);
}

TEST_F(AuthorPage, TheChosenPageIsShown) {
    // A blue box on page 1, the picture on page 2. PAGES 2 counts four pages: the cover
    // and the spreads that follow it.
    folder.write("page.txt",
                 image_page("pic.png", 2) + "<BOX>1,100,100,200,200,1,0FF0000h,0h</BOX>\n");
    folder.write("pic.png",
                 encode_picture(PictureKind::png, 16, 8, PICTURE_COLOUR, PICTURE_CORNER));
    struct Case {
        int32_t page;
        int32_t images;
        uint32_t at_image; // page_surface just inside the image's corner
        bool bare, past_end;
    };
    const Case cases[] = {{1, 0, 0x0000FF, false, false},
                          {2, 1, PICTURE_COLOUR, false, false},
                          {3, 0, PAPER, true, false},
                          {5, 0, PAPER, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        LaunchOptions o = page();
        o.page = c.page;
        const Outcome r = run(o, [&](HeadlessPort&, Application& app) {
            EXPECT_EQ(app.scene.composition.image_surface_count, c.images);
            EXPECT_EQ(at(app.scene.page_surface, 61, 46), c.at_image);
            if (!c.bare) return;
            // Bare paper wherever the video inset does not lie.
            const DrawSurface& s = app.scene.page_surface;
            for (int32_t y = 0; y < s.height; ++y)
                for (int32_t x = 0; x < s.width; ++x) {
                    const bool inset = x >= VIDEO_PAGE_X && x < VIDEO_PAGE_X + VIDEO_WIDTH &&
                                       y >= VIDEO_PAGE_Y && y < VIDEO_PAGE_Y + VIDEO_HEIGHT;
                    if (!inset && at(s, x, y) != PAPER) {
                        ADD_FAILURE() << "not paper at " << x << "," << y;
                        return;
                    }
                }
        });
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(lines_with(r.messages, "page 5 is past the last page (4)"), c.past_end ? 1u : 0u)
            << r.messages;
    }
}

// The example in docs/: it loads without a warning, its picture lies on the page pixel
// for pixel, from its IMAGE's top-left corner at (360, 54), and its caption, in the
// bold serif file beside it, stands white and centred on the strip from (348, 234) to
// (552, 261), as the guide says.
TEST_F(AuthorPage, TheDocumentedExampleShowsItsPicture) {
    const std::string example = std::string(ZEMBRIK_SOURCE_DIR) + "/docs/example/";
    StdFileAccess files;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(
        files.read_file((example + "pictures/hills.png").c_str(), MAX_PICTURE_FILE_BYTES, bytes));
    DecodedBitmap hills;
    ASSERT_EQ(decode_picture(bytes, hills), PictureResult::decoded);
    ASSERT_EQ(hills.width, 180);
    ASSERT_EQ(hills.height, 135);
    LaunchOptions o;
    o.publication_path = example + "page.txt";
    const Outcome r = run(o, [&](HeadlessPort&, Application& app) {
        const DrawSurface& page = app.scene.page_surface;
        int32_t wrong = 0;
        for (int32_t y = 0; y < hills.height; ++y)
            for (int32_t x = 0; x < hills.width; ++x)
                wrong += at(page, 360 + x, 54 + y) !=
                         hills.pixels[storage_index(hills.width, hills.height, x, y)];
        EXPECT_EQ(wrong, 0);
        int32_t left = INT32_MAX, right = -1, outside = 0;
        for (int32_t y = 0; y < page.height; ++y)
            for (int32_t x = 0; x < page.width; ++x) {
                if (at(page, x, y) != 0x00FFFFFFu) continue; // the caption's full ink
                if (x < 348 || x >= 552 || y < 234 || y >= 261) {
                    ++outside;
                    continue;
                }
                left = std::min(left, x);
                right = std::max(right, x);
            }
        EXPECT_EQ(outside, 0);
        ASSERT_GE(right, 0) << "no caption";
        EXPECT_GT(right - left, 100) << "thirteen characters at 20 pixels";
        EXPECT_LE(std::abs((left - 348) - (551 - right)), 2) << left << ".." << right;
    });
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.messages, "");
}

TEST_F(AuthorPage, TheClipIsTheOneNamed) {
    LaunchOptions named;
    named.clip_path = "/somewhere/else.avi";
    run(named);
    EXPECT_EQ(clip.opened_name, "/somewhere/else.avi");
    run(LaunchOptions{});
    EXPECT_EQ(clip.opened_name, "globe.avi");
}

} // namespace
} // namespace zembrik::test
