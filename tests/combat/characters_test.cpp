// The thirteen characters as shipped: each a player-driven and a computer-driven
// template on the fighter body, linked up (Redirector, HitController, fists),
// tagged for their side, on the fighters' physics layers, told apart by colour;
// and the two fighter catalogues in character order.
#include <set>

#include "combat/fighter_layers.h"
#include "combat/paint.h"
#include "progression/player_type.h"
#include "tests/combat/hit_fixture.h"

namespace rumble::test {
namespace {

using CharactersTest = HitFixture;

// The shipped files are numbered from 0 to 12, and that number is also the character's place in
// PlayerType.
constexpr int kCharacters = 13;

TEST_F(CharactersTest, EveryCharacterIsLinkedTaggedAndLayeredForItsSide) {
    // A set needs an ordering, which a tuple of the three channels has.
    std::set<std::tuple<float, float, float>> colours;
    for (int n = 0; n < kCharacters; ++n)
        for (bool player : {true, false}) {
            SCOPED_TRACE((player ? "player_" : "enemy_") + std::to_string(n));
            // All 26 fighters stay in the scene, so they stand 3 m apart on x, with the computer's
            // row 3 m behind on z, to keep them from touching.
            HitFighter f = fighters.spawn(n, player, {3.0f * static_cast<float>(n), 0, player ? 0.0f : 3.0f});
            ASSERT_NE(f.redirector, nullptr);
            ASSERT_NE(f.hit, nullptr);
            // The links are compared by identity, since one that led to another fighter's part
            // would also be non-null.
            EXPECT_EQ(f.redirector->hitController.get(), f.hit);
            EXPECT_EQ(f.redirector->ragdollMixer.get(), f.mixer);
            EXPECT_EQ(f.redirector->Body.get(), f.body);
            EXPECT_EQ(f.redirector->Head.get(), f.part("Head"));
            EXPECT_EQ(f.hit->head.get(), f.part("Head"));
            EXPECT_TRUE(f.hit->canDie);
            EXPECT_EQ(f.body->layer(), kFighterLayer);
            std::size_t counted = 0;
            for (eng::Object* p : f.parts) {
                // The tag on each part, not on the root, is what the fall trigger goes by, so a
                // single mistagged part would report for the wrong side.
                EXPECT_EQ(p->tag(), player ? "Player" : "Enemy") << p->name();
                EXPECT_EQ(p->layer(), kBodyPartLayer) << p->name();
                // Searching backwards from position 0 can match only at the start, so this is a
                // prefix test.
                const bool fist = p->name().rfind("Hand.", 0) == 0;
                EXPECT_EQ(p->get_component<Hand>() != nullptr, fist) << p->name();
                const bool in = std::find(f.hit->hitBodyParts.begin(), f.hit->hitBodyParts.end(),
                                          eng::Ref<eng::Object>(p)) != f.hit->hitBodyParts.end();
                EXPECT_EQ(in, !fist) << p->name() << ": every part counts but the fists";
                counted += in;
            }
            // Every match found above was one of this fighter's own parts. A repeated or foreign
            // entry would make the list longer than the count.
            EXPECT_EQ(counted, f.hit->hitBodyParts.size());
            auto* paint = f.root->get_component<Paint>();
            ASSERT_NE(paint, nullptr);
            // Both sides add to one set, so 26 insertions must leave 13 colours. Two characters
            // sharing a colour would give 12, and one side with a shade of its own would give 14.
            colours.insert({paint->colour.r, paint->colour.g, paint->colour.b});
            // The shipped file names the side's own controller and links it.
            auto j = content.read_json(std::string("templates/fighters/") + (player ? "player_" : "enemy_") +
                                       std::to_string(n) + ".json");
            // Components are read by position: the controller second on Body, the Redirector first
            // on the root. Reordering them in a template breaks these checks even if the links
            // still work.
            EXPECT_EQ(j["overrides"]["Body"]["components"][1]["type"], player ? "FighterController" : "EnemyController");
            EXPECT_EQ(j["components"][0]["fighterController"], player ? eng::json("Body") : eng::json(nullptr));
            EXPECT_EQ(j["components"][0]["enemyController"], player ? eng::json(nullptr) : eng::json("Body"));
        }
    EXPECT_EQ(colours.size(), static_cast<std::size_t>(kCharacters)) << "each character its own colour, both sides alike";
    frames(2);
    auto* world = eng::PhysicsWorld::current();
    EXPECT_FALSE(world->layers_collide(kFighterLayer, kBodyPartLayer)) << "fists meet parts, not capsules";
    EXPECT_TRUE(world->layers_collide(kFighterLayer, kFighterLayer));
    EXPECT_TRUE(world->layers_collide(kBodyPartLayer, kBodyPartLayer));
    EXPECT_TRUE(world->layers_collide(kBodyPartLayer, 0));
    // Checked last, so an error logged by any of the spawns or by the first frames fails the test.
    EXPECT_TRUE(errors().empty());
}

TEST_F(CharactersTest, TheCataloguesListTheCharactersInCharacterOrder) {
    // What differs between the two catalogues: the file, the key of its rows, its declared type
    // and the prefix of its template files.
    struct Catalogue {
        const char* file;
        const char* rows;
        const char* type;
        const char* kind;
    } catalogues[] = {{"catalogues/PlayerCardList.json", "_playerData", "PlayerCardList", "player_"},
                      {"catalogues/EnemyCardList.json", "_enemyData", "EnemyCardList", "enemy_"}};
    for (const auto& c : catalogues) {
        SCOPED_TRACE(c.file);
        auto j = content.read_json(c.file);
        EXPECT_EQ(j["type"], c.type);
        // An assert, because the loop below indexes up to row 12 and a shorter list has no such
        // row.
        ASSERT_EQ(j[c.rows].size(), static_cast<std::size_t>(kCharacters));
        for (int n = 0; n < kCharacters; ++n) {
            const auto& row = j[c.rows][static_cast<std::size_t>(n)];
            // Rows are tied to the enum by place: row 6 must bear the seventh PlayerType name and
            // point to player_6.json or enemy_6.json. A character inserted in the middle shifts
            // every later row and file number.
            EXPECT_EQ(row["Name"], eng::EnumNames<PlayerType>::names[static_cast<std::size_t>(n)]);
            EXPECT_EQ(row["Template"], std::string("templates/fighters/") + c.kind + std::to_string(n) + ".json");
        }
    }
}

}  // namespace
}  // namespace rumble::test
