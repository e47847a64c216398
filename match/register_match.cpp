#include "match/register_match.h"

#include "match/loading.h"
#include "match/splash.h"

namespace rumble {

void register_match_types(eng::Registry& registry) {
    register_loading(registry);  // before Splash, whose _loading names it
    register_splash(registry);
}

}  // namespace rumble
