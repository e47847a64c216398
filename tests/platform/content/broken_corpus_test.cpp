// Every file of the broken corpus (also the fuzzer's seeds) fails with a
// ContentError and never crashes; run under ASan, it also never leaks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/platform/content/fixture.h"

// Each file is tried as a scene, a template and an asset, since the same bytes take a different
// path through the loader each time.
TEST(ContentCorpus, EveryBrokenFileIsRefusedWithAContentError) {
    namespace fs = std::filesystem;
    int files = 0;
    for (auto& entry : fs::directory_iterator(RUMBLE_BROKEN_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        test::ContentFixture f;
        // Gives a broken file that refers to this template something valid to find, so its own
        // fault is what gets reported.
        f.file("templates/body.json", R"({"name": "Body", "components": [{"type": "Mover"}]})");
        for (const char* as : {"scenes/fuzz.json", "templates/fuzz.json", "assets/fuzz.json"}) {
            f.content.clear_cache();
            f.file(as, ss.str());
            // Loading and building sit in one block, so an error at either stage counts.
            EXPECT_THROW(
                {
                    if (std::string(as).rfind("scenes/", 0) == 0)
                        eng::build_scene(*f.content.load_scene(as), f.engine.active_scene());
                    else if (std::string(as).rfind("templates/", 0) == 0)
                        eng::instantiate(*f.content.load_template(as));
                    else
                        f.content.load_asset<test::Palette>(as);
                },
                eng::ContentError)
                << entry.path() << " as " << as;
        }
        ++files;
    }
    // An empty folder would run no checks and pass, hence the minimum.
    EXPECT_GE(files, 10) << "the broken corpus went missing";
}
