#pragma once
// Reading object entries of templates and scenes into ObjectProto trees, and
// checking every field value of a finished tree. Private to the content room.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/proto.h"

namespace eng {

class Content;

struct ParseState {
    Content& content;
    std::shared_ptr<const SourceFile> source;  // the file being read
    bool scene = false;  // scene files: references reach the scene's top
    SourceList sources;  // the file and every file its copied protos refer into
    std::size_t objects = 0;  // objects the file expands to so far
};

// Reads one object entry (plain, or a placed template with overrides) at
// `depth` below the top of its file. At the top (depth 0) it first counts the
// objects the entry expands to, and refuses it before copying anything when
// the file would pass the content's object limit.
ObjectProto parse_object(const json& j, DecodeContext& ctx, ParseState& st, int depth);
// Applies {"path": {...}} overrides to a copied tree.
void apply_overrides(ObjectProto& root, const json& j, DecodeContext& ctx, ParseState& st, int root_depth);

// One component of a tree with what its references need to resolve.
struct CheckItem {
    const ComponentProto* component;
    std::vector<const ObjectProto*> ancestors;  // top first, its own object last
};
// All components of the trees, in build order.
std::vector<CheckItem> collect_components(const std::vector<const ObjectProto*>& roots);

// The scene's top as references written in the scene see it: the roots by
// name, and the first object (in file order) of each id, each found without a
// walk of the whole scene. Keeps views of the protos' names: build it once
// the roots stay where they are.
class SceneIndex {
public:
    explicit SceneIndex(const std::vector<const ObjectProto*>& roots);
    const ObjectProto* find(std::string_view path) const;  // "Root/Child" or "#id"

private:
    std::map<std::string_view, const ObjectProto*, std::less<>> first_with_id_;
    std::map<std::string_view, std::vector<const ObjectProto*>, std::less<>> roots_by_name_;
};

// Reads every value of one component into a scratch copy; throws ContentError.
// `scene` is null for templates, whose references never reach a scene's top.
void check_component(const CheckItem& item, const SceneIndex* scene, Content& content);

}  // namespace eng
