#pragma once
// MatchFace: what the fighters need of the match they fight in, and no more.
// The match controller (match/GameManager) implements it and hands itself to
// the team coordinator and the fight camera when it spawns the fighters; the
// coordinator passes it on to every fighter's hit logic. A fighter that was
// never handed a match (a test, a tool) fights in one that is never decided
// and never paused, so combat/ needs nothing of match/ to build or to test.
//
// It also carries the two match events the fighters hear, so they are reached
// as GameManager::OnDie and GameManager::gameEnd by the match's side too:
// OnDie, a computer fighter fell out of the arena (arena/ raises it), and
// gameEnd, the match ended (raised with the victory or the defeat).
#include <array>
#include <cstdint>

#include "platform/content/decode.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace rumble {

class EnemyController;

// A level's mode, as content names it (ModeManager::_mode on the match side).
enum class MatchMode : std::int32_t { _1v1 = 0, _2v2 = 1, _4v4 = 2, _Touchdown = 3 };

class MatchFace : public eng::Component {
public:
    using Die = eng::Event<EnemyController*>;
    using GameEnd = eng::Event<>;
    static Die OnDie;
    static GameEnd gameEnd;

    // The match has a winner or a loser: the fight goes on, its sounds stop.
    virtual bool Decided() const = 0;
    // Every opponent is out: the match is won (once; later calls do nothing).
    virtual void DeclareVictory() = 0;
    // The mode of the level being played.
    virtual MatchMode Mode() const = 0;
    // The player paused the game.
    virtual bool Paused() const = 0;
};

}  // namespace rumble

namespace eng {
template <>
struct EnumNames<rumble::MatchMode> {
    static constexpr std::array names{"_1v1", "_2v2", "_4v4", "_Touchdown"};
};
}  // namespace eng
