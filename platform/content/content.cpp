/*
 * Turns paths under one root folder into parsed, checked and cached templates, scenes and assets.
 * A load looks in its cache, marks the path as being read with ContentLoadGuard, and fetches the
 * text through read_text, which tries virtual files first and then the disk by way of resolve. The
 * result is checked and goes into the cache as the last step, so a throw leaves no entry behind.
 * Scenes take the same route inside SceneJob::step, cut into phases whose state is kept between
 * calls; load_scene runs such a job to its end. Nested loads of all three kinds share the loading_
 * list.
 */
#include "platform/content/content.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/content/codecs.h"
#include "platform/content/json_read.h"
#include "platform/content/parse.h"
#include "platform/content/template.h"

namespace eng {

namespace {

// A path as written: relative, '/' between folders, never up and out.
void check_written_path(const std::string& path) {
    if (path.find('\0') != std::string::npos)
        throw ContentError(path, "", "a path without NUL characters (the part after one would be dropped)");
    std::filesystem::path p(path);
    if (path.empty() || p.is_absolute() || path.find('\\') != std::string::npos)
        throw ContentError(path, "", "a path relative to the content folder, with '/' between folders");
    // Parts are compared whole, so a name such as "a..b" passes, while "a/../b" is refused even
    // though it would stay inside.
    for (auto& part : p)
        if (part == "..") throw ContentError(path, "", "a path that stays inside the content folder (no \"..\")");
}

// Compares part by part rather than as text: with the folder /data/content, the path
// /data/content2/x differs at "content2" and is refused, where a plain prefix test would accept
// it. The folder itself is refused too, since nothing of p is left over. Both paths must be
// canonical, or links could make the answer wrong.
bool inside(const std::filesystem::path& folder, const std::filesystem::path& p) {
    auto [f, q] = std::mismatch(folder.begin(), folder.end(), p.begin(), p.end());
    return f == folder.end() && q != p.end();
}

std::string size_text(std::uintmax_t bytes) { return std::to_string(bytes) + " bytes"; }

[[noreturn]] void too_big(const std::string& path, std::uintmax_t bytes) {
    throw ContentError(path, "", "a content file of at most " + size_text(kMaxContentFileBytes) + " (16 MiB); this one has " +
                                     size_text(bytes) + " (split it into templates)");
}
}  // namespace

// Marks a file as being read, so a file that reaches itself again is an error
// rather than endless recursion; unmarks on the way out, error or not. The
// marks, in order, are the chain that error messages show.
struct ContentLoadGuard {
    Content& c;
    ContentLoadGuard(Content& content, const std::string& p) : c(content) {
        for (auto& f : c.loading_)
            if (f == p)
                throw ContentError(p, "", "a file that does not include itself (it is reached again while loading)");
        // With 64 files already marked the next one is refused, so the chain holds at most 64.
        if (c.loading_.size() >= kMaxFileNesting)
            throw ContentError(p, "", "files placed in one another at most " + std::to_string(kMaxFileNesting) +
                                          " deep (" + c.loading_chain() + " → " + p + ")");
        // Pushed last: when a check above throws, the destructor does not run, so nothing may have
        // been added by then.
        c.loading_.push_back(p);
    }
    ~ContentLoadGuard() { c.loading_.pop_back(); }
};

// The root is kept as given and made canonical on each resolve, so it need not exist while only
// virtual files are read.
Content::Content(std::filesystem::path root) : root_(std::move(root)) {}
Content::~Content() = default;

Content& Content::current() { return Installed<Content>::current(); }
bool Content::has_current() { return Installed<Content>::find() != nullptr; }

std::string Content::loading_chain() const {
    std::string s;
    for (auto& f : loading_) s += (s.empty() ? "" : " → ") + f;
    return s;
}

std::filesystem::path Content::resolve(const std::string& path) const {
    namespace fs = std::filesystem;
    check_written_path(path);
    const fs::path written = root_ / fs::path(path);
    std::error_code ec;
    // canonical follows links and fails on a path that does not exist. A failure on the root skips
    // the second call and stays in ec, so both cases end in the one error below.
    const fs::path root = fs::canonical(root_, ec);
    const fs::path real = ec ? fs::path() : fs::canonical(written, ec);
    if (ec) throw ContentError(path, "", "a file at " + written.string() + "; it is missing or unreadable");
    if (!inside(root, real))
        throw ContentError(path, "", "a file inside the content folder; \"" + path + "\" leads out of it, to " +
                                         real.string() + " (copy the file into the content folder instead of linking it)");
    const fs::file_status st = fs::status(real, ec);
    if (ec || st.type() != fs::file_type::regular)
        throw ContentError(path, "", std::string("a regular file; \"") + path + "\" is " +
                                         (st.type() == fs::file_type::directory ? "a folder" : "not a plain file") +
                                         " (name a file in it)");
    return real;
}

std::string Content::read_text(const std::string& path) const {
    check_written_path(path);
    // Looked up by the path exactly as written: "a/./b.json" does not find a text added as
    // "a/b.json".
    if (auto it = virtual_files_.find(path); it != virtual_files_.end()) {
        if (it->second.size() > kMaxContentFileBytes) too_big(path, it->second.size());
        return it->second;
    }
    const std::filesystem::path real = resolve(path);
    // The checked path opened without following a link at its end, and checked
    // again on the open file: what is read is what was checked. O_NONBLOCK keeps
    // a pipe swapped in from stalling the open.
    const int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) throw ContentError(path, "", "a file at " + real.string() + "; it is missing or unreadable");
    struct Closer {
        // Closes the descriptor on the return and on each throw below.
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        throw ContentError(path, "", "a regular file; \"" + path + "\" is not a plain file (name a file instead)");
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size > kMaxContentFileBytes) too_big(path, size);
    // Read to the end, but never past the bound: a file that grows while read
    // is refused like one that was big from the start.
    std::string text;
    // The spare byte lets an unchanged file finish without growing the buffer: for 100 bytes the
    // buffer is 101, and once 100 are read there is still room to ask for one more and get 0,
    // which marks the end.
    text.resize(static_cast<std::size_t>(size) + 1);
    std::size_t have = 0;
    for (;;) {
        // A full buffer means the file outgrew its reported size. The buffer roughly doubles but
        // stops at one byte over the bound; filling that byte too proves the file too big.
        if (have == text.size()) {
            if (text.size() > kMaxContentFileBytes) too_big(path, text.size());
            text.resize(std::min<std::size_t>(text.size() * 2 + 4096, kMaxContentFileBytes + 1));
        }
        const ssize_t n = ::read(fd, text.data() + have, text.size() - have);
        // A signal that interrupts the read before data arrives is not a failure; the read is
        // tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw ContentError(path, "", "a readable file at " + real.string() + ": " + std::strerror(errno));
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    if (have > kMaxContentFileBytes) too_big(path, have);
    text.resize(have);
    return text;
}

json Content::parse_json(const std::string& path, const std::string& text) { return read_json_text(path, text); }

json Content::read_json(const std::string& path) const { return parse_json(path, read_text(path)); }

// Replaces the text of an earlier call, but not what was already built from it: a cached template,
// scene or asset is still returned until clear_cache.
void Content::add_virtual_file(const std::string& path, std::string text) {
    virtual_files_[path] = std::move(text);
}

// Virtual files stay, and so do values that callers still hold, since the cache only drops its own
// shared pointers.
void Content::clear_cache() {
    templates_.clear();
    scenes_.clear();
    assets_.clear();
}

std::shared_ptr<const Template> Content::load_template(const std::string& path) {
    // Checked before the guard, so one template can be placed many times: after the first load it
    // is answered from here. A template still being read has no entry yet and reaches the guard,
    // which reports the cycle.
    if (auto it = templates_.find(path); it != templates_.end()) return it->second;
    ContentLoadGuard guard(*this, path);
    auto source = std::make_shared<SourceFile>(SourceFile{path, read_json(path)});
    const json& j = source->doc;
    DecodeContext ctx(*this, path, false);
    ParseState st{*this, source, false, {}, 0};
    st.sources.add(st.source);
    if (!j.is_object()) ctx.fail_type("a template: an object entry", j);
    ObjectProto root = parse_object(j, ctx, st, 0);
    std::vector<const ObjectProto*> roots{&root};
    for (auto& item : collect_components(roots)) check_component(item, nullptr, *this);
    // roots points at the local root, so it is moved away only after the last check.
    auto t = std::make_shared<const Template>(path, std::make_shared<const ObjectProto>(std::move(root)), st.sources);
    templates_[path] = t;
    return t;
}

// Types are compared by address and the entry keeps that address, so the TypeInfo passed here has
// to outlive the entry.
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
        // The scope puts /type in the error and ends with the block, so errors in the other fields
        // do not carry it.
        auto s = ctx.at("type");
        if (!j["type"].is_string() || j["type"].get<std::string>() != type.name)
            ctx.fail_type("\"" + type.name + "\"", j["type"]);
    }
    std::shared_ptr<void> value = type.create_record();
    decode_fields(type, value.get(), j, ctx, "type");
    assets_[path] = {&type, value};
    return value;
}

