#pragma once
// Small registered component types, an in-memory content folder and a real
// one in a temporary folder, for the loader's tests.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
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

// An engine and a content folder that lives in memory (or at `root`).
struct ContentFixture {
    eng::Engine engine;
    eng::Content content;
    eng::Installed<eng::Content> content_in_use{content};
    explicit ContentFixture(std::filesystem::path root = "/nonexistent-content-root") : content(std::move(root)) {
        register_types();
    }
    void file(const std::string& path, const std::string& text) { content.add_virtual_file(path, text); }
};

// A fresh folder under the temporary directory, removed with everything in it.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rumble-content-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // Writes `text` at `rel` (folders made as needed); returns the full path.
    std::filesystem::path write(const std::string& rel, const std::string& text) const {
        auto p = path / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    std::filesystem::path link(const std::string& rel, const std::filesystem::path& target) const {
        auto p = path / rel;
        std::filesystem::create_directories(p.parent_path());
        std::filesystem::create_symlink(target, p);
        return p;
    }
};

// A content folder on disk: "content/" inside a temporary folder, so tests can
// put things beside it that content must not reach.
struct DiskContentFixture {
    TempFolder folder;
    ContentFixture f{folder.path / "content"};
    DiskContentFixture() { std::filesystem::create_directories(folder.path / "content"); }
    std::filesystem::path write(const std::string& rel, const std::string& text) const {
        return folder.write("content/" + rel, text);
    }
    std::filesystem::path link(const std::string& rel, const std::filesystem::path& target) const {
        return folder.link("content/" + rel, target);
    }
};

}  // namespace test

template <>
struct eng::EnumNames<test::Mood> {
    static constexpr std::array names{"Calm", "Angry"};
};
