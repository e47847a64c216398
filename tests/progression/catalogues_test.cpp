// The catalogues as content reads them: rows in character order give each
// character's template back by number, characters are written by name, level
// pictures and objectives keep their values, and a row that names no known
// character or a template that is not there stops the load at that row.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "platform/content/content.h"
#include "platform/content/template.h"
#include "platform/core/registry.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/sprite.h"
#include "progression/catalogues.h"
#include "progression/register_progression.h"
#include "tests/support/game_fixture.h"

using namespace rumble;

namespace {

// Indexed by a PlayerType's number, so the order of the names is the order of the characters:
// kNames[12] is "Stumpying".
const auto& kNames = eng::EnumNames<PlayerType>::names;
// This is also None's own number, so loops that stop below it cover the characters and leave None
// out.
constexpr int kCharacters = 13;  // every name but None

// The constructor, the roster rows and fighter() all build their paths here, so they agree on
// where a template is: character 12 is at "test-fighters/Stumpying.json".
std::string fighter_path(const char* name) { return std::string("test-fighters/") + name + ".json"; }

// The thirteen rows in character order, under `list` ("_enemyData" or "_playerData").
std::string roster(const std::string& type, const std::string& list) {
    std::string rows;
    // The comma goes in front of each row but the first, which keeps a trailing comma, not valid
    // in JSON, out of the list.
    for (int i = 0; i < kCharacters; ++i)
        rows += std::string(i ? ", " : "") + "{\"Name\": \"" + kNames[i] + "\", \"Template\": \"" +
                fighter_path(kNames[i]) + "\"}";
    return "{\"type\": \"" + type + "\", \"" + list + "\": [" + rows + "]}";
}

// Content with the UI and progression types registered and a template for each character, so a
// test has to add just the catalogue it reads. The GameContent base is built before the
// constructor body runs, so `content` is ready for the files added there.
struct CatalogueTest : ::testing::Test, test::GameContent {
    CatalogueTest() {
        // GoogleTest builds a new fixture for each test while the registry is global, so both
        // registrations must bear being repeated.
        eng::register_ui_types(eng::Registry::global());
        register_progression_types(eng::Registry::global());
        // One small template per character, named after it.
        for (int i = 0; i < kCharacters; ++i)
            content.add_virtual_file(fighter_path(kNames[i]), std::string("{\"name\": \"") + kNames[i] + "\"}");
    }
    // Loads by the same path as the roster rows. Tests compare the result as a pointer, so they
    // pass when content hands out one shared template for a path, not an equal copy.
    std::shared_ptr<const eng::Template> fighter(int character) {
        return content.load_template(fighter_path(kNames[character]));
    }
};

TEST_F(CatalogueTest, ThirteenRowsInCharacterOrderGiveEachCharactersTemplateByNumber) {
    content.add_virtual_file("test/enemies.json", roster("EnemyCardList", "_enemyData"));
    content.add_virtual_file("test/players.json", roster("PlayerCardList", "_playerData"));
    auto enemies = content.load_asset<EnemyCardList>("test/enemies.json");
    auto players = content.load_asset<PlayerCardList>("test/players.json");

    EXPECT_EQ(enemies->GetTotalEnemies(), 13);
    // Row 12 is the last one. The assert ends the test on a null template, before the next line
    // reads its name.
    ASSERT_TRUE(enemies->GetEnemy(12));
    EXPECT_EQ(enemies->GetEnemy(12)->name(), "Stumpying");
    ASSERT_EQ(players->_playerData.size(), 13u);
    for (int i = 0; i < kCharacters; ++i) {
        // Adds the character's name to a failure inside the loop, where the line number alone
        // would not tell which row was wrong.
        SCOPED_TRACE(kNames[i]);
        EXPECT_EQ(enemies->GetEnemy(i), fighter(i));
        EXPECT_EQ(players->_playerData[i].Name, static_cast<PlayerType>(i));
        EXPECT_EQ(players->_playerData[i].Template, fighter(i));
    }
}

// A character may be written as a name or as its number, so 11 reads as Stocky, and None is
// accepted as an opponent. The second row leaves PlayersImg out and gets an empty picture; the
// third writes null, and the load still goes through.
TEST_F(CatalogueTest, CharactersReadByNameOrNumberAndLevelRowsKeepTheirValues) {
    // The first level row names this sprite, and a picture that cannot be found stops the load, so
    // it has to be in place before levels.json is read.
    content.add_virtual_file("test-sprites/pinkey.json", R"({"type": "Sprite", "shape": "Circle"})");
    content.add_virtual_file("test/levels.json", R"({"type": "LevelCardList", "OneVsOne": [
      {"EnemyType": "Pinkey", "PlayersImg": "test-sprites/pinkey.json"},
      {"EnemyType": 11},
      {"EnemyType": "None", "PlayersImg": null}]})");
    content.add_virtual_file("test/objectives.json", R"({"type": "LevelObjectives", "LevelsObjects": [
      {"LevelNumber": 3, "ObjectiveText": "Knock out both", "HeadObjectiveText": "Level 4"}]})");

    auto levels = content.load_asset<LevelCardList>("test/levels.json");
    ASSERT_EQ(levels->OneVsOne.size(), 3u);
    EXPECT_EQ(levels->OneVsOne[0].EnemyType, PlayerType::Pinkey);
    ASSERT_TRUE(levels->OneVsOne[0].PlayersImg);
    EXPECT_EQ(levels->OneVsOne[0].PlayersImg->shape, eng::SpriteShape::Circle);
    EXPECT_EQ(levels->OneVsOne[1].EnemyType, PlayerType::Stocky);
    EXPECT_FALSE(levels->OneVsOne[1].PlayersImg);
    EXPECT_EQ(levels->OneVsOne[2].EnemyType, PlayerType::None);
    // None comes right after the thirteen characters. A character added to the enum moves this
    // number, and with it kCharacters and the first number the bad rows below count as out of
    // range.
    EXPECT_EQ(static_cast<int>(PlayerType::None), 13);

    auto objectives = content.load_asset<LevelObjectives>("test/objectives.json");
    ASSERT_EQ(objectives->LevelsObjects.size(), 1u);
    EXPECT_EQ(objectives->LevelsObjects[0].LevelNumber, 3);
    EXPECT_EQ(objectives->LevelsObjects[0].ObjectiveText, "Knock out both");
    EXPECT_EQ(objectives->LevelsObjects[0].HeadObjectiveText, "Level 4");
}

