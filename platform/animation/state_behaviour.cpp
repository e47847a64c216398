/*
 * Keeps a table of state behaviour types, used in two ways: by name to build a behaviour from
 * JSON, and by C++ type to copy one. A type must be registered before either is asked for.
 */
#include "platform/animation/state_behaviour.h"

#include <stdexcept>
#include <vector>

namespace eng {

namespace animation_detail {
namespace {
// A static inside the function is built on first use, so registration works even during static
// initialisation.
std::vector<BehaviourKind>& kinds() {
    static std::vector<BehaviourKind> k;
    return k;
}
}  // namespace

// The first registration of a type wins; a later one under another name is ignored. Adding a kind
// can move the table and invalidate pointers that find_behaviour_kind returned.
void add_behaviour_kind(BehaviourKind kind) {
    for (auto& k : kinds())
        if (k.type == kind.type) return;  // registered already
    kinds().push_back(std::move(kind));
}
const BehaviourKind* find_behaviour_kind(std::string_view name) {
    for (auto& k : kinds())
        if (k.name == name) return &k;
    return nullptr;
}
const BehaviourKind* find_behaviour_kind(std::type_index type) {
    for (auto& k : kinds())
        if (k.type == type) return &k;
    return nullptr;
}
}  // namespace animation_detail

std::unique_ptr<StateBehaviour> clone_behaviour(const StateBehaviour& b) {
    // StateBehaviour has virtual methods, so typeid gives the type of the actual object, not the
    // base.
    const auto* kind = animation_detail::find_behaviour_kind(typeid(b));
    if (!kind)
        throw std::logic_error("State behaviour type " + std::string(typeid(b).name()) +
                               " is not registered: register it with eng::reflect_state_behaviour");
    return kind->clone(b);
}

void Codec<StateBehaviourPtr>::decode(const json& j, StateBehaviourPtr& out, DecodeContext& ctx) {
    if (!j.is_object()) ctx.fail_type(expected(), j);
    auto type = j.find("type");
    if (type == j.end() || !type->is_string()) ctx.fail("a \"type\" naming a registered state behaviour");
    const auto* kind = animation_detail::find_behaviour_kind(type->get<std::string>());
    if (!kind) {
        auto s = ctx.at("type");
        ctx.fail("a registered state behaviour (register it with eng::reflect_state_behaviour), found " + type->dump());
    }
    const TypeInfo* info = Registry::global().find(kind->type);
    if (!info) ctx.fail("a state behaviour registered in this registry");
    // fields is the address of the derived object, which can differ from the base pointer held in
    // behaviour.
    auto [behaviour, fields] = kind->make();
    json rest = j;
    // "type" chose the kind and is not a field of the behaviour, so it is removed from a copy.
    rest.erase("type");
    decode_fields(*info, fields, rest, ctx);
    out = behaviour;
}

}  // namespace eng
