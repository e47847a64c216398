/*
 * Every hook goes through one commit that skips the store when nothing is pending; resuming from
 * pause commits nothing.
 */
#include "platform/prefs/prefs_system.h"

#include "platform/prefs/prefs.h"

namespace eng {
namespace {
void commit() {
    if (prefs().has_pending()) prefs().save();
}
}  // namespace

void PrefsSystem::frame_end() { commit(); }
void PrefsSystem::scene_switching() { commit(); }
void PrefsSystem::pause(bool paused) {
    if (paused) commit();
}
void PrefsSystem::quit() { commit(); }

}  // namespace eng
