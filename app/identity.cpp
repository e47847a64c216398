/*
 * Supplies one constant GameIdentity, built on the first call and shared by reference afterwards;
 * its initialisers are positional, so they must follow the struct's member order.
 */
#include "app/identity.h"

namespace rumble {

const GameIdentity& game_identity() {
    static const GameIdentity identity{
        "rumble",
        "com.ragdollrumble.game",
        {
            "rumble-test-banner",
            "rumble-test-interstitial",
            "rumble-test-rewarded",
            "rumble-test-rewarded-interstitial",
            "rumble-test-app-open",
        },
        {"rumble.ads", "rumble.ads.SimulatedAdapter"},
        "Ragdoll Rumble",
        "rumble-screenshot",
    };
    return identity;
}

}  // namespace rumble