// Scene loads are a job of small steps so a loading bar can follow them.
std::shared_ptr<const SceneData> Content::load_scene(const std::string& path) {
    SceneJob job(*this, path);
    // A scene not yet cached takes at least three calls: one reads the file, one the objects, one
    // checks the components. A cached one is done on the first.
    while (!job.step(1 << 30)) {
    }
    return job.result();
}

// ---- the scene job --------------------------------------------------------

struct SceneJob::State {
    std::shared_ptr<const SourceFile> source;
    std::unique_ptr<ParseState> parse;  // kept across steps: the count and the files copied from
    std::shared_ptr<SceneData> data;
    // root_ptrs points into this vector, so it must not grow once those pointers are taken.
    std::vector<ObjectProto> roots;
    std::vector<const ObjectProto*> root_ptrs;
    std::vector<CheckItem> items;
    std::unique_ptr<SceneIndex> index;
    // Where the next step takes up the work again, for the root entries and for the components.
    std::size_t next_root = 0;
    std::size_t next_item = 0;
    int phase = 0;  // 0 read, 1 objects, 2 values, 3 done
};

SceneJob::SceneJob(Content& content, std::string path)
    : content_(content), path_(std::move(path)), s_(std::make_unique<State>()) {}
// Defined here because the unique_ptr can only delete State where State is complete.
SceneJob::~SceneJob() = default;

