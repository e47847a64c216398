#pragma once
// GoogleTest fixtures over EngineFixture: TEST_F(EngineTest, ...) and
// TEST_P over EngineTestWithParam<Case>.
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace rumble::test {

class EngineTest : public ::testing::Test, public EngineFixture {};

template <class Param>
class EngineTestWithParam : public ::testing::TestWithParam<Param>, public EngineFixture {};

}  // namespace rumble::test