// One catalogue that must fail to load. `type` is the registry name of the asset and matches the
// "type" inside `text`; `pointer` is a JSON pointer whose rows count from 0, so
// "/_enemyData/1/Name" is the Name of the second row.
struct BadRow {
    const char* what;
    const char* type;
    std::string text;
    std::string pointer;   // where the error points
    std::string expected;  // part of what it says was expected there
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in BadRow's namespace;
// without it a failing case would be printed as raw bytes.
void PrintTo(const BadRow& c, std::ostream* os) { *os << c.what; }

// Built on CatalogueTest so that the good templates exist and the fault in each case is the one it
// describes.
class BadCatalogue : public CatalogueTest, public ::testing::WithParamInterface<BadRow> {};

TEST_P(BadCatalogue, StopsTheLoadNamingTheFileAndTheRow) {
    const BadRow& c = GetParam();
    content.add_virtual_file("test/bad.json", c.text);
    // The cases load different asset types, so the type is looked up by name at run time instead
    // of being a template argument. The assert guards the dereference below.
    const eng::TypeInfo* type = eng::Registry::global().find(c.type);
    ASSERT_TRUE(type);
    try {
        content.load_asset("test/bad.json", *type);
        // Reached when the bad catalogue loads without throwing. An exception of another type
        // passes the catch below and GoogleTest reports it as a failure.
        FAIL() << "loaded " << c.what;
    } catch (const eng::ContentError& e) {
        EXPECT_EQ(e.file(), "test/bad.json");
        EXPECT_EQ(e.pointer(), c.pointer);
        // Looks for a fragment, since the full text may list many accepted names; the message is
        // printed if the fragment is absent.
        EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
    }
}

// Two cases put a good row before the bad one, so the pointer has to say row 1 and not just the
// start of the list. "Lobster" is the beginning of "Lobstering", which shows that a partial name
// is refused, and 14 is the first number past None.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCatalogue,
    ::testing::Values(
        BadRow{"an unknown character", "EnemyCardList",
               R"({"type": "EnemyCardList", "_enemyData": [
                 {"Name": "Lobstering", "Template": "test-fighters/Lobstering.json"},
                 {"Name": "Lobster", "Template": "test-fighters/Bluey.json"}]})",
               "/_enemyData/1/Name", "\"Stumpying\""},
        BadRow{"a character number past None", "PlayerCardList",
               R"({"type": "PlayerCardList", "_playerData": [{"Name": 14}]})", "/_playerData/0/Name", "\"None\""},
        BadRow{"a missing enemy template", "EnemyCardList",
               R"({"type": "EnemyCardList", "_enemyData": [
                 {"Name": "Bluey", "Template": "test-fighters/Nobody.json"}]})",
               "/_enemyData/0/Template", "the path of a template"},
        BadRow{"a missing player template", "PlayerCardList",
               R"({"type": "PlayerCardList", "_playerData": [
                 {"Name": "Bluey", "Template": "test-fighters/Bluey.json"},
                 {"Name": "Meatball", "Template": "test-fighters/Nobody.json"}]})",
               "/_playerData/1/Template", "the path of a template"},
        BadRow{"an unknown level opponent", "LevelCardList",
               R"({"type": "LevelCardList", "OneVsOne": [{"EnemyType": "Nobody"}]})", "/OneVsOne/0/EnemyType",
               "\"Lyunx\""},
        BadRow{"a missing level picture", "LevelCardList",
               R"({"type": "LevelCardList", "OneVsOne": [{"EnemyType": "Woody", "PlayersImg": "test-sprites/none.json"}]})",
               "/OneVsOne/0/PlayersImg", "Sprite"}),
    [](const auto& info) {
        // GoogleTest allows letters, digits and underscores in a test name, so "a missing level
        // picture" becomes "a_missing_level_picture". The descriptions must stay different after
        // this change, as names in a suite must be unique.
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
