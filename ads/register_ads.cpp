#include "ads/register_ads.h"

#include "ads/ads_manager.h"

namespace rumble {

void register_ads_types(eng::Registry& registry) { register_ads_manager(registry); }

}  // namespace rumble
