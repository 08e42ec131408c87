// Runs zembrik-inspect on fixture files and reads back its JSON and exit code.
#include "mini_json.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The texts are full copies with Unix line ends, so they stay good when a later run in the same
// test overwrites the output files.
struct ToolRun {
    int exit_code;
    std::string out;
    std::string err;
};

// Bytes come back as they are, "\r\n" included. A file that cannot be opened gives an empty string
// and no error, so a caller that needs the content must check for empty.
std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Binary mode keeps "\r\n" and the byte counts the tests rely on. The temporary stream closes at
// the end of its statement, so the file is complete before the tool starts. The tests share one
// temp folder, so a name must belong to a single test.
std::string fixture(const std::string& name, std::string_view content) {
    const std::string path = testing::TempDir() + "inspect_" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// A shell word: single quotes for sh, double quotes for cmd.exe. Built by appending:
// GCC 12 warns falsely (-Wrestrict) on "'" + std::string.
std::string quoted(const std::string& s) {
#ifdef _WIN32
    constexpr char QUOTE = '"';
#else
    constexpr char QUOTE = '\'';
#endif
    std::string q;
    // Nothing inside s is escaped, so s must not hold the quote character itself.
    q += QUOTE;
    q += s;
    q += QUOTE;
    return q;
}

// std::system's result as the program's exit code, or -1 when it did not exit.
int exit_code(int status) {
#ifdef _WIN32
    return status; // cmd.exe hands back the program's exit code
#else
    // On POSIX the status packs more than the code: on Linux an exit code of 2 arrives as 512, and
    // WEXITSTATUS takes the 2 back out.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

// The tool's text output with its line ends as on Linux: Windows writes "\r\n".
std::string unix_lines(std::string text) {
#ifdef _WIN32
    std::string out;
    // Only a '\r' right before a '\n' is dropped: "a\r\nb\r" becomes "a\nb\r", so a stray '\r'
    // still shows up in a comparison.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
#else
    return text;
#endif
}

// args goes to the shell as written, so callers quote paths themselves, and "a b" arrives as two
// arguments. An empty string runs the tool on its built-in publication. Call it only inside a
// running test, since the output files take their names from that test.
ToolRun inspect(const std::string& args) {
    // CTest runs the cases in parallel: each keeps its own output files.
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    // Runs within one test share these two files. The shell empties them at each redirect, so no
    // run sees the output of an earlier one.
    const std::string out = testing::TempDir() + "inspect_stdout_" + name;
    const std::string err = testing::TempDir() + "inspect_stderr_" + name;
    std::string command = quoted(ZEMBRIK_INSPECT);
    command += ' ';
    command += args;
    command += " >" + quoted(out) + " 2>" + quoted(err);
#ifdef _WIN32
    // cmd.exe drops the first and last quote of a line that starts with one.
    command = '"' + command + '"';
#endif
    // system returns only after the shell has ended, so both files are finished when the next line
    // reads them.
    const int status = std::system(command.c_str());
    return {exit_code(status), unix_lines(read_all(out)), unix_lines(read_all(err))};
}

TEST(InspectTool, EmbeddedPublication) {
    const ToolRun run = inspect("");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const json::Value doc = json::parse(run.out);
    EXPECT_EQ(doc["text_length"].number, 990);
    EXPECT_EQ(doc["text_arena_size"].number, 2048);
    // Opening and closing tags both count: 24 tags make the 12 pairs checked below.
    EXPECT_EQ(doc["tag_count"].number, 24);
    EXPECT_EQ(doc["header"]["title"].text, "3D Demo");
    EXPECT_EQ(doc["header"]["paper_colour"].number, 0xF3F3F3);
    EXPECT_EQ(doc["header"]["half_width"].number, 300);
    ASSERT_EQ(doc["pairs"].items.size(), 12u);
    EXPECT_EQ(doc["pairs"][0]["kind"].number, 1);
    EXPECT_EQ(doc["pairs"][11]["kind"].number, 12);
    // References like this one point into doc, so doc has to be a named value that outlives them.
    const json::Value& boxes = doc["tables"]["box"];
    EXPECT_EQ(boxes["count"].number, 3);
    EXPECT_EQ(boxes["counted_bytes"].number, 80);
    EXPECT_EQ(boxes["records"][0]["fill_colour"].number, 0x80FFFF);
    EXPECT_EQ(boxes["records"][2]["layer"].number, 3);
    const json::Value& image = doc["tables"]["image"]["records"][1];
    EXPECT_EQ(image["bitmap_path"].text, "images\\kasai.bmp");
    EXPECT_EQ(image["x"].number, 95);
    EXPECT_EQ(doc["tables"]["bitmap"]["records"][0]["key"].text, "ski");
    // Element types that the publication does not use still have a table in the output, with a
    // count of 0.
    for (const char* t : {"string", "text", "link", "template_pages", "font"})
        EXPECT_EQ(doc["tables"][t]["count"].number, 0) << t;
}

// The whole document, field for field and byte for byte, against a copy checked by hand
// against resources/PubContent.txt. When the output changes on purpose, regenerate it
//   build/release/tools/inspect/zembrik-inspect > tests/content/golden/pub_content.json
// and check every changed field against the mark-up before committing it.
TEST(InspectTool, EmbeddedPublicationMatchesTheStoredCopy) {
    const ToolRun run = inspect("");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string golden = read_all(ZEMBRIK_INSPECT_GOLDEN);
    // A missing golden file reads as empty. Stopping here names its path instead of reporting a
    // difference at byte 0.
    ASSERT_FALSE(golden.empty()) << ZEMBRIK_INSPECT_GOLDEN;
    // The four-iterator mismatch stops at the end of the shorter text, so when one text is the
    // beginning of the other, at is the shorter one's length.
    const size_t at = static_cast<size_t>(
        std::mismatch(run.out.begin(), run.out.end(), golden.begin(), golden.end()).first -
        run.out.begin());
    // The excerpt starts up to 60 bytes before the difference: 200 gives 140, and 30 gives 0
    // instead of wrapping below zero. from never exceeds at, which lies within both texts, so
    // neither substr can throw.
    const size_t from = at < 60 ? 0 : at - 60;
    // Comparing inside EXPECT_TRUE keeps gtest from printing both documents whole; the message
    // shows 120 bytes of each.
    EXPECT_TRUE(run.out == golden)
        << "first difference at byte " << at << ":\n  printed ..." << run.out.substr(from, 120)
        << "\n  stored  ..." << golden.substr(from, 120);
}

TEST(InspectTool, RecordsOfAFixture) {
    // The TEXT named q takes its body from the STRING named q, while the TEXT named none has no
    // such partner. The string holds quotes, a backslash and the byte 1 to put the tool's escaping
    // to the test.
    const std::string path = fixture(
        "records.txt",
        "<STRING q>say \"hi\"\\\x01</STRING>\r\n"
        "<TEXT q>1,2,3,4,5,n,6,0FFh,0h,RIGHT,YES,NO,NO,NO,NO,NO</TEXT><TEXT none>1</TEXT>\r\n"
        "<LINK>1,PAGE,7,Next,0,0,100,100</LINK><LINK>1,WEB,example-page,Home,0,0,1,1</LINK>\r\n"
        "<TEMPLATEPAGES 2>1,4,5</TEMPLATEPAGES><FONT body>Arial,12</FONT>");
    const ToolRun run = inspect(quoted(path));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const json::Value doc = json::parse(run.out);
    const json::Value& tables = doc["tables"];
    EXPECT_EQ(tables["string"]["records"][0]["text"].text, "say \"hi\"\\\x01");
    EXPECT_EQ(tables["text"]["records"][0]["body"].text, "say \"hi\"\\\x01");
    EXPECT_EQ(tables["text"]["records"][0]["style"].number, 0x082);
    EXPECT_EQ(tables["text"]["records"][0]["second_name"].text, "n");
    // A body without a matching STRING is null, not an empty string. The run still ends with 0,
    // and the gap is reported on stderr.
    EXPECT_TRUE(tables["text"]["records"][1]["body"].is_null);
    // The type of target depends on the link: PAGE gives a number, WEB keeps text, and
    // target_length is then its length, 12 for "example-page".
    EXPECT_EQ(tables["link"]["records"][0]["target"].kind, json::Value::NUMBER);
    EXPECT_EQ(tables["link"]["records"][0]["target"].number, 7);
    EXPECT_EQ(tables["link"]["records"][1]["target"].text, "example-page");
    EXPECT_EQ(tables["link"]["records"][1]["target_length"].number, 12);
    EXPECT_EQ(tables["template_pages"]["records"][0]["entry_count"].number, 3);
    EXPECT_EQ(tables["font"]["records"][0]["field_3"].text, "12");
    // The escapes stay in the output as \u00XX and \", \\.
    EXPECT_NE(run.out.find(R"("say \"hi\"\\\u0001")"), std::string::npos);
    EXPECT_NE(run.err.find("names no STRING"), std::string::npos);
}

TEST(InspectTool, WarningsGoToStderrWithLineAndColumn) {
    const std::string text = "<TITLE>T</TITLE>\r\n\r\n  <BOX>1,2</BOX>\r\n";
    const std::string path = fixture("warn.txt", text);
    const ToolRun relaxed = inspect(quoted(path));
    EXPECT_EQ(relaxed.exit_code, 0);
    EXPECT_NE(relaxed.err.find(path + ":3:8: warning: BOX element has 2 of its 8 fields"),
              std::string::npos)
        << relaxed.err;
    const ToolRun strict = inspect("--strict " + quoted(path));
    EXPECT_EQ(strict.exit_code, 1);
    EXPECT_EQ(strict.out, relaxed.out); // the JSON does not depend on the warnings

    const std::string clean = fixture("clean.txt", "<TITLE>T</TITLE>");
    const ToolRun ok = inspect("--strict " + quoted(clean));
    EXPECT_EQ(ok.exit_code, 0);
    EXPECT_EQ(ok.err, "");
    EXPECT_EQ(json::parse(ok.out)["header"]["title"].text, "T");
}

// Every way a page can show otherwise than it is written draws one warning at its place,
// and --strict fails on it; what is read stays as the format reads it.
TEST(InspectTool, WarnsAboutWhatTheViewerWouldShowOtherwise) {
    const auto repeat = [](const std::string& element, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += element + "\n";
        return out;
    };
    // A BMP header claiming 4097 x 1 pixels, and one cut before its size.
    std::string huge_bmp = "BM" + std::string(16, '\0') + std::string("\x01\x10\0\0\x01\0\0\0", 8);
    // A BMP holds its width at byte 18 in little-endian order: 01 10 00 00 is 0x1001, or 4097.
    // These zeros bring the file to 66 bytes, so it is not refused for a header cut short.
    huge_bmp += std::string(40, '\0');
    const std::string image = "<IMAGE p>1,0,0,100,100,0,NO</IMAGE>";
    const struct Case {
        const char* name;
        std::string text;
        std::string picture; // written as the picture "pic.bmp" beside the page when not empty
        // Columns count from 1. A bad field is reported at its own first character: "<BOX>1," is 7
        // characters long, so the second field is at 1:8. A bad header value is reported at its
        // tag, 1:1.
        std::string warning; // LINE:COLUMN: warning: the start of the text
        std::vector<std::string> path; // into the JSON, and the number read there
        // The numbers follow from plain digit arithmetic on odd characters. "45O" is 450 + ('O' -
        // '0') = 450 + 31 = 481. In " 100" the blank less '0' is 240 as a byte, 240 * 1000 + 100
        // is 240100, and its low 16 bits are 43492. In "-5" the sign gives 253, so 2530 + 5 =
        // 2535. In "0FF" the last character is taken for the h, which leaves 0xF.
        int64_t read = 0;
    } cases[] = {
        {"missing picture",
         "<BITMAP p>none.png,1,1</BITMAP>" + image,
         "",
         "1:11: warning: cannot read picture file \"",
         {},
         0},
        {"not a picture",
         "<BITMAP p>pic.bmp,1,1</BITMAP>" + image,
         "hello",
         "1:11: warning: picture file \"",
         {},
         0},
        {"undecodable picture",
         "<BITMAP p>pic.bmp,1,1</BITMAP>" + image,
         "BM\x10\0",
         "1:11: warning: picture file \"",
         {},
         0},
        {"picture too large",
         "<BITMAP p>pic.bmp,1,1</BITMAP>" + image,
         huge_bmp,
         "1:11: warning: picture file \"",
         {},
         0},
        {"blanks in a number",
         "<BOX>1, 100, 100,1,1,0,0h,0h</BOX>",
         "",
         "1:8: warning: number \" 100\" holds a blank",
         {"tables", "box", "records", "0", "x"},
         43492},
        {"lower-case hex",
         "<BOX>1,1,1,1,1,0,0ffh,0h</BOX>",
         "",
         "1:18: warning: colour \"0ffh\" has lower-case hex digits",
         {"tables", "box", "records", "0", "fill_colour"},
         799},
        {"colour without its h",
         "<BOX>1,1,1,1,1,0,0FFh,0FF</BOX>",
         "",
         "1:23: warning: colour \"0FF\" does not end in h",
         {"tables", "box", "records", "0", "outline_colour"},
         0xF},
        {"unknown colour name",
         "<PAPERCOLOR>Pink</PAPERCOLOR>",
         "",
         "1:1: warning: PAPERCOLOR value \"Pink\" is no colour name",
         {"header", "paper_colour"},
         0},
        {"colour name in the wrong case",
         "<PAPERCOLOR>white</PAPERCOLOR>",
         "",
         "1:1: warning: PAPERCOLOR value \"white\" is no colour name",
         {"header", "paper_colour"},
         0},
        {"colour as #RRGGBB",
         "<MASKCOLOR>#FFFFFF</MASKCOLOR>",
         "",
         "1:1: warning: MASKCOLOR value \"#FFFFFF\" is no colour name",
         {"header", "mask_colour"},
         0},
        {"SIZE with a third value",
         "<SIZE>600,450,3</SIZE>",
         "",
         "1:1: warning: SIZE has a third value",
         {"header", "page_height"},
         4503},
        {"letter in a header decimal",
         "<PAGES>1O</PAGES>",
         "",
         "1:1: warning: PAGES value \"1O\" holds \"O\"",
         {"header", "page_count"},
         2},
        {"letter in an element decimal",
         "<BOX>1,45O,1,1,1,0,0h,0h</BOX>",
         "",
         "1:8: warning: number \"45O\" holds \"O\"",
         {"tables", "box", "records", "0", "x"},
         481},
        {"a sign",
         "<BOX>1,-5,1,1,1,0,0h,0h</BOX>",
         "",
         "1:8: warning: number \"-5\" holds a sign",
         {"tables", "box", "records", "0", "x"},
         2535},
        {"neither YES nor NO",
         "<BITMAP p>none.png,1,1</BITMAP><IMAGE p>1,0,0,1,1,0,N</IMAGE>",
         "",
         "1:53: warning: \"N\" is neither YES nor NO; it reads as YES",
         {"tables", "image", "records", "0", "flag"},
         1},
        {"misspelt tag",
         "<BOXX>1,1,1,1,1,0,0h,0h</BOX>",
         "",
         "1:1: warning: tag \"<BOXX\" is read as \"<BOX>\"",
         {"tables", "box", "count"},
         1},
        {"boxes past what a page draws",
         repeat("<BOX>1,1,1,1,1,0,0h,0h</BOX>", 300),
         "",
         "256:1: warning: page 1 has 300 boxes",
         {"tables", "box", "count"},
         300},
        {"images past what a page draws",
         "<BITMAP p>pic.bmp,1,1</BITMAP>\n" + repeat("<IMAGE p>1,0,0,1,1,0,NO</IMAGE>", 70),
         std::string("BM") + std::string(16, '\0') + std::string("\x01\0\0\0\x01\0\0\0", 8),
         "66:1: warning: page 1 has 70 images",
         {"tables", "image", "count"},
         70},
        {"empty page", "", "", "1:1: warning: the publication is empty", {}, 0},
    };
    for (const Case& c : cases) {
        std::string id = c.name;
        std::replace(id.begin(), id.end(), ' ', '_');
        const std::string page = fixture("lint_" + id + ".txt", c.text);
        if (!c.picture.empty()) {
            // The name carries no prefix because the mark-up asks for "pic.bmp" and the tool looks
            // beside the page. No other test may use this name in the shared folder.
            const std::string picture = testing::TempDir() + "pic.bmp";
            std::ofstream(picture, std::ios::binary) << c.picture;
        }
        const ToolRun run = inspect("--strict " + quoted(page));
        // Removed after each case, so that the next page cannot find an old picture. When the case
        // wrote none, remove fails and nothing depends on that.
        std::remove((testing::TempDir() + "pic.bmp").c_str());
        EXPECT_EQ(run.exit_code, 1) << c.name << ": " << run.err;
        // Searching stderr, not comparing it whole, leaves room for further warnings, as on the
        // page with the N field, whose none.png is missing too.
        EXPECT_NE(run.err.find(page + ":" + c.warning), std::string::npos) << c.name << ":\n"
                                                                           << run.err;
        if (c.path.empty()) continue;
        const json::Value doc = json::parse(run.out);
        const json::Value* v = &doc;
        // A step that starts with a digit goes through the index overload, any other through the
        // key overload: "records", "0", "x" reads field x of the first record.
        for (const std::string& step : c.path)
            v = step[0] >= '0' && step[0] <= '9' ? &(*v)[std::stoul(step)] : &(*v)[step];
        EXPECT_EQ(v->number, c.read) << c.name;
    }
}

TEST(InspectTool, UnreadableFileAndBadUsageExitTwo) {
    // Exit code 2 comes with an empty stdout, unlike the 1 of --strict, which still prints the
    // JSON.
    const struct {
        std::string args;
        std::string_view message;
    } cases[] = {
        {quoted(testing::TempDir() + "no-such-file.txt"), "cannot read"},
        {quoted(testing::TempDir()), "cannot read"}, // a directory
        {"--bogus", "unknown option"},
        {"a b", "unexpected argument b"},
    };
    for (const auto& c : cases) {
        const ToolRun run = inspect(c.args);
        EXPECT_EQ(run.exit_code, 2) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
    }
}

TEST(InspectTool, EmptyFileIsAnEmptyPublication) {
    const ToolRun run = inspect(quoted(fixture("empty.txt", "")));
    ASSERT_EQ(run.exit_code, 0);
    const json::Value doc = json::parse(run.out);
    EXPECT_EQ(doc["text_length"].number, 0);
    // An empty text gets the same arena size as the 990 bytes of the built-in publication.
    EXPECT_EQ(doc["text_arena_size"].number, 2048);
    EXPECT_TRUE(doc["pairs"].items.empty());
    EXPECT_EQ(doc["header"]["title"].text, "3D Publication");
}

TEST(InspectTool, FilesLargerThanTheLargestPublicationAreRefused) {
    // --help states the largest publication
    const ToolRun help = inspect("--help");
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_NE(help.out.find("at most 4194304 bytes (4 MiB)"), std::string::npos) << help.out;

    const std::size_t largest = 4u << 20;
    // The limit itself must pass and one byte more must fail, which pins the comparison at its
    // edge. The third size, 12 MiB, lies far beyond it.
    const struct {
        std::size_t size;
        int exit_code;
    } cases[] = {{largest, 0}, {largest + 1, 2}, {3 * largest, 2}};
    for (const auto& c : cases) {
        const std::string path =
            fixture("large_" + std::to_string(c.size) + ".txt", std::string(c.size, 'x'));
        const ToolRun run = inspect(quoted(path));
        EXPECT_EQ(run.exit_code, c.exit_code) << c.size;
        if (c.exit_code == 2) {
            EXPECT_EQ(run.out, "") << c.size;
            EXPECT_NE(run.err.find(path + " is larger than the largest publication, 4194304 bytes"),
                      std::string::npos)
                << run.err;
        } else {
            EXPECT_EQ(json::parse(run.out)["text_length"].number, static_cast<double>(c.size));
        }
        // These files take up to 12 MiB each, so they are not left in the temp folder.
        std::remove(path.c_str());
    }
}

} // namespace
