#include "platform/content/content.h"

#include <fstream>
#include <sstream>

#include "platform/content/codecs.h"
#include "platform/content/parse.h"
#include "platform/content/template.h"

namespace eng {

// Marks a file as being read, so a file that reaches itself again is an error
// rather than endless recursion; unmarks on the way out, error or not.
struct ContentLoadGuard {
    Content& c;
    std::string path;
    ContentLoadGuard(Content& content, const std::string& p) : c(content), path(p) {
        if (!c.in_progress_.insert(path).second)
            throw ContentError(path, "", "a file that does not include itself (it is reached again while loading)");
    }
    ~ContentLoadGuard() { c.in_progress_.erase(path); }
};

Content::Content(std::filesystem::path root) : root_(std::move(root)) {}
Content::~Content() = default;

Content& Content::current() { return Installed<Content>::current(); }
bool Content::has_current() { return Installed<Content>::find() != nullptr; }

std::filesystem::path Content::resolve(const std::string& path) const {
    std::filesystem::path p(path);
    if (path.empty() || p.is_absolute() || path.find('\\') != std::string::npos)
        throw ContentError(path, "", "a path relative to the content folder, with '/' between folders");
    for (auto& part : p)
        if (part == "..") throw ContentError(path, "", "a path that stays inside the content folder (no \"..\")");
    return root_ / p;
}

std::string Content::read_text(const std::string& path) const {
    if (auto it = virtual_files_.find(path); it != virtual_files_.end()) return it->second;
    std::ifstream in(resolve(path), std::ios::binary);
    if (!in) throw ContentError(path, "", "a file at " + resolve(path).string() + "; it is missing or unreadable");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

json Content::parse_json(const std::string& path, const std::string& text) {
    // Content never nests deeply; refusing it early keeps every later walk of
    // the document (copies, messages) off the end of the stack.
    constexpr int kMaxNesting = 256;
    auto limit = [&](int depth, json::parse_event_t, json&) {
        if (depth > kMaxNesting)
            throw ContentError(path, "", "JSON nested at most " + std::to_string(kMaxNesting) + " levels deep");
        return true;
    };
    try {
        return json::parse(text, limit);
    } catch (const json::parse_error& e) {
        // nlohmann reports the byte; say where it is in lines for people.
        std::size_t line = 1, col = 1;
        for (std::size_t i = 0; i < e.byte && i <= text.size(); ++i) {
            if (i < text.size() && text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        throw ContentError(path, "", "valid JSON; parse error at line " + std::to_string(line) + ", column " +
                                         std::to_string(col) + ": " + e.what());
    } catch (const json::exception& e) {  // numbers out of range and the like
        throw ContentError(path, "", std::string("valid JSON: ") + e.what());
    }
}

json Content::read_json(const std::string& path) const { return parse_json(path, read_text(path)); }

void Content::add_virtual_file(const std::string& path, std::string text) {
    virtual_files_[path] = std::move(text);
}

void Content::clear_cache() {
    templates_.clear();
    scenes_.clear();
    assets_.clear();
}

std::shared_ptr<const Template> Content::load_template(const std::string& path) {
    if (auto it = templates_.find(path); it != templates_.end()) return it->second;
    ContentLoadGuard guard(*this, path);
    json j = read_json(path);
    DecodeContext ctx(*this, path, false);
    ParseState st{*this, path, false};
    ObjectProto root;
    if (!j.is_object()) ctx.fail_type("a template: an object entry", j);
    root = parse_object(j, ctx, st, 0);
    std::vector<const ObjectProto*> roots{&root};
    for (auto& item : collect_components(roots)) check_component(item, {}, *this);
    auto t = std::make_shared<const Template>(path, std::make_shared<const ObjectProto>(std::move(root)));
    templates_[path] = t;
    return t;
}

std::shared_ptr<const void> Content::load_asset(const std::string& path, const TypeInfo& type) {
    if (auto it = assets_.find(path); it != assets_.end()) {
        // Cached under the type it was read as; another type is the content's
        // mistake, and handing the value out as one would be worse.
        if (it->second.type != &type)
            throw ContentError(path, "/type", "a " + type.name + " asset, but this file is a " + it->second.type->name);
        return it->second.value;
    }
    ContentLoadGuard guard(*this, path);
    json j = read_json(path);
    DecodeContext ctx(*this, path, true);
    if (!j.is_object()) ctx.fail_type("an asset: {\"type\": \"" + type.name + "\", fields...}", j);
    if (!j.contains("type")) ctx.fail("a \"type\" naming the asset type (\"" + type.name + "\")");
    {
        auto s = ctx.at("type");
        if (!j["type"].is_string() || j["type"].get<std::string>() != type.name)
            ctx.fail_type("\"" + type.name + "\"", j["type"]);
    }
    std::shared_ptr<void> value = type.create_record();
    json fields = j;
    fields.erase("type");
    decode_fields(type, value.get(), fields, ctx);
    assets_[path] = {&type, value};
    return value;
}

// Scene loads are a job of small steps so a loading bar can follow them.
std::shared_ptr<const SceneData> Content::load_scene(const std::string& path) {
    SceneJob job(*this, path);
    while (!job.step(1 << 30)) {
    }
    return job.result();
}

// ---- the scene job --------------------------------------------------------

struct SceneJob::State {
    json doc;
    std::shared_ptr<SceneData> data;
    std::vector<ObjectProto> roots;
    std::vector<const ObjectProto*> root_ptrs;
    std::vector<CheckItem> items;
    std::size_t next_root = 0;
    std::size_t next_item = 0;
    int phase = 0;  // 0 read, 1 objects, 2 values, 3 done
};

SceneJob::SceneJob(Content& content, std::string path)
    : content_(content), path_(std::move(path)), s_(std::make_unique<State>()) {}
SceneJob::~SceneJob() = default;

bool SceneJob::step(std::size_t budget) {
    State& s = *s_;
    if (s.phase == 3) return true;
    if (auto it = content_.scenes_.find(path_); it != content_.scenes_.end()) {
        result_ = it->second;
        s.phase = 3;
        return true;
    }
    DecodeContext ctx(content_, path_, false);
    if (s.phase == 0) {
        s.doc = content_.read_json(path_);
        if (!s.doc.is_object()) ctx.fail_type("a scene: {\"name\": ..., \"objects\": [...]}", s.doc);
        for (auto& [k, v] : s.doc.items())
            if (k != "name" && k != "objects") {
                auto sk = ctx.at(k);
                ctx.fail("a key of a scene (one of: name, objects)");
            }
        s.data = std::make_shared<SceneData>();
        s.data->file = path_;
        if (!s.doc.contains("name")) ctx.fail("a \"name\" for the scene");
        {
            auto sn = ctx.at("name");
            Codec<std::string>::decode(s.doc["name"], s.data->name, ctx);
        }
        if (!s.doc.contains("objects") || !s.doc["objects"].is_array())
            ctx.fail("a list of \"objects\" (root objects of the scene)");
        s.phase = 1;
        done_units_ += 1;
        return false;
    }
    if (s.phase == 1) {
        const json& objs = s.doc["objects"];
        ParseState st{content_, path_, true};
        auto so = ctx.at("objects");
        for (std::size_t n = 0; n < budget && s.next_root < objs.size(); ++n, ++s.next_root) {
            auto si = ctx.at(s.next_root);
            s.roots.push_back(parse_object(objs[s.next_root], ctx, st, 0));
            done_units_ += 1;
        }
        if (s.next_root < objs.size()) return false;
        for (auto& r : s.roots) s.root_ptrs.push_back(&r);
        s.items = collect_components(s.root_ptrs);
        s.phase = 2;
        return false;
    }
    if (s.phase == 2) {
        for (std::size_t n = 0; n < budget && s.next_item < s.items.size(); ++n, ++s.next_item) {
            check_component(s.items[s.next_item], s.root_ptrs, content_);
            done_units_ += 1;
        }
        if (s.next_item < s.items.size()) return false;
        for (auto& r : s.roots) s.data->roots.push_back(std::make_shared<const ObjectProto>(std::move(r)));
        result_ = s.data;
        content_.scenes_[path_] = result_;
        s.phase = 3;
        s.doc = json();
        return true;
    }
    return true;
}

float SceneJob::progress() const {
    const State& s = *s_;
    if (s.phase == 3) return 1.0f;
    if (s.phase == 0) return 0.0f;
    // Total known once the objects are read: one unit for the file, one per
    // root entry and one per component to check.
    std::size_t roots = s.doc.contains("objects") ? s.doc["objects"].size() : 0;
    std::size_t total = 1 + roots + (s.phase == 2 ? s.items.size() : roots * 4);
    float p = static_cast<float>(done_units_) / static_cast<float>(std::max<std::size_t>(total, 1));
    return std::min(p, 0.99f);
}

}  // namespace eng
