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
// `weights` is room for the blend trees' weights on the way down, kept by the
// caller so that a frame allocates nothing once it has grown; it is left as it
// was given.
template <class ValueOf>
void collect_clips(const Motion& motion, float weight, float speed, const ValueOf& value,
                   std::vector<WeightedClip>& out, std::vector<float>& weights);

// Weights of a 1D blend at x over the children's rising thresholds, one per
// child into out[0 .. children.size()).
void blend_weights_1d(const std::vector<BlendChild>& children, float x, float* out);
// Weights of a 2D freeform cartesian blend (gradient bands) at p over the
// children's positions, the same way.
void blend_weights_2d(const std::vector<BlendChild>& children, Vec2 p, float* out);

template <class ValueOf>
void collect_clips(const Motion& motion, float weight, float speed, const ValueOf& value,
                   std::vector<WeightedClip>& out, std::vector<float>& weights) {
    if (weight <= 0) return;
    if (motion.clip) {
        out.push_back({motion.clip.get(), weight, speed});
        return;
    }
    if (!motion.tree) return;
    const BlendTree& t = *motion.tree;
    // This tree's weights sit above those of the trees it is inside; the
    // children's own go above these (by index: the room may move as it grows).
    const std::size_t base = weights.size();
    weights.resize(base + t.children.size());
    if (t.kind == BlendKind::OneD)
        blend_weights_1d(t.children, value(t.parameter_index), weights.data() + base);
    else
        blend_weights_2d(t.children, {value(t.parameter_index), value(t.parameter_y_index)}, weights.data() + base);
    for (std::size_t i = 0; i < t.children.size(); ++i)
        collect_clips(t.children[i].motion, weight * weights[base + i], speed * t.children[i].speed, value, out,
                      weights);
    weights.resize(base);
}

}  // namespace eng
