/*
 * Logs a message when its component starts and, after a wait, asks the scene manager to load
 * another scene; its three settings are registered by name.
 */
#include "app/launch_probe.h"

#include "platform/content/reflect.h"
#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"

namespace rumble {

void LaunchProbe::start() {
    if (!message.empty()) eng::log().info(message);
    // Scene 0 is a valid target, so only negative numbers mean stay.
    if (nextScene >= 0) start_sequence(LoadNext());
}

eng::Sequence LaunchProbe::LoadNext() {
    co_await eng::seconds(delay);
    eng::SceneManager::current().load_scene_async(nextScene);
}

void register_launch_probe(eng::Registry& registry) {
    eng::reflect<LaunchProbe>(registry, "LaunchProbe")
        .field("message", &LaunchProbe::message)
        .field("delay", &LaunchProbe::delay)
        .field("nextScene", &LaunchProbe::nextScene);
}

}  // namespace rumble