// Runs one phase, or as much of it as the budget allows. Reading the file ignores the budget. A
// budget of 0 gets nowhere while entries or components are left, so a caller that loops needs at
// least 1. With 5 root entries and a budget of 2, the object phase takes three calls: 2, 2 and 1.
bool SceneJob::step(std::size_t budget) {
    State& s = *s_;
    if (s.phase == 3) return true;
    // Looked up on each call, since another load may have finished the same scene between two
    // steps; the job then hands out that result instead of its own.
    if (auto it = content_.scenes_.find(path_); it != content_.scenes_.end()) {
        result_ = it->second;
        s.phase = 3;
        return true;
    }
    // Held for this call only: between steps the path is unmarked, so other loads do not find this
    // scene in their chain.
    ContentLoadGuard guard(content_, path_);
    DecodeContext ctx(content_, path_, false);
    if (s.phase == 0) {
        s.source = std::make_shared<SourceFile>(SourceFile{path_, content_.read_json(path_)});
        s.parse = std::make_unique<ParseState>(ParseState{content_, s.source, true, {}, 0});
        s.parse->sources.add(s.source);
        const json& doc = s.source->doc;
        if (!doc.is_object()) ctx.fail_type("a scene: {\"name\": ..., \"objects\": [...]}", doc);
        for (auto& [k, v] : doc.items())
            if (k != "name" && k != "objects") {
                // sk is not read; it keeps the key on the place stack while fail builds the
                // pointer.
                auto sk = ctx.at(k);
                ctx.fail("a key of a scene (one of: name, objects)");
            }
        s.data = std::make_shared<SceneData>();
        s.data->file = path_;
        if (!doc.contains("name")) ctx.fail("a \"name\" for the scene");
        {
            auto sn = ctx.at("name");
            Codec<std::string>::decode(doc["name"], s.data->name, ctx);
        }
        // contains comes first because operator[] on a const document must not be asked for a
        // missing key.
        if (!doc.contains("objects") || !doc["objects"].is_array())
            ctx.fail("a list of \"objects\" (root objects of the scene)");
        s.phase = 1;
        done_units_ += 1;
        return false;
    }
    if (s.phase == 1) {
        const json& objs = s.source->doc["objects"];
        auto so = ctx.at("objects");
        for (std::size_t n = 0; n < budget && s.next_root < objs.size(); ++n, ++s.next_root) {
            auto si = ctx.at(s.next_root);
            s.roots.push_back(parse_object(objs[s.next_root], ctx, *s.parse, 0));
            done_units_ += 1;
        }
        if (s.next_root < objs.size()) return false;
        // Taken only now: push_back may move the entries while roots grows, which would leave
        // earlier pointers dangling.
        for (auto& r : s.roots) s.root_ptrs.push_back(&r);
        s.items = collect_components(s.root_ptrs);
        s.index = std::make_unique<SceneIndex>(s.root_ptrs);
        s.phase = 2;
        return false;
    }
    if (s.phase == 2) {
        for (std::size_t n = 0; n < budget && s.next_item < s.items.size(); ++n, ++s.next_item) {
            check_component(s.items[s.next_item], s.index.get(), content_);
            done_units_ += 1;
        }
        if (s.next_item < s.items.size()) return false;
        s.index.reset();  // it views the roots, which move now
        for (auto& r : s.roots) s.data->roots.push_back(std::make_shared<const ObjectProto>(std::move(r)));
        // The scene takes over the list of source files before the job drops its own references
        // below.
        s.data->sources = std::make_unique<const SourceList>(std::move(s.parse->sources));
        result_ = s.data;
        content_.scenes_[path_] = result_;
        // From here on progress returns before it touches source, which is reset below.
        s.phase = 3;
        s.roots.clear();
        s.root_ptrs.clear();
        s.items.clear();
        s.parse.reset();
        s.source.reset();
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
    const json& doc = s.source->doc;
    std::size_t roots = doc.contains("objects") ? doc["objects"].size() : 0;
    // While objects are being read the component count is taken as 4 per root: with 10 roots, 5 of
    // them read, progress is 6 / 51, about 0.12. Then the real count is used: with 30 components,
    // 15 of them checked, it is 26 / 41, about 0.63.
    std::size_t total = 1 + roots + (s.phase == 2 ? s.items.size() : roots * 4);
    float p = static_cast<float>(done_units_) / static_cast<float>(std::max<std::size_t>(total, 1));
    // Keeps 1.0 for a finished job: a scene with no objects has done 1 of 1 units once the file is
    // read, yet has phases left to run.
    return std::min(p, 0.99f);
}

}  // namespace eng
