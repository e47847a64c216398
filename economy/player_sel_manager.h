#pragma once
// PlayerSelManager: the character screen of the main menu. Its shared static
// fields carry the chosen character ("SelectedPlayer") to the match
// controller. Built so far: loading the choice at creation, the first-run
// ownership of character 0, and the stand (TurnOnSelectedPlyer puts the
// browsed character's model on it, CheckPlayerStatus brings the browse index
// back to the saved choice). Browsing, buying, ad unlocks, stats and the
// select buttons are not built yet: the screen's panel shows only its title
// and its back button.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace eng {
class Object;
class Registry;
class Template;
}  // namespace eng

namespace rumble {

class PlayerSelManager : public eng::Component {
public:
    // One roster entry, by character number.
    struct Character {
        using IsRecord = std::true_type;
        std::shared_ptr<const eng::Template> _Player;  // the model on the stand
        std::string name;
        float Health = 0, speed = 0, Attack = 0;
        std::int32_t cost = 0;
    };

    static eng::Ref<PlayerSelManager> Instance;
    static std::int32_t selectedPlayer;     // the chosen character number
    static std::int32_t SelectedPlayerNum;  // the character on the stand
    static std::int32_t AdsToWatchNum;

    eng::Ref<eng::Object> SpawnPoint;  // the stand
    std::vector<Character> _playersData;
    eng::Ref<eng::Object> CurrentPlayer;  // the model on the stand now

    // Replaces the model on the stand with the browsed character's.
    void TurnOnSelectedPlyer();
    // The browse index back to the saved choice.
    void CheckPlayerStatus();

protected:
    void awake() override;
};

void register_player_sel_manager(eng::Registry& registry);

}  // namespace rumble
