#pragma once
// The engine's services a test or a benchmark owns, installed for its
// lifetime: a preference store kept in memory (never opened), a clock the test
// moves by hand, and a device with a test application identifier. Put it
// before EngineFixture among the bases, so the services outlive the engine:
// objects still reach them while the engine tears down.
//
//   struct MyTest : ::testing::Test, rumble::test::ServiceFixture, rumble::test::EngineFixture {};
//
// Content is not here: its root is each test's own (install it with
// eng::Installed<eng::Content>). GameFixture has all of them.
#include "platform/ads/ad_types.h"
#include "platform/clock/clock.h"
#include "platform/core/service.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"

namespace rumble::test {

struct ServiceFixture {
    static constexpr const char* kApplicationIdentifier = "com.example.rumble-tests";
    // Test ad units of the tests' own, so nothing depends on the game's names.
    static eng::AdUnitIds test_ad_units() {
        return {"test-banner", "test-interstitial", "test-rewarded", "test-rewarded-interstitial", "test-app-open"};
    }

    eng::PrefsStore store;  // not opened: memory only
    eng::FixedClock clock{*eng::DateTime::make(2024, 5, 1, 12)};
    eng::Device device{kApplicationIdentifier};

private:
    eng::Installed<eng::PrefsStore> store_in_use_{store};
    eng::Installed<eng::Clock> clock_in_use_{clock};
    eng::Installed<eng::Device> device_in_use_{device};
};

}  // namespace rumble::test
