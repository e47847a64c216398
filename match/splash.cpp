#include "match/splash.h"

#include "match/loading.h"
#include "platform/content/reflect.h"

using namespace eng;

namespace rumble {

void Splash::start() { start_sequence(LoadMenu()); }

Sequence Splash::LoadMenu() {
    co_await seconds(waitTime);
    if (_loading) _loading->LoadScene(1);
}

void register_splash(Registry& registry) {
    reflect<Splash>(registry, "Splash").field("waitTime", &Splash::waitTime).field("_loading", &Splash::_loading);
}

}  // namespace rumble
