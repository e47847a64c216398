/*
 * Builds the JSON text of scenes by joining strings, for tests that boot it through the game
 * fixture. Two of the functions return single objects that a caller puts in its own object list,
 * and the third nests both into a complete scene. Components refer to other objects by path from
 * the scene's root, so the paths written into the fields must match where the objects end up.
 */
#pragma once
// Small scenes for the reward screens' tests: a wallet, and a daily reward
// box of `tiles` day tiles (day i pays (i + 1) * 100 coins) with its chest.
#include <string>

namespace rumble::test {

// Must equal the 500 written inside wallet_object's JSON; change both together.
inline constexpr int kStartCoins = 500;

inline std::string wallet_object() {
    return R"({"name": "Wallet", "components": [{"type": "CurrencyManager", "_CoinDefaultValue": 500}]})";
}

// The object is named Chest whatever the path, so path must be its full place in the scene and end
// in Chest, as in "Box/Chest". The extra fields start with a comma.
inline std::string chest_object(const std::string& path, const std::string& extra = "") {
    const std::string p = path + "/";
    return R"({"name": "Chest", "active": false, "components": [{"type": "RewardBox", "cardsFoundText": ")" + p +
           R"(Count", "TotalCashText": ")" + p + R"(Total", "TotalCashText2": ")" + p + R"(Given", "OkBtn": ")" + p +
           R"(Ok", "CoinsCard": ")" + p + R"(Coins", "XpCard": ")" + p + R"(Xp", "CharacterCard": ")" + p +
           R"(Card", "highlightCash": ")" + p + R"(Glow")" + extra + R"(}], "children": [
        {"name": "Count", "components": [{"type": "Text"}]}, {"name": "Total", "components": [{"type": "Text"}]},
        {"name": "Given", "components": [{"type": "Text"}]}, {"name": "Ok"}, {"name": "Coins", "active": false},
        {"name": "Xp", "active": false}, {"name": "Card", "active": false}, {"name": "Glow", "active": false}]})";
}

// Without the chest only the manager's reference is left out; the object itself stays in the
// scene.
inline std::string daily_scene(int tiles, bool with_chest = true) {
    std::string refs, objects;
    for (int i = 0; i < tiles; ++i) {
        const std::string d = "Box/Day" + std::to_string(i);
        // The comma goes before each path but the first: two tiles give "Box/Day0", "Box/Day1",
        // and none give an empty list.
        refs += (i ? ", \"" : "\"") + d + "\"";
        objects += R"(, {"name": "Day)" + std::to_string(i) + R"(", "components": [{"type": "Outline"}, {"type": "DailyReward", "id": )" +
                   std::to_string(i) + R"(, "rewardCount": )" + std::to_string((i + 1) * 100) + R"(, "dayText": ")" + d +
                   R"(/Day", "rewardText": ")" + d + R"(/Coins", "xlock": ")" + d + R"(/Lock", "hint": ")" + d +
                   R"(/Hint", "tickmark": ")" + d + R"(/Tick"}], "children": [
            {"name": "Day", "components": [{"type": "Text"}]}, {"name": "Coins", "components": [{"type": "Text"}]},
            {"name": "Lock"}, {"name": "Hint"}, {"name": "Tick"}]})";
    }
    return R"({"name": "Menu", "objects": [)" + wallet_object() + R"(,
      {"name": "Daily", "components": [{"type": "DailyRewardManager", "TimeRemainingText": "Box/Left/Text",
        "reaminigTime": "Box/Left", "ClaimBtn": "Box/Claim", "_dailyRewards": [)" + refs + "]" +
           (with_chest ? R"(, "_Rewardbox": "Box/Chest")" : "") + R"(}]},
      {"name": "Box", "children": [
        {"name": "Left", "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
        {"name": "Claim"}, )" + chest_object("Box/Chest") + objects + "]}]}";
}

}  // namespace rumble::test
