#pragma once
// A small world for the economy's screens: the game fixture, the economy's
// types registered, and the sounds the screens ask for written down by name
// (the menus' sound call, which the sound player plugs in when the game runs).
#include <algorithm>
#include <string>
#include <vector>

#include "economy/register_economy.h"
#include "platform/core/object.h"
#include "progression/menu_services.h"
#include "tests/support/game_fixture.h"
#include "tests/support/object_lookup.h"

namespace rumble::test {

inline std::vector<std::string>& heard_sounds() {
    static std::vector<std::string> heard;
    return heard;
}

struct EconomyFixture : GameFixture {
    EconomyFixture() {
        register_economy_types(eng::Registry::global());
        heard_sounds().clear();
        menu_services::set_sound_player([](const std::string& name) { heard_sounds().push_back(name); });
    }
    ~EconomyFixture() { menu_services::set_sound_player(nullptr); }

    eng::Object& at(const std::string& path) { return object_at(engine, path); }
    template <class T>
    T& component(const std::string& path) {
        return component_at<T>(engine, path);
    }
    bool shown(const std::string& path) {
        eng::Object* o = engine.find(path);
        return o && o->active_in_hierarchy();
    }
    static bool heard(const std::string& sound) { return std::ranges::count(heard_sounds(), sound) > 0; }
};

}  // namespace rumble::test
