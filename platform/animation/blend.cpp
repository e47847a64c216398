/*
 * Turns a parameter value or point into one weight per blend child, in input order, which
 * collect_clips then multiplies down the tree.
 */
#include "platform/animation/blend.h"

#include <algorithm>

namespace eng {

std::vector<float> blend_weights_1d(const std::vector<float>& th, float x) {
    std::vector<float> w(th.size(), 0.0f);
    if (th.empty()) return w;
    if (x <= th.front()) {
        w.front() = 1;
        return w;
    }
    if (x >= th.back()) {
        w.back() = 1;
        return w;
    }
    for (std::size_t i = 1; i < th.size(); ++i)
        if (x <= th[i]) {
            // x is above th[i - 1] here, so equal thresholds never divide by zero. Thresholds 0
            // and 1 at x = 0.25 give weights 0.75 and 0.25.
            float f = (x - th[i - 1]) / (th[i] - th[i - 1]);
            w[i - 1] = 1 - f;
            w[i] = f;
            break;
        }
    return w;
}

std::vector<float> blend_weights_2d(const std::vector<Vec2>& pos, Vec2 p) {
    std::vector<float> w(pos.size(), 0.0f);
    if (pos.size() == 1) {
        w[0] = 1;
        return w;
    }
    float sum = 0;
    for (std::size_t i = 0; i < pos.size(); ++i) {
        float wi = 1;
        for (std::size_t j = 0; j < pos.size(); ++j) {
            if (i == j) continue;
            Vec2 ij = pos[j] - pos[i];
            // h falls from 1 at point i to 0 at point j. The smallest h wins, so p on another
            // child's position leaves this one no weight.
            float h = 1 - glm::dot(p - pos[i], ij) / glm::dot(ij, ij);
            wi = std::min(wi, clamp01(h));
        }
        w[i] = wi;
        sum += wi;
    }
    if (sum > 0)
        for (float& x : w) x /= sum;
    return w;
}

}  // namespace eng
