/*
 * Suspends a sequence for one wait, then runs its action, if any.
 */
#include "tests/support/engine_fixture.h"

namespace rumble::test {

eng::Sequence after(eng::Wait wait, std::function<void()> then) {
    co_await wait;
    if (then) then();
}

}  // namespace rumble::test
