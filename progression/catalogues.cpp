/*
 * Describes the catalogue assets to the registry by pairing content keys with struct members. The
 * header only forward-declares Template and Sprite; the includes here supply the full types.
 */
#include "progression/catalogues.h"

#include "platform/content/reflect.h"
#include "platform/content/template.h"
#include "platform/ui/sprite.h"

using namespace eng;

namespace rumble {

void register_catalogues(Registry& registry) {
    // Rows before the lists that hold them; the Sprite asset comes with the UI room.
    reflect_record<EnemyCardList::EnemyData>(registry, "EnemyCardList.EnemyData")
        .field("Name", &EnemyCardList::EnemyData::Name)
        .field("Template", &EnemyCardList::EnemyData::Template);
    // _enemyData is private, and the friend declaration in EnemyCardList matches this function's
    // exact signature. GetEnemy reads by position, not by Name: index 1 gives the second row
    // whatever that row is called.
    reflect_asset<EnemyCardList>(registry, "EnemyCardList").field("_enemyData", &EnemyCardList::_enemyData);

    reflect_record<PlayerCardList::PlayerData>(registry, "PlayerCardList.PlayerData")
        .field("Name", &PlayerCardList::PlayerData::Name)
        .field("Template", &PlayerCardList::PlayerData::Template);
    reflect_asset<PlayerCardList>(registry, "PlayerCardList").field("_playerData", &PlayerCardList::_playerData);

    // These rows carry no level number, so inserting one shifts the level of every row after it.
    reflect_record<LevelCardList::data>(registry, "LevelCardList.data")
        .field("EnemyType", &LevelCardList::data::EnemyType)
        .field("PlayersImg", &LevelCardList::data::PlayersImg);
    reflect_asset<LevelCardList>(registry, "LevelCardList").field("OneVsOne", &LevelCardList::OneVsOne);

    // An objective, by contrast, states its level in LevelNumber.
    reflect_record<ObjectiveInfo>(registry, "ObjectiveInfo")
        .field("LevelNumber", &ObjectiveInfo::LevelNumber)
        .field("ObjectiveText", &ObjectiveInfo::ObjectiveText)
        .field("HeadObjectiveText", &ObjectiveInfo::HeadObjectiveText);
    reflect_asset<LevelObjectives>(registry, "LevelObjectives")
        .field("LevelsObjects", &LevelObjectives::LevelsObjects);
}

}  // namespace rumble
