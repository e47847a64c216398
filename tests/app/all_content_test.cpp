// Every file under content/ loads with the game's full registration: scenes,
// templates and assets alike. A typo in any of them fails here, naming the
// file and the place, long before a player meets it.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/game.h"
#include "app/registration.h"
#include "platform/content/content.h"
#include "platform/content/template.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/device/device.h"
#include "platform/physics/physics_world.h"

TEST(AllContent, EveryFileLoadsAndEveryTemplateBuilds) {
    namespace fs = std::filesystem;
    // Templates built here wake their props, and a helicopter sets the device's vertical sync.
    eng::Device device{"com.example.rumble-tests"};
    eng::Installed<eng::Device> device_in_use(device);
    eng::Engine engine;
    engine.add_system<eng::PhysicsWorld>();
    rumble::register_all_types(eng::Registry::global());
    fs::path root = rumble::content_folder({});
    eng::Content content(root);
    eng::Installed<eng::Content> content_in_use(content);

    int scenes = 0, templates = 0, assets = 0;
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::string path = fs::relative(entry.path(), root).generic_string();
        if (path == "build.json") continue;
        SCOPED_TRACE(path);
        try {
            if (path.rfind("scenes/", 0) == 0) {
                content.load_scene(path);
                ++scenes;
            } else if (path.rfind("templates/", 0) == 0) {
                eng::instantiate(*content.load_template(path));
                ++templates;
            } else {
                auto j = content.read_json(path);
                ASSERT_TRUE(j.is_object() && j.contains("type") && j["type"].is_string())
                    << "an asset file starts with its \"type\"";
                const eng::TypeInfo* t = eng::Registry::global().find(j["type"].get<std::string>());
                ASSERT_NE(t, nullptr) << "unknown asset type " << j["type"];
                content.load_asset(path, *t);
                ++assets;
            }
        } catch (const eng::ContentError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    EXPECT_EQ(scenes, 4);
    EXPECT_GE(templates, 1);
    EXPECT_GE(assets, 16);
    engine.step(1.0f / 60);  // the built templates run a frame without trouble
}
