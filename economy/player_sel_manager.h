#pragma once
// PlayerSelManager: the character screen of the main menu. The player browses
// the roster one character at a time on the stand, reads its name and three
// stats, buys it with coins or unlocks it with watched rewarded ads (or by
// winning campaign levels), and chooses it. Its static fields carry the
// chosen character ("SelectedPlayer") to the match controller and the shop.
//
// Each character's display template carries a PlayerStatus, which tells this
// screen, as the model comes onto the stand, which unlock rule applies; the
// screen then shows the select buttons (owned) or the lock with the price and
// the ad counts (locked). Ownership is "Cars" + n, the ads watched towards a
// character "AdsToWatch" + n.
//
// Where the rules below were plainly wrong they are mended:
//   - the saved choice is clamped to the roster wherever it is read, and the
//     main menu puts it on the stand at its creation;
//   - a character under the level rule is locked until its campaign levels
//     are won (it never inherits the buttons of the one shown before it);
//   - only characters under the ad rule count ads towards unlocking: a coin
//     character's needed ads never come from the character browsed before it;
//   - choosing a character closes the screen through the menu's back button
//     (the select buttons' bindings), rather than switching off this
//     component's own object, which would leave the screen without its logic.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/sequence.h"

namespace eng {
class Button;
class Object;
class Registry;
class Slider;
class Template;
class Text;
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
    static std::int32_t SelectedPlayerNum;  // the browse index: the character on the stand
    static std::int32_t AdsToWatchNum;      // ads the browsed character needs (0: no ad route)
    static std::int32_t LevelsToUnlockNum;  // campaign levels the browsed character needs

    eng::Ref<eng::Object> SpawnPoint;  // the stand
    std::vector<Character> _playersData;
    eng::Ref<eng::Object> SelectButton, SelectButton2;
    eng::Ref<eng::Object> statsPanel;
    eng::Ref<eng::Object> BuyButton;
    eng::Ref<eng::Object> UnlockWithAdBtn;
    eng::Ref<eng::Object> buyWarning;
    eng::Ref<eng::Object> Particles;
    eng::Ref<eng::Object> CurrentPlayer;  // the model on the stand now
    eng::Ref<eng::Button> NextButton, PreviousButton;
    eng::Ref<eng::Text> AdsWatchedTxt, TotalAdsToWatchTxt;
    eng::Ref<eng::Text> PriceText;
    eng::Ref<eng::Slider> speedSlider, attackSlider, healthSlider;
    eng::Ref<eng::Text> speedValue, attackValue, healthValue;
    eng::Ref<eng::Text> Playernames;
    // The lock over a locked character, and what a level-locked one asks for.
    eng::Ref<eng::Object> LockMark;
    eng::Ref<eng::Object> LevelsNeeded;
    eng::Ref<eng::Text> LevelsNeededTxt;

    // Button handlers.
    void nextPlayer();
    void PreviousPlayer();
    void SelectButtonFn();
    void SelectBtn2();
    void Buy();
    void Rewarded_unlockChar();

    // Replaces the model on the stand with the browsed character's, and
    // shows its name, stats and browse buttons.
    void TurnOnSelectedPlyer();
    // The browse index back to the saved choice, and its buttons.
    void CheckPlayerStatus();
    // One watched ad counted towards the browsed character.
    void UnlockWithAd();
    void UnlockChar();  // the rewarded ad's reward
    // Called by the browsed model's PlayerStatus.
    void UnlockWithAdFun();
    void UnlockWithCoinsFun();
    void UnlockWithLevelsFun();

    // Whether character n is owned ("Cars" + n not 0).
    static bool Owned(int n);
    int roster_size() const { return static_cast<int>(_playersData.size()); }

protected:
    void awake() override;

private:
    void UpdatePlayer();
    void UpdateStats();
    void RefreshView();
    void PlayerUnlockingWithCoins();
    void PlayerUnlockingUiWithAd();
    void PlayerUnlockingWithLevels();
    void ShowOwned();
    void ShowLocked(bool ads);
    void Select();
    int Clamped(int n) const;
    eng::Sequence buywarning();

    bool placing_ = false;  // a model is on its way onto the stand
};

void register_player_sel_manager(eng::Registry& registry);

}  // namespace rumble
