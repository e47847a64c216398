// Content that must never load: files that reach outside the content folder or
// are not plain files, paths with a NUL, duplicate keys, files past the size
// bound, nesting past the depth bound, and templates that expand past the
// object limit. Each is refused with the file and the JSON pointer of the place
// that asked for it, and nothing of the scene is built.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <gtest/gtest.h>

#include "platform/content/json_read.h"
#include "tests/platform/content/fixture.h"

using namespace eng;
using test::DiskContentFixture;

namespace {

// Valid content, so a case that places it can only be refused for the path or the kind of file
// that leads to it.
const char* kBody = R"({"name": "Body", "components": [{"type": "Mover"}]})";
const char* kPalette = R"({"type": "Palette", "colors": [[1, 0, 0]]})";

// A scene with one root that places `template_path`.
std::string placing(const std::string& template_path) {
    // The path is spliced in without JSON escaping, so an escape sequence passed by a caller
    // reaches the JSON reader as an escape. The template entry sits at /objects/0/template, the
    // pointer that cases refused at the scene expect.
    return R"({"name": "S", "objects": [{"template": ")" + template_path + R"("}]})";
}
// A scene with one root whose Mover reads its palette from `asset_path`.
std::string palette_from(const std::string& asset_path) {
    return R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "Mover", "palette": ")" + asset_path +
           R"("}]}]})";
}

// Ten templates of about 4 KB, each placing the one before a hundred times:
// b9 would be 10^18 objects; b3 passes a million.
void write_bombs(const DiskContentFixture& d) {
    // Sizes grow as 1 + 100 × the size before: b0 is 1 object, b1 101, b2 10,101 and b3 1,010,101.
    // In b3 the root and the first 99 children make 1 + 99 × 10,101 = 1,000,000 objects, so the
    // child at index 99 is the one that goes past a million.
    d.write("templates/b0.json", R"({"name": "L"})");
    for (int k = 1; k <= 9; ++k) {
        std::string children;
        for (int i = 0; i < 100; ++i)
            children += std::string(i ? "," : "") + R"({"template": "templates/b)" + std::to_string(k - 1) + R"(.json"})";
        d.write("templates/b" + std::to_string(k) + ".json",
                R"({"name": "B)" + std::to_string(k) + R"(", "children": [)" + children + "]}");
    }
}

// `levels` objects, each the only child of the one before, around `inner`.
std::string nested_objects(int levels, const std::string& inner) {
    // Builds from the inside out, so `inner` ends up at "/children/0" repeated `levels` times.
    // With zero levels it comes back unchanged.
    std::string s = inner;
    for (int i = 0; i < levels; ++i) s = R"({"name": "N", "children": [)" + s + "]}";
    return s;
}

// A depth of 3 gives [[[]]]. The depth must not be negative, since the cast would turn it into a
// huge length.
std::string nested_arrays(int depth) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); }

// One row of the table: `setup` puts the files on disk, and the other fields say which error
// loading them must raise.
struct Refusal {
    const char* what;
    std::function<void(const DiskContentFixture&)> setup;  // writes scenes/s.json and what it needs
    // The file that asked for the bad one when the path, kind or size is at fault, but the file
    // itself when its own contents are.
    const char* error_file;
    // Owns its text, because some rows build the pointer in a lambda whose temporary string would
    // not outlive the row's construction.
    std::string pointer;
    const char* expected;  // a piece of the message
};

// GoogleTest finds this by argument-dependent lookup and prints the case's words instead of the
// raw bytes of the struct.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.what; }

class ContentRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(ContentRefusals, NameTheFileAndPlaceAndBuildNothing) {
    const Refusal& r = GetParam();
    DiskContentFixture d;
    d.write("templates/body.json", kBody);
    // Also makes the palettes folder exist, which the "folder as an asset" case then names as if
    // it were a file.
    d.write("palettes/warm.json", kPalette);
    r.setup(d);
    // Taken after the setup and just before the load, so objects that the fixture itself holds
    // don't affect the comparison.
    const std::size_t objects_before = d.f.engine.object_count();
    try {
        // Loading and building share one try block, so the refusal may come from either step. An
        // exception of another type isn't caught here and fails the test.
        build_scene(*d.f.content.load_scene("scenes/s.json"), d.f.engine.active_scene());
        FAIL() << r.what << ": loaded without an error";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), r.error_file) << e.what();
        EXPECT_EQ(e.pointer(), r.pointer) << e.what();
        EXPECT_NE(std::string(e.what()).find(r.expected), std::string::npos) << e.what();
    }
    // Reached only after a ContentError, since FAIL returns from the test. An equal count shows
    // that no part of the scene was left behind.
    EXPECT_EQ(d.f.engine.object_count(), objects_before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ContentRefusals,
    ::testing::Values(
        Refusal{"symlink out of the folder",
                [](const DiskContentFixture& d) {
                    // Written through `folder` rather than through the content fixture, so it
                    // lands outside the content root. Its text is a valid template, which leaves
                    // its location as the only reason to refuse it.
                    auto outside = d.folder.write("elsewhere/secret.json", kBody);
                    d.link("templates/out.json", outside);
                    d.write("scenes/s.json", placing("templates/out.json"));
                },
                "scenes/s.json", "/objects/0/template", "leads out of it"},
        Refusal{"symlink to a device",
                [](const DiskContentFixture& d) {
                    // The device never reaches an end of file, so a reader that opened it and read
                    // to the end would not return.
                    d.link("palettes/zero.json", "/dev/zero");
                    d.write("scenes/s.json", palette_from("palettes/zero.json"));
                },
                "scenes/s.json", "/objects/0/components/0/palette", "leads out of it"},
        Refusal{"pipe inside the folder",
                [](const DiskContentFixture& d) {
                    std::filesystem::create_directories(d.f.content.root() / "palettes");
                    // A blocking open of a pipe with no writer waits forever, so the kind of file
                    // has to be checked before such an open. A failed ASSERT here leaves only this
                    // lambda, and the test goes on to the load.
                    ASSERT_EQ(::mkfifo((d.f.content.root() / "palettes/pipe.json").c_str(), 0600), 0);
                    d.write("scenes/s.json", palette_from("palettes/pipe.json"));
                },
                "scenes/s.json", "/objects/0/components/0/palette", "not a plain file"},
        Refusal{"folder as an asset",
                [](const DiskContentFixture& d) { d.write("scenes/s.json", palette_from("palettes")); },
                "scenes/s.json", "/objects/0/components/0/palette", "is a folder"},
        Refusal{"NUL in a path",
                [](const DiskContentFixture& d) {
                    d.write("scenes/s.json", placing(R"(templates/body.json\u0000.png)"));
                },
                "scenes/s.json", "/objects/0/template", "without NUL"},
        Refusal{"duplicate key",
                [](const DiskContentFixture& d) {
                    // Another key stands between the two, so comparing only neighbouring keys
                    // would miss the repeat.
                    d.write("scenes/s.json", R"({"name": "S", "objects": [
                        {"name": "A", "components": [{"type": "Mover", "speed": 1, "lives": 2, "speed": 3}]}]})");
                },
                "scenes/s.json", "/objects/0/components/0/speed", "\"speed\" is given twice"},
        Refusal{"duplicate key inside a placed template",
                [](const DiskContentFixture& d) {
                    // The fault lies in the template's own text, so the error names the template
                    // and a pointer within it, not the scene that places it.
                    d.write("templates/twice.json", R"({"name": "T", "tag": "a", "tag": "b"})");
                    d.write("scenes/s.json", placing("templates/twice.json"));
                },
                "templates/twice.json", "/tag", "given twice"},
        Refusal{"oversized file",
                [](const DiskContentFixture& d) {
                    auto big = d.write("templates/big.json", "{}");
                    // One byte over the bound: 16,777,216 + 1.
                    std::filesystem::resize_file(big, kMaxContentFileBytes + 1);  // sparse: nothing is written
                    d.write("scenes/s.json", placing("templates/big.json"));
                },
                "scenes/s.json", "/objects/0/template", "at most 16777216 bytes"},
        Refusal{"expansion past the object limit names the chain",
                [](const DiskContentFixture& d) {
                    write_bombs(d);
                    d.write("scenes/s.json", placing("templates/b9.json"));
                },
                "templates/b3.json", "/children/99/template",
                "(scenes/s.json → templates/b9.json → templates/b8.json → templates/b7.json → templates/b6.json → "
                "templates/b5.json → templates/b4.json → templates/b3.json → templates/b2.json)"},
        Refusal{"templates read inside one another past the file nesting bound",
                [](const DiskContentFixture& d) {
                    for (int k = 0; k < 70; ++k)
                        d.write("templates/c" + std::to_string(k) + ".json",
                                R"({"base": "templates/c)" + std::to_string(k + 1) + R"(.json"})");
                    // Ends the chain in a real template, so the bound on depth is the only thing
                    // that can stop the load.
                    d.write("templates/c70.json", R"({"name": "End"})");
                    d.write("scenes/s.json", placing("templates/c0.json"));
                },
                // The scene and c0..c62 are 64 files; c62 asks for the 65th.
                "templates/c62.json", "/base", "at most 64 deep"},
        Refusal{"placed templates deepening the tree past its bound",
                [](const DiskContentFixture& d) {
                    // 110 wrappers and the leaf make 111 levels, which is within the bound of 200.
                    // Under the 100 wrappers of deeper.json they reach 211, so the excess shows
                    // only when the two are put together.
                    d.write("templates/deep.json", nested_objects(110, R"({"name": "Leaf"})"));
                    d.write("templates/deeper.json", nested_objects(100, R"({"template": "templates/deep.json"})"));
                    d.write("scenes/s.json", placing("templates/deeper.json"));
                },
                "templates/deeper.json",
                [] {
                    std::string p;
                    // Walks down the 100 wrappers of deeper.json to the entry that places
                    // deep.json, where the error is expected.
                    for (int i = 0; i < 100; ++i) p += "/children/0";
                    return p + "/template";
                }(),
                "at most 200 levels deep"},
        Refusal{"deep nesting",
                [](const DiskContentFixture& d) {
                    // Five levels around 300 arrays make 305, past the bound of 256.
                    d.write("scenes/s.json", R"({"name": "S", "objects": [{"name": "A", "components": [
                        {"type": "Mover", "tunings": )" + nested_arrays(300) + "}]}]}");
                },
                // The document, its objects list, the entry, its components list
                // and the component are five levels; the sixth is the first array.
                "scenes/s.json",
                [] {
                    std::string p = "/objects/0/components/0/tunings";
                    // Level 6 is the value of "tunings" itself and needs no "/0". The loop adds
                    // one for each of the levels 6 to 256, 251 in all, which points at the array
                    // on level 257, the first past the bound.
                    for (int level = 6; level <= kMaxJsonNesting; ++level) p += "/0";
                    return p;
                }(),
                "nested at most 256 levels"}),
    [](const auto& info) {
        std::string n = info.param.what;
        // GoogleTest allows only letters, digits and underscores in these names, so "NUL in a
        // path" becomes NUL_in_a_path. The cast is needed because isalnum is undefined for
        // negative char values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(ContentPaths, ALinkThatStaysInsideTheFolderLoadsButAFileReadStraightIsRefusedByItsOwnName) {
    DiskContentFixture d;
    d.write("templates/body.json", kBody);
    d.link("templates/alias.json", "body.json");  // relative: resolves inside the folder
    // A link to a folder with an absolute target: what counts is where the path ends up, not how
    // the link is written.
    d.link("shared", d.f.content.root() / "templates");
    auto t = d.f.content.load_template("templates/alias.json");
    EXPECT_EQ(t->name(), "Body");
    EXPECT_EQ(d.f.content.load_template("shared/body.json")->name(), "Body");

    // Straight loads name the file itself, at the top.
    d.link("templates/passwd.json", "/etc/passwd");
    // The explicit length of 21 covers the 19 characters of the path, the NUL and the "x". Without
    // it the string would end at the NUL and name a valid template.
    for (const std::string& path : {std::string("templates/passwd.json"), std::string("templates"),
                                   std::string("templates/body.json\0x", 21)}) {
        try {
            d.f.content.load_template(path);
            // Records the failure without returning, so the remaining paths are still tried.
            ADD_FAILURE() << path << " loaded";
        } catch (const ContentError& e) {
            // Compares whole strings, so the name in the error must keep the NUL and what follows
            // it.
            EXPECT_EQ(e.file(), path);
            EXPECT_EQ(e.pointer(), "");
        }
    }
}

