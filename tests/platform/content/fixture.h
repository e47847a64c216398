#pragma once
// Small registered component types and an in-memory content folder for the
// loader's tests.
#include <memory>
#include <string>

#include "platform/content/content.h"
#include "platform/content/reflect.h"
#include "platform/content/template.h"
#include "platform/core/engine.h"

namespace test {

enum class Mood { Calm, Angry };
}  // namespace test

namespace test {

struct Tuning {
    using IsRecord = std::true_type;
    std::string label;
    float weight = 1;
};

struct Palette {  // an asset
    std::vector<eng::Color> colors;
};

class Mover : public eng::Component {
public:
    float speed = 1;
    int lives = 3;
    bool brave = false;
    std::string motto;
    eng::Vec3 offset{0};
    Mood mood = Mood::Calm;
    std::vector<Tuning> tunings;
    eng::Ref<eng::Object> target;
    std::shared_ptr<const Palette> palette;
    std::shared_ptr<const eng::Template> spawn;
    bool target_seen_at_awake = false;

protected:
    void awake() override { target_seen_at_awake = static_cast<bool>(target); }
};

class Pointer : public eng::Component {
public:
    eng::Ref<Mover> mover;
};

inline void register_types() {
    auto& r = eng::Registry::global();
    eng::reflect_record<Tuning>(r, "Tuning").field("label", &Tuning::label).field("weight", &Tuning::weight);
    eng::reflect_asset<Palette>(r, "Palette").field("colors", &Palette::colors);
    eng::reflect<Mover>(r, "Mover")
        .field("speed", &Mover::speed)
        .field("lives", &Mover::lives)
        .field("brave", &Mover::brave)
        .field("motto", &Mover::motto)
        .field("offset", &Mover::offset)
        .field("mood", &Mover::mood)
        .field("tunings", &Mover::tunings)
        .field("target", &Mover::target)
        .field("palette", &Mover::palette)
        .field("spawn", &Mover::spawn);
    eng::reflect<Pointer>(r, "Pointer").field("mover", &Pointer::mover);
}

// An engine and a content folder that lives in memory.
struct ContentFixture {
    eng::Engine engine;
    eng::Content content{"/nonexistent-content-root"};
    eng::Installed<eng::Content> content_in_use{content};
    ContentFixture() { register_types(); }
    void file(const std::string& path, const std::string& text) { content.add_virtual_file(path, text); }
};

}  // namespace test

template <>
struct eng::EnumNames<test::Mood> {
    static constexpr std::array names{"Calm", "Angry"};
};
