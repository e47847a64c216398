/*
 * Spreads a weight of 1 over a blend tree's children, by interval in 1D and by normalised gradient
 * bands in 2D.
 */
#include "platform/animation/blend.h"

#include <algorithm>

namespace eng {

void blend_weights_1d(const std::vector<BlendChild>& ch, float x, float* w) {
    const std::size_t n = ch.size();
    std::fill(w, w + n, 0.0f);
    if (n == 0) return;
    if (x <= ch.front().threshold) {
        w[0] = 1;
        return;
    }
    if (x >= ch.back().threshold) {
        w[n - 1] = 1;
        return;
    }
    for (std::size_t i = 1; i < n; ++i)
        if (x <= ch[i].threshold) {
            // x is above the previous threshold here, so equal thresholds never divide by zero;
            // thresholds 0 and 2 with x 0.5 give 0.75 and 0.25.
            float f = (x - ch[i - 1].threshold) / (ch[i].threshold - ch[i - 1].threshold);
            w[i - 1] = 1 - f;
            w[i] = f;
            break;
        }
}

void blend_weights_2d(const std::vector<BlendChild>& ch, Vec2 p, float* w) {
    const std::size_t n = ch.size();
    std::fill(w, w + n, 0.0f);
    if (n == 1) {
        w[0] = 1;
        return;
    }
    float sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        float wi = 1;
        for (std::size_t j = 0; j < n; ++j) {
            if (i == j) continue;
            Vec2 ij = ch[j].position - ch[i].position;
            // Falls from 1 at child i to 0 at child j; the smallest over all j counts.
            float h = 1 - glm::dot(p - ch[i].position, ij) / glm::dot(ij, ij);
            wi = std::min(wi, clamp01(h));
        }
        w[i] = wi;
        sum += wi;
    }
    // Three children at 0.5 each sum to 1.5 and become a third each.
    if (sum > 0)
        for (std::size_t i = 0; i < n; ++i) w[i] /= sum;
}

}  // namespace eng
