#pragma once
// A match for combat tests that need one and want nothing of match/: its
// answers are plain fields, and it counts the victories declared on it.
#include "combat/match_face.h"

namespace rumble::test {

class StubMatch : public MatchFace {
public:
    bool decided = false;
    bool paused = false;
    MatchMode mode = MatchMode::_1v1;
    int victories = 0;

    bool Decided() const override { return decided; }
    void DeclareVictory() override {
        ++victories;
        decided = true;
    }
    MatchMode Mode() const override { return mode; }
    bool Paused() const override { return paused; }
};

}  // namespace rumble::test
