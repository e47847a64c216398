/*
 * Waits, then hands over to the scene loader; start begins the timed sequence only if the loader
 * reference is set.
 */
#include "match/splash.h"

#include "match/loading.h"
#include "platform/content/reflect.h"
#include "platform/core/missing_reference.h"

using namespace eng;

namespace rumble {

void Splash::start() {
    if (!_loading) {
        log_missing_reference(*this, "_loading", "the game stays on the splash");
        return;
    }
    start_sequence(LoadMenu());
}

Sequence Splash::LoadMenu() {
    co_await seconds(waitTime);
    // Tested again after the wait, since the reference may have emptied meanwhile.
    if (_loading) _loading->LoadScene(1);
}

void register_splash(Registry& registry) {
    reflect<Splash>(registry, "Splash").field("waitTime", &Splash::waitTime).field("_loading", &Splash::_loading);
}

}  // namespace rumble
