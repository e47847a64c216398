/*
 * Reads parameters and motions from JSON, then checks a whole controller and turns the names in it
 * into vector indices. Decoding looks up no state or parameter name, so a transition may name a
 * state that is listed later. resolve() then walks parameters, states, motions and transitions
 * through Resolver, whose methods return an error text that starts with the path of the bad entry,
 * or an empty string when nothing is wrong. The indices land in mutable fields of a const
 * controller and stay right only while parameters and states keep their order.
 */
#include "platform/animation/controller.h"

#include <set>

namespace eng {

int AnimatorController::state_index(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::parameter_index(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// An empty default_state picks state 0, while a name that matches no state gives -1, which
// resolve() reports as an error.
int AnimatorController::default_state_index() const {
    if (states.empty()) return -1;
    if (default_state.empty()) return 0;
    return state_index(default_state);
}

void Codec<AnimatorParameter>::decode(const json& j, AnimatorParameter& out, DecodeContext& ctx) {
    if (!j.is_object()) ctx.fail_type(expected(), j);
    out = {};
    // The default can only be read once the type is known, and "default" may come before "type" in
    // the object. The loop therefore just remembers where the value is; the pointer refers into j
    // and is used only within this call.
    const json* def = nullptr;
    for (auto& [k, v] : j.items()) {
        auto s = ctx.at(k);
        if (k == "name") Codec<std::string>::decode(v, out.name, ctx);
        else if (k == "type") Codec<AnimatorParameterType>::decode(v, out.type, ctx);
        else if (k == "default") def = &v;
        else ctx.fail("\"name\", \"type\" or \"default\" of the parameter");
    }
    if (!def) return;
    auto s = ctx.at("default");
    switch (out.type) {
        case AnimatorParameterType::Float: Codec<float>::decode(*def, out.default_float, ctx); break;
        case AnimatorParameterType::Int: Codec<int>::decode(*def, out.default_int, ctx); break;
        // A trigger keeps its default in default_bool, as a bool does.
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger: Codec<bool>::decode(*def, out.default_bool, ctx); break;
    }
}

namespace {
// Reads one child without knowing the kind of its tree, so it takes both "threshold" and
// "position" whatever the tree blends by. It calls the Motion codec, which calls it back for a
// nested tree, so trees can be of any depth.
void decode_child(const json& j, BlendChild& out, DecodeContext& ctx) {
    if (!j.is_object()) ctx.fail_type("a blend child {\"motion\", \"threshold\" or \"position\", \"speed\"}", j);
    bool has_motion = false;
    for (auto& [k, v] : j.items()) {
        auto s = ctx.at(k);
        if (k == "motion") {
            Codec<Motion>::decode(v, out.motion, ctx);
            has_motion = true;
        } else if (k == "threshold") {
            Codec<float>::decode(v, out.threshold, ctx);
        } else if (k == "position") {
            Codec<Vec2>::decode(v, out.position, ctx);
        } else if (k == "speed") {
            Codec<float>::decode(v, out.speed, ctx);
        } else {
            ctx.fail("\"motion\", \"threshold\", \"position\" or \"speed\" of the blend child");
        }
    }
    if (!has_motion) ctx.fail("a \"motion\" for the blend child");
}
}  // namespace

void Codec<Motion>::decode(const json& j, Motion& out, DecodeContext& ctx) {
    out = {};
    // The JSON type decides the kind of motion: a string goes to the clip codec, an object is read
    // as a blend tree. Since out was reset first, only one of clip and tree ends up set.
    if (j.is_string()) {
        Codec<std::shared_ptr<const AnimationClip>>::decode(j, out.clip, ctx);
        return;
    }
    if (!j.is_object()) ctx.fail_type(expected(), j);
    auto tree = std::make_shared<BlendTree>();
    bool has_kind = false;
    for (auto& [k, v] : j.items()) {
        auto s = ctx.at(k);
        if (k == "blend") {
            Codec<BlendKind>::decode(v, tree->kind, ctx);
            has_kind = true;
        } else if (k == "parameter") {
            Codec<std::string>::decode(v, tree->parameter, ctx);
        } else if (k == "parameter_y") {
            Codec<std::string>::decode(v, tree->parameter_y, ctx);
        } else if (k == "children") {
            if (!v.is_array()) ctx.fail_type("a list of blend children", v);
            // Sizing the list first gives each child its defaults and keeps child i at the same
            // index as in the JSON, which the error path reports.
            tree->children.resize(v.size());
            for (std::size_t i = 0; i < v.size(); ++i) {
                auto c = ctx.at(i);
                decode_child(v[i], tree->children[i], ctx);
            }
        } else {
            ctx.fail("\"blend\", \"parameter\", \"parameter_y\" or \"children\" of the blend tree");
        }
    }
    // The kind must be written out, since the field's own default of 1D would otherwise hide a
    // forgotten "blend".
    if (!has_kind) ctx.fail("\"blend\": \"1D\" or \"2D\"");
    out.tree = tree;
}

namespace {
struct Resolver {
    const AnimatorController& c;

    // Looks the name up and stores the result in index, which is -1 when the name is unknown. With
    // numeric set it also refuses triggers, so a tree may blend by a Float, Int or Bool, while
    // conditions pass false and may test a trigger.
    std::string param(const std::string& name, const std::string& where, bool numeric, int& index) const {
        index = c.parameter_index(name);
        if (index < 0) return where + ": a parameter of this controller, found \"" + name + "\"";
        if (numeric && c.parameters[static_cast<std::size_t>(index)].type == AnimatorParameterType::Trigger)
            return where + ": a Float, Int or Bool parameter to blend by, found the trigger \"" + name + "\"";
        return {};
    }

    std::string motion(const Motion& m, const std::string& where) const {
        if (m.clip) {
            std::string p = m.clip->problem();
            return p.empty() ? p : where + ": " + p;
        }
        // A motion with neither clip nor tree passes here, so a state may have none. A blend child
        // may not, which the loop below checks before it recurses.
        if (!m.tree) return {};
        const BlendTree& t = *m.tree;
        if (t.children.empty()) return where + ": a blend tree with children";
        if (auto e = param(t.parameter, where + "/parameter", true, t.parameter_index); !e.empty()) return e;
        if (t.kind == BlendKind::TwoD)
            if (auto e = param(t.parameter_y, where + "/parameter_y", true, t.parameter_y_index); !e.empty()) return e;
        for (std::size_t i = 0; i < t.children.size(); ++i) {
            std::string w = where + "/children/" + std::to_string(i);
            // Thresholds must rise strictly: 0, 0.5, 0.5 fails at children/2 because 0.5 is not
            // above 0.5. Writing it as a negated "greater" also turns down NaN, for which each
            // comparison is false.
            if (t.kind == BlendKind::OneD && i > 0 && !(t.children[i].threshold > t.children[i - 1].threshold))
                return w + "/threshold: thresholds in rising order";
            if (t.kind == BlendKind::TwoD)
                for (std::size_t k = 0; k < i; ++k)
                    if (t.children[k].position == t.children[i].position)
                        return w + "/position: a position no other child has";
            if (t.children[i].motion.empty()) return w + "/motion: a clip or a blend tree";
            // Nested trees extend the path as they go, for example
            // "states/0/motion/children/1/motion/children/0/motion".
            if (auto e = motion(t.children[i].motion, w + "/motion"); !e.empty()) return e;
        }
        return {};
    }

    std::string transition(const AnimatorTransition& tr, const std::string& where) const {
        tr.target = c.state_index(tr.to);
        if (tr.target < 0) return where + "/to: a state of this controller, found \"" + tr.to + "\"";
        // An exit time alone is enough, and so is a single condition; only a transition with
        // neither is refused.
        if (tr.conditions.empty() && !tr.has_exit_time)
            return where + ": conditions or an exit time (without either it would fire every frame)";
        if (tr.duration < 0) return where + "/duration: seconds, 0 or more";
        for (std::size_t i = 0; i < tr.conditions.size(); ++i) {
            const AnimatorCondition& cond = tr.conditions[i];
            std::string w = where + "/conditions/" + std::to_string(i);
            // This must come before the type is read below, because it returns on an unknown name
            // and so guarantees that parameter_index is a valid index.
            if (auto e = param(cond.parameter, w + "/parameter", false, cond.parameter_index); !e.empty()) return e;
            auto type = c.parameters[static_cast<std::size_t>(cond.parameter_index)].type;
            // Stays false unless the mode suits the type. Greater on an Int passes, for instance,
            // but Equals on a Float or IfNot on a Trigger ends in the error below.
            bool ok = false;
            switch (cond.mode) {
                case ConditionMode::If: ok = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger; break;
                case ConditionMode::IfNot: ok = type == AnimatorParameterType::Bool; break;
                case ConditionMode::Greater:
                case ConditionMode::Less: ok = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int; break;
                case ConditionMode::Equals:
                case ConditionMode::NotEqual: ok = type == AnimatorParameterType::Int; break;
            }
            if (!ok)
                return w + "/mode: a mode that fits the parameter (If/IfNot for bools, If for triggers, "
                           "Greater/Less for floats and ints, Equals/NotEqual for ints)";
        }
        return {};
    }
};
}  // namespace

// Stops at the first problem and returns it. Names are checked for gaps and duplicates before
// anything is looked up, since the lookups return the first match and a second entry of the same
// name could not be reached.
std::string AnimatorController::resolve() const {
    Resolver r{*this};
    std::set<std::string> names;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name.empty()) return "parameters/" + std::to_string(i) + "/name: a name";
        if (!names.insert(parameters[i].name).second)
            return "parameters/" + std::to_string(i) + "/name: a name no other parameter has";
    }
    if (states.empty()) return "states: at least one state";
    names.clear();
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name.empty()) return "states/" + std::to_string(i) + "/name: a name";
        if (!names.insert(states[i].name).second)
            return "states/" + std::to_string(i) + "/name: a name no other state has";
    }
    if (default_state_index() < 0) return "default_state: a state of this controller, found \"" + default_state + "\"";
    for (std::size_t i = 0; i < states.size(); ++i) {
        std::string w = "states/" + std::to_string(i);
        // The negated form refuses NaN as well as negative speeds; 0 is allowed.
        if (!(states[i].speed >= 0)) return w + "/speed: 0 or more";
        for (std::size_t b = 0; b < states[i].behaviours.size(); ++b)
            if (!states[i].behaviours[b]) return w + "/behaviours/" + std::to_string(b) + ": a state behaviour";
        if (auto e = r.motion(states[i].motion, w + "/motion"); !e.empty()) return e;
        for (std::size_t t = 0; t < states[i].transitions.size(); ++t)
            if (auto e = r.transition(states[i].transitions[t], w + "/transitions/" + std::to_string(t)); !e.empty())
                return e;
    }
    // Transitions from any state go through the same checks as a state's own; only the path prefix
    // differs.
    for (std::size_t t = 0; t < any_state_transitions.size(); ++t)
        if (auto e = r.transition(any_state_transitions[t], "any_state_transitions/" + std::to_string(t)); !e.empty())
            return e;
    // Reached only when each check passed, so a failing call does not set the flag.
    resolved_ = true;
    return {};
}

}  // namespace eng
