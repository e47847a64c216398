#pragma once
// Everything the game remembers between runs, in one place: the exact text of
// every preference-store key, its value type and the default readers use when
// it is missing. Every component that reads or writes the store builds its keys
// here, so a key cannot be misspelt in one screen and right in another.
//
// Keys that carry a number append its decimal text to a fixed prefix with no
// separator and no leading zeros: uLevels(12) is "uLevels12", Cars(11) is
// "Cars11", ItemisUnlocked(1, 4) is "Item1isUnlocked4", Item(3, 2) is "Item32".
// Keys compare exactly, letter case included: "firstTime" (profile) and
// "FirstTime" (character screen) are two keys.
//
// Booleans are stored as 1 for true; each reader's test (equal to 1, not 0,
// above 0) belongs to the screen that reads it. Times are text: the free-spin
// time as a decimal tick count, the daily-reward time in eng::date_pattern.
#include <string>
#include <string_view>

namespace rumble::saved {

enum class ValueType { Int, Text };

// An integer key and the default its usual reader takes for a missing value.
struct IntKey {
    std::string text;
    int default_value = 0;

    int get() const;                  // the stored value, default_value if missing
    int get_or(int reader_default) const;  // for readers with a default of their own
    void set(int value) const;
    bool exists() const;
};

struct TextKey {
    std::string text;
    std::string default_value;

    std::string get() const;
    void set(std::string_view value) const;
    bool exists() const;
};

// Makes pending writes durable now (the writes the screens save explicitly).
void save();

// ---- progress and selection --------------------------------------------------
IntKey uLevels(int map);      // map progress: first level not yet won; 0
IntKey Mode(int map);         // map unlocked, 1; 0
IntKey Chapter(int chapter);  // chapter 0..3 of map 0 unlocked, 1; 0
IntKey TutorialDone();        // written 1; only its presence is tested

// ---- wallet and characters ---------------------------------------------------
// The wallet reads "Coins" with its own _CoinDefaultValue and "Crystals" with
// _GemsDefaultValue; the coin display reads "Coins" with 0 (the default here).
IntKey Coins();
IntKey Crystals();
IntKey firstTimeUpdate();             // written 1: the first-run grant is done
IntKey Cars(int character);           // non-zero: owned; 0
IntKey AdsToWatch(int character);     // rewarded ads watched towards it; 0
IntKey SelectedPlayer();              // chosen character; 0
IntKey FirstTime();                   // written 1 by the character screen; 0

// ---- wearables (categories: 0 caps, 1 glasses, 2 gloves) ----------------------
IntKey ItemisUnlocked(int category, int item);  // "Item" + category + "isUnlocked" + item; 1 bought; 0
IntKey Item(int character, int category);       // item worn, or -1; -1

// ---- rewards -----------------------------------------------------------------
IntKey Xp();                  // 0
IntKey hasFreeSpin();         // above 0: a free spin waits; 0 on read
TextKey lastFreeSpinUsed();   // decimal tick count; the spin screen stores now if missing
IntKey lastReward();          // claimed day 0..6, -1 after a break; 0 on read
TextKey lastRewardTime();     // "yyyy/MM/dd HH:mm:ss"; missing until the first claim

// ---- profile -----------------------------------------------------------------
IntKey SelectedAvatar();      // 0
TextKey PlayerName();         // empty; an empty entry is saved as "Guest"
IntKey firstTime();           // written 2; 0 or less: first start

// ---- settings and ads ----------------------------------------------------------
// "Sfx" and "Music" are levels 0..3 to every reader; the two readers start
// from different levels when nothing is saved.
inline constexpr int kSoundLevelDefaultSliderMenu = 2;     // the slider menu's steps
inline constexpr int kSoundLevelDefaultAudioManager = 3;   // the mixer at the sound player's start
// The settings panel's on/off switches, each under a key of its own, so that
// no switch ever reads as a level: 1 on, 0 off; anything but 0 reads as on.
inline constexpr int kSoundSwitchDefault = 1;              // missing: on
IntKey Quality();             // the engine's quality level; 2
IntKey Sfx();                 // effects level; default kSoundLevelDefaultAudioManager (readers differ)
IntKey Music();               // music level; as Sfx
IntKey GraphicsLevel();       // the slider menu's graphics level 0..3; 2
IntKey SfxOn();               // effects switch; kSoundSwitchDefault
IntKey MusicOn();             // music switch; kSoundSwitchDefault
IntKey rrr();                 // 1: banner, interstitial and app-open ads off; 0

}  // namespace rumble::saved
