// Feeds arbitrary bytes to the content loader as a scene, a template and an
// asset. Anything but a ContentError escaping, a crash or a leak is a bug.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/platform/content/fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    test::ContentFixture f;
    f.file("templates/body.json", R"({"name": "Body", "components": [{"type": "Mover"}], "children": [{"name": "Hand"}]})");
    for (const char* as : {"scenes/fuzz.json", "templates/fuzz.json", "assets/fuzz.json"}) {
        f.content.clear_cache();
        f.file(as, text);
        try {
            std::string path = as;
            if (path.rfind("scenes/", 0) == 0)
                eng::build_scene(*f.content.load_scene(path), f.engine.active_scene());
            else if (path.rfind("templates/", 0) == 0)
                eng::instantiate(*f.content.load_template(path));
            else
                f.content.load_asset<test::Palette>(path);
        } catch (const eng::ContentError&) {
        }
    }
    return 0;
}
