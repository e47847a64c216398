#pragma once
// Blend trees: which clips a motion plays, and with what weights, for the
// current parameter values.
#include <vector>

#include "platform/animation/controller.h"

namespace eng {

struct WeightedClip {
    const AnimationClip* clip = nullptr;
    float weight = 0;
    float speed = 1;  // product of the blend children's speeds on the way down
};

// Adds the clips of `motion` with weight × their weight in the motion; zero
// weights are left out. `value(index)` reads a parameter as a number.
template <class ValueOf>
void collect_clips(const Motion& motion, float weight, float speed, const ValueOf& value, std::vector<WeightedClip>& out);

// Weights of a 1D blend at x over rising thresholds.
std::vector<float> blend_weights_1d(const std::vector<float>& thresholds, float x);
// Weights of a 2D freeform cartesian blend (gradient bands) at p.
std::vector<float> blend_weights_2d(const std::vector<Vec2>& positions, Vec2 p);

template <class ValueOf>
void collect_clips(const Motion& motion, float weight, float speed, const ValueOf& value, std::vector<WeightedClip>& out) {
    if (weight <= 0) return;
    if (motion.clip) {
        out.push_back({motion.clip.get(), weight, speed});
        return;
    }
    if (!motion.tree) return;
    const BlendTree& t = *motion.tree;
    std::vector<float> w;
    if (t.kind == BlendKind::OneD) {
        std::vector<float> th;
        for (auto& c : t.children) th.push_back(c.threshold);
        w = blend_weights_1d(th, value(t.parameter_index));
    } else {
        std::vector<Vec2> pos;
        for (auto& c : t.children) pos.push_back(c.position);
        w = blend_weights_2d(pos, {value(t.parameter_index), value(t.parameter_y_index)});
    }
    for (std::size_t i = 0; i < t.children.size(); ++i)
        collect_clips(t.children[i].motion, weight * w[i], speed * t.children[i].speed, value, out);
}

}  // namespace eng
