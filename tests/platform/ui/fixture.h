/*
 * Lets a test build live components from JSON text held in memory. The constructor registers the
 * component types first, because templates refer to them by name. After that file() stores text
 * under a path and make() loads and instantiates it, so file() has to come before make(). Menu
 * appends each call with its argument to one vector, so a single comparison checks both order and
 * arguments.
 */
#pragma once
// An engine, an in-memory content folder and a small menu component whose
// handlers record how they were called.
#include <string>
#include <vector>

#include "platform/content/content.h"
#include "platform/content/reflect.h"
#include "platform/content/template.h"
#include "platform/core/engine.h"
#include "platform/ui/register_ui.h"

namespace uitest {

class MapBtn : public eng::Component {
public:
    int id = 0;
};

class Menu : public eng::Component {
public:
    std::vector<std::string> calls;
    void Play() { calls.push_back("Play"); }
    void SelectMap(int id) { calls.push_back("SelectMap " + std::to_string(id)); }
    void MapOk(MapBtn* b) { calls.push_back("MapOk " + (b ? std::to_string(b->id) : std::string("null"))); }
};

inline void register_types() {
    auto& r = eng::Registry::global();
    eng::register_ui_types(r);
    eng::reflect<MapBtn>(r, "MapBtn").field("id", &MapBtn::id);
    eng::reflect<Menu>(r, "Menu")
        .method("Play", &Menu::Play)
        .method("SelectMap", &Menu::SelectMap)
        .method("MapOk", &Menu::MapOk);
}

struct Fixture {
    eng::Engine engine;
    eng::Content content{"/nonexistent-content-root"};
    // Members are destroyed in reverse order, so this goes before the content it refers to, and
    // the engine goes last.
    eng::Installed<eng::Content> content_in_use{content};
    Fixture() { register_types(); }
    void file(const std::string& path, const std::string& text) { content.add_virtual_file(path, text); }
    eng::Object* make(const std::string& path) { return eng::instantiate(*content.load_template(path)); }
};

}  // namespace uitest
