/*
 * Builds small key objects by value, each holding the text of a preference key and a fallback, and
 * forwards their reads and writes to the one store behind eng::prefs(). The objects hold no saved
 * value, so each get asks the store again and two objects with equal text share one entry. A set
 * does not flush by itself: a caller that needs the write durable at once calls save() afterwards.
 */
#include "progression/saved_keys.h"

#include "platform/prefs/prefs.h"

namespace rumble::saved {

int IntKey::get() const { return eng::prefs().get_int(text, default_value); }
int IntKey::get_or(int reader_default) const { return eng::prefs().get_int(text, reader_default); }
void IntKey::set(int value) const { eng::prefs().set_int(text, value); }
bool IntKey::exists() const { return eng::prefs().has_key(text); }

std::string TextKey::get() const { return eng::prefs().get_string(text, default_value); }
void TextKey::set(std::string_view value) const { eng::prefs().set_string(text, value); }
bool TextKey::exists() const { return eng::prefs().has_key(text); }

void save() { eng::prefs().save(); }

namespace {
// Decimal text, no separator, no leading zeros (std::to_string gives exactly that).
std::string numbered(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }
// The fallback of 0 lets a missing counter read as none and a missing flag as not set.
IntKey int_key(std::string text, int default_value = 0) { return {std::move(text), default_value}; }
}  // namespace

IntKey uLevels(int map) { return int_key(numbered("uLevels", map)); }
IntKey Mode(int map) { return int_key(numbered("Mode", map)); }
IntKey Chapter(int chapter) { return int_key(numbered("Chapter", chapter)); }
IntKey TutorialDone() { return int_key("TutorialDone"); }

IntKey Coins() { return int_key("Coins"); }
IntKey Crystals() { return int_key("Crystals"); }
IntKey firstTimeUpdate() { return int_key("firstTimeUpdate"); }
IntKey Cars(int character) { return int_key(numbered("Cars", character)); }
IntKey AdsToWatch(int character) { return int_key(numbered("AdsToWatch", character)); }
IntKey SelectedPlayer() { return int_key("SelectedPlayer"); }
IntKey FirstTime() { return int_key("FirstTime"); }

IntKey ItemisUnlocked(int category, int item) {
    // Built from the inside out: category 2 and item 0 give "Item2", then "Item2isUnlocked", then
    // "Item2isUnlocked0".
    return int_key(numbered(numbered("Item", category) + "isUnlocked", item));
}
// The numbers run together, so texts stay distinct only while category has one digit: (1, 12) and
// (11, 2) would both give "Item112". The fallback is -1 because 0 is a real item number.
IntKey Item(int character, int category) { return int_key(numbered(numbered("Item", character), category), -1); }

IntKey Xp() { return int_key("Xp"); }
IntKey hasFreeSpin() { return int_key("hasFreeSpin"); }
TextKey lastFreeSpinUsed() { return {"lastFreeSpinUsed", ""}; }
IntKey lastReward() { return int_key("lastReward"); }
TextKey lastRewardTime() { return {"lastRewardTime", ""}; }

IntKey SelectedAvatar() { return int_key("SelectedAvatar"); }
TextKey PlayerName() { return {"PlayerName", ""}; }
IntKey firstTime() { return int_key("firstTime"); }

IntKey Quality() { return int_key("Quality", 2); }
IntKey Sfx() { return int_key("Sfx", kSoundLevelDefaultAudioManager); }
IntKey Music() { return int_key("Music", kSoundLevelDefaultAudioManager); }
IntKey GraphicsLevel() { return int_key("GraphicsLevel", 2); }
IntKey SfxOn() { return int_key("SfxOn", kSoundSwitchDefault); }
IntKey MusicOn() { return int_key("MusicOn", kSoundSwitchDefault); }
IntKey rrr() { return int_key("rrr"); }

}  // namespace rumble::saved
