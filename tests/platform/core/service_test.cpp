// The engine's services are installed by their owners, never fallen back to:
// a read with nothing installed throws a message that names the service and
// how to install one; an install lasts exactly as long as its scope; a second
// install while one is in place is refused and leaves the first in place.
#include "platform/core/service.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"

using namespace eng;

namespace {

// One service: how game code reads it, how its owner installs one (the result
// owns the service and its scope; `read` finds `expected` while it lives), and
// what a missing one's message must say.
struct Owned {
    std::shared_ptr<void> owner;
    const void* expected;
};
struct ServiceCase {
    const char* name;
    std::function<const void*()> read;
    std::function<Owned()> install;
    std::function<void()> install_another;  // a second object of the kind, installed now
    std::vector<std::string> message_names;
};

template <class Service, class Object = Service, class... Args>
Owned own(Args... args) {
    struct Both {
        Object object;
        Installed<Service> scope{object};
        explicit Both(Args... a) : object(a...) {}
    };
    auto both = std::make_shared<Both>(args...);
    return {both, &both->object};
}

// A handle that names slot 0 of whatever table is installed: reading it needs
// a table. The engine's first object takes that slot.
Ref<Object> first_slot() { return Ref<Object>::from_id({0, 1}); }

std::vector<ServiceCase> cases() {
    return {
        {"preference store", [] { return static_cast<const void*>(&prefs()); }, [] { return own<PrefsStore>(); },
         [] { PrefsStore other; Installed<PrefsStore> again(other); },
         {"eng::prefs()", "preference store", "eng::Installed<eng::PrefsStore>"}},
        {"clock", [] { return static_cast<const void*>(&eng::clock()); }, [] { return own<Clock, FixedClock>(); },
         [] { SystemClock other; Installed<Clock> again(other); },
         {"eng::clock()", "clock", "eng::Installed<eng::Clock>"}},
        {"device", [] { return static_cast<const void*>(&device()); },
         [] { return own<Device, Device, const char*>("com.example.test"); },
         [] { Device other("com.example.other"); Installed<Device> again(other); },
         {"eng::device()", "device", "eng::Installed<eng::Device>"}},
        {"content", [] { return static_cast<const void*>(&Content::current()); },
         [] { return own<Content, Content, const char*>("/nonexistent-content-root"); },
         [] { Content other("/elsewhere"); Installed<Content> again(other); },
         {"eng::Content::current()", "content", "eng::Installed<eng::Content>"}},
        // The engine owns the handle table and installs it for its lifetime.
        {"handle table", [] { return static_cast<const void*>(first_slot().get()); },
         [] {
             auto engine = std::make_shared<Engine>();
             const void* object = engine->create_object("First");
             return Owned{engine, object};
         },
         [] { HandleTable other; Installed<HandleTable> again(other); },
         {"eng::Ref<T>::get()", "handle table", "eng::Engine"}},
    };
}

std::string read_error(const ServiceCase& c) {
    try {
        c.read();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "";
}

TEST(Services, AReadWithNothingInstalledThrowsAndSaysWhatToInstall) {
    for (const ServiceCase& c : cases()) {
        SCOPED_TRACE(c.name);
        const std::string message = read_error(c);
        ASSERT_FALSE(message.empty()) << "a read with nothing installed did not throw";
        for (const std::string& name : c.message_names) EXPECT_NE(message.find(name), std::string::npos) << message;
    }
}

TEST(Services, AnInstallLastsAsLongAsItsScope) {
    for (const ServiceCase& c : cases()) {
        SCOPED_TRACE(c.name);
        {
            Owned owned = c.install();
            EXPECT_EQ(c.read(), owned.expected);
        }
        EXPECT_FALSE(read_error(c).empty()) << "still installed after its scope ended";
        // Nothing of the first install lingers: a new one is taken as the first was.
        Owned again = c.install();
        EXPECT_EQ(c.read(), again.expected);
    }
}

TEST(Services, ASecondInstallIsRefusedAndTheFirstStays) {
    for (const ServiceCase& c : cases()) {
        SCOPED_TRACE(c.name);
        Owned first = c.install();
        try {
            c.install_another();
            ADD_FAILURE() << "a second install was taken";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("A ") + c.name + " is installed already"),
                      std::string::npos)
                << e.what();
        }
        EXPECT_EQ(c.read(), first.expected);
    }
}

// An empty handle needs no table: it reads as null with or without an engine,
// which is how the game's static references read once reset.
TEST(Services, AnEmptyHandleReadsNullWithoutAnEngine) {
    EXPECT_EQ(Ref<Object>().get(), nullptr);
    EXPECT_FALSE(Ref<Object>());
}

}  // namespace
