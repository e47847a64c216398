#include "app/computer_player.h"

#include <optional>

#include "combat/enemy_collective_controller.h"
#include "combat/enemy_controller.h"
#include "combat/fighter_controller.h"
#include "combat/nearest_target.h"
#include "combat/redirector.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/system.h"

namespace rumble {

namespace {

// The coordinator's targeting pass begins this long after its last fighter
// arrived (and registered); the player's computer brain waits as long.
constexpr double kAimAfterSpawn = 1.5;

class ComputerPlayer : public eng::System {
public:
    explicit ComputerPlayer(eng::Engine& engine) : engine_(engine) {}

    void read_input() override {
        if (!brain_) swap_in();
        EnemyController* brain = brain_.get();
        EnemyCollectiveController* roster = EnemyCollectiveController::Instance.get();
        if (!brain || !roster) return;
        if (!spawned_at_) {
            if (roster->AllSpawned()) spawned_at_ = engine_.time().time;
            return;
        }
        if (engine_.time().time - *spawned_at_ < kAimAfterSpawn || roster->isGameEnded) return;
        aim(*brain, *roster);
    }

private:
    // The player's fighter, once it is there, gets its computer brain.
    void swap_in() {
        Redirector* me = nullptr;
        engine_.track<Redirector>().for_each_active([&](Redirector& r) {
            if (!me && r.fighterController) me = &r;
        });
        if (!me) return;
        FighterController* thumb = me->fighterController.get();
        eng::Object& body = thumb->object();
        // Off at once, so it writes nothing into the animator this frame; gone
        // at the frame's end, so the hit logic finds the new brain as its
        // fighter controller from then on.
        thumb->set_enabled(false);
        eng::destroy(thumb);
        auto* brain = body.add_component<EnemyController>();
        brain->TeamNum = 1;
        brain->myData.MyId = 0;  // the player's identity number
        brain->myData.Body = me->Body;
        brain->myData.Head = me->Head;
        brain->myData.HitController = me->hitController;
        if (EnemyCollectiveController* roster = EnemyCollectiveController::Instance.get())
            brain->SetEnemyCollectiveController(roster);
        me->fighterController.reset();
        me->enemyController = brain;
        brain_ = brain;
    }

    // What registration and the targeting pass give a computer fighter of
    // team 1: every roster fighter of another team as a target (neutral ones
    // too), and the nearest that may be hit now, by the coordinator's own rule.
    static void aim(EnemyController& brain, EnemyCollectiveController& roster) {
        brain.AllTargets.clear();
        for (const auto& entry : roster.Enemies) brain.AddTargets(entry.myData);
        const eng::Object* from = brain.myData.Body.get();
        if (!from) return;
        const NearestPick nearest = nearest_hittable(from->transform().position(), brain.AllTargets);
        brain.SetCurrentTarget(nearest.target, nearest.found);
    }

    eng::Engine& engine_;
    eng::Ref<EnemyController> brain_;
    std::optional<double> spawned_at_;
};

}  // namespace

void add_computer_player(eng::Engine& engine) { engine.add_system<ComputerPlayer>(engine); }

}  // namespace rumble
