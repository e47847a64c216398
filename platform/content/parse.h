#pragma once
// Reading object entries of templates and scenes into ObjectProto trees, and
// checking every field value of a finished tree. Private to the content room.
#include <functional>
#include <memory>
#include <string>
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
// Reads every value of one component into a scratch copy; throws ContentError.
void check_component(const CheckItem& item, const std::vector<const ObjectProto*>& scene_roots, Content& content);

}  // namespace eng
