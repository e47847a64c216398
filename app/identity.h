#pragma once
// Who the game is, as far as the engine's services need to know: the folder its
// save lives in, the store's name for it, the ad network's public test units
// and names for it, its window's title and its screenshots' name. The game's
// assembly hands these to the services it installs; nothing under platform/
// knows them.
#include <string>

#include "platform/ads/ad_types.h"

namespace rumble {

struct GameIdentity {
    std::string data_folder;             // under the user's data directory
    std::string application_identifier;  // store links carry it
    eng::AdUnitIds test_ad_units;        // always behave as the network's fill setting says
    eng::AdNetworkNames ad_names;        // the domain and adapter its ads' lines name
    std::string window_title;
    std::string screenshot_stem;         // F12 writes <stem>-N.png
};

// Ragdoll Rumble's own.
const GameIdentity& game_identity();

}  // namespace rumble
