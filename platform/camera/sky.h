#pragma once
// Skies. A SkyMaterial is a content asset: the colours the background shows,
// straight up (zenith), at the horizon and below it (ground).
//
//   {"type": "SkyMaterial", "zenith": "#2E5FB8", "horizon": "#CFE3F5", "ground": "#4B4A46"}
//
// RenderSettings::skybox is the sky the scene is drawn with now. Whoever sets up
// a scene's look replaces it (a level picks one of its skies); the content
// cache owns the material, the setting only shares it. Each engine starts with
// no sky.
#include <memory>
#include <type_traits>

#include "platform/content/codecs.h"

namespace eng {

struct SkyMaterial {
    using IsRecord = std::true_type;
    Color zenith{0.23f, 0.42f, 0.78f, 1};
    Color horizon{0.78f, 0.86f, 0.94f, 1};
    Color ground{0.30f, 0.29f, 0.27f, 1};
};

struct RenderSettings {
    static std::shared_ptr<const SkyMaterial> skybox;  // none until a scene sets one
};

void register_sky(Registry& r);

}  // namespace eng
