/*
 * Passes the registry to the audio manager, which also registers its sound records.
 */
#include "frontend/register_frontend.h"

#include "frontend/audio_manager.h"

namespace rumble {

void register_frontend_types(eng::Registry& registry) { register_audio_manager(registry); }

}  // namespace rumble
