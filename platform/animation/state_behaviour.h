#pragma once
// State behaviours: small pieces of logic attached to animator states in the
// controller content, told when their state is entered, played and left.
//
//   class AnimationSetBool : public eng::StateBehaviour {
//       std::string m_boolName;
//       void on_state_enter(eng::Animator& a, const eng::AnimatorStateInfo&, int) override {
//           a.set_bool(m_boolName, false);
//       }
//   };
//   eng::reflect_state_behaviour<AnimationSetBool>(registry, "AnimationSetBool")
//       .field("m_boolName", &AnimationSetBool::m_boolName);
//
// In a controller a state lists them by type name with their fields:
//   "behaviours": [{"type": "AnimationSetBool", "m_boolName": "dead"}]
//
// The controller asset holds one copy of each as read from content; every
// animator plays with its own copies (made by copy construction), so a
// behaviour may keep state of its own per fighter.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "platform/content/reflect.h"

namespace eng {

class Animator;
struct AnimatorStateInfo;

class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    // The state became current (a transition into it started, or a play()).
    virtual void on_state_enter(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    // Every frame the state is current, after its time advanced.
    virtual void on_state_update(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    // The state stopped being current.
    virtual void on_state_exit(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
};

namespace animation_detail {
struct BehaviourKind {
    std::string name;
    std::type_index type = typeid(void);
    // A fresh behaviour, and the address content fields are read into.
    std::function<std::pair<std::shared_ptr<StateBehaviour>, void*>()> make;
    std::function<std::unique_ptr<StateBehaviour>(const StateBehaviour&)> clone;
};
void add_behaviour_kind(BehaviourKind kind);
const BehaviourKind* find_behaviour_kind(std::string_view name);
const BehaviourKind* find_behaviour_kind(std::type_index type);
}  // namespace animation_detail

// Registers a behaviour type under its content name; add its fields to the result.
template <class B>
Reflect<B> reflect_state_behaviour(Registry& r, std::string name) {
    static_assert(std::is_base_of_v<StateBehaviour, B> && std::is_copy_constructible_v<B>,
                  "a state behaviour derives from eng::StateBehaviour and can be copied");
    animation_detail::add_behaviour_kind(
        {name, typeid(B),
         [] {
             auto p = std::make_shared<B>();
             return std::pair<std::shared_ptr<StateBehaviour>, void*>(p, static_cast<void*>(p.get()));
         },
         [](const StateBehaviour& b) { return std::unique_ptr<StateBehaviour>(new B(static_cast<const B&>(b))); }});
    return reflect_record<B>(r, std::move(name));
}

// Per-animator copy of a behaviour read from content.
std::unique_ptr<StateBehaviour> clone_behaviour(const StateBehaviour& b);

using StateBehaviourPtr = std::shared_ptr<StateBehaviour>;

template <>
struct Codec<StateBehaviourPtr> {
    static std::string expected() { return "a state behaviour {\"type\": registered name, ...its fields}"; }
    static void decode(const json& j, StateBehaviourPtr& out, DecodeContext& ctx);
};

}  // namespace eng
