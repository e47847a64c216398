#pragma once
// The catalogues the match and the menus share: which template plays each
// character (computer-driven and player-driven), the picture and opponent of
// each one-against-one level, and the level objectives. All are content assets,
// read-only once loaded:
//
//   {"type": "EnemyCardList", "_enemyData": [
//     {"Name": "Lobstering", "Template": "templates/enemies/lobstering.json"}, ...]}
//   {"type": "LevelCardList", "OneVsOne": [{"EnemyType": "Bluey", "PlayersImg": "ui/sprites/bluey.json"}, ...]}
//
// Rows are indexed by character number (or level number) and nobody checks
// the index: the catalogue's author keeps the rows in PlayerType order, and
// each reader keeps its index below the row count.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "progression/player_type.h"

namespace eng {
class Registry;
class Template;
struct Sprite;
}  // namespace eng

namespace rumble {

class EnemyCardList {
public:
    struct EnemyData {
        using IsRecord = std::true_type;
        PlayerType Name = PlayerType::Lobstering;
        std::shared_ptr<const eng::Template> Template;  // a computer-driven fighter
    };

    int GetTotalEnemies() const { return static_cast<int>(_enemyData.size()); }
    const std::shared_ptr<const eng::Template>& GetEnemy(int index) const { return _enemyData[index].Template; }

private:
    std::vector<EnemyData> _enemyData;
    friend void register_catalogues(eng::Registry& registry);
};

struct PlayerCardList {
    struct PlayerData {
        using IsRecord = std::true_type;
        PlayerType Name = PlayerType::Lobstering;
        std::shared_ptr<const eng::Template> Template;  // the player-driven fighter
    };
    std::vector<PlayerData> _playerData;
};

// Map 2's levels, by level number: the opponent and the picture its button shows.
struct LevelCardList {
    struct data {
        using IsRecord = std::true_type;
        PlayerType EnemyType = PlayerType::Lobstering;
        std::shared_ptr<const eng::Sprite> PlayersImg;
    };
    std::vector<data> OneVsOne;
};

struct ObjectiveInfo {
    using IsRecord = std::true_type;
    int LevelNumber = 0;
    std::string ObjectiveText;
    std::string HeadObjectiveText;
};

struct LevelObjectives {
    std::vector<ObjectiveInfo> LevelsObjects;
};

void register_catalogues(eng::Registry& registry);

}  // namespace rumble
