#include "platform/camera/sky.h"

#include "platform/content/reflect.h"
#include "platform/core/statics.h"

namespace eng {

std::shared_ptr<const SkyMaterial> RenderSettings::skybox;

void register_sky(Registry& r) {
    // A sky set in one engine must not show in the next (each test, each match).
    on_reset_statics("eng::RenderSettings", [] { RenderSettings::skybox.reset(); });
    reflect_asset<SkyMaterial>(r, "SkyMaterial")
        .field("zenith", &SkyMaterial::zenith)
        .field("horizon", &SkyMaterial::horizon)
        .field("ground", &SkyMaterial::ground);
}

}  // namespace eng