TEST(ContentLimits, AScenePassingTheObjectLimitByOneIsRefusedWhereItPassesIt) {
    test::ContentFixture f;
    // Three placements of a ten-object template (a root and nine children) and one more object
    // make exactly 31.
    f.content.set_object_limit(31);
    f.file("templates/ten.json", R"({"name": "T", "children": [{"name": "1"}, {"name": "2"}, {"name": "3"},
        {"name": "4"}, {"name": "5"}, {"name": "6"}, {"name": "7"}, {"name": "8"}, {"name": "9"}]})");
    const std::string three = R"({"template": "templates/ten.json"}, {"template": "templates/ten.json"},
                                 {"template": "templates/ten.json"})";
    f.file("scenes/at.json", R"({"name": "At", "objects": [)" + three + R"(, {"name": "Last"}]})");
    f.file("scenes/past.json",
           R"({"name": "Past", "objects": [)" + three + R"(, {"name": "Last", "children": [{"name": "One"}]}]})");
    // Reaching the limit exactly is allowed; only the next object is refused.
    EXPECT_EQ(f.content.load_scene("scenes/at.json")->object_count(), 31u);
    try {
        f.content.load_scene("scenes/past.json");
        FAIL() << "32 objects loaded past a limit of 31";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), "scenes/past.json");
        // "Last" is object 31 and still fits. Its child "One" is the 32nd, so the pointer names
        // the child and not the root above it.
        EXPECT_EQ(e.pointer(), "/objects/3/children/0") << e.what();
        EXPECT_NE(std::string(e.what()).find("at most 31 objects"), std::string::npos) << e.what();
    }
}

}  // namespace
