#pragma once
// The engine's services (the preference store, the clock, the device, the
// content, the handle table) are plain objects that somebody owns: the game's
// assembly, a test fixture, a benchmark, the engine for its handle table. The
// owner installs each one for its lifetime with an Installed<T> scope, and the
// process-wide accessors (eng::prefs(), eng::clock(), ...) read what is
// installed.
//
// A read with nothing installed is a programming error, never a silent
// stand-in: it throws std::logic_error with a message that names the service
// and how to install one. (A stand-in would lose the player's saves without a
// word, or carry one test's device settings into the next.)
//
//   eng::PrefsStore store;
//   store.open(path);
//   eng::Installed<eng::PrefsStore> in_use(store);  // eng::prefs() is `store` until the scope ends
//
// One of each at a time: installing a second while one is in place throws too,
// so two owners never fight over a service. Main thread only.
#include <string_view>
#include <type_traits>

namespace eng {

// Each service says what it is called, for the messages. Specialise next to
// the service's accessor:
//   template <> struct ServiceName<PrefsStore> {
//       static constexpr std::string_view what = "preference store", accessor = "eng::prefs()",
//           install = "install the store you opened with eng::Installed<eng::PrefsStore>";
//   };
template <class T>
struct ServiceName;

namespace service_detail {
[[noreturn]] void not_installed(std::string_view what, std::string_view accessor, std::string_view install);
[[noreturn]] void installed_twice(std::string_view what);
}  // namespace service_detail

template <class T>
class Installed {
    static_assert(!std::is_reference_v<T> && !std::is_const_v<T>, "install the service type itself");

public:
    explicit Installed(T& service) {
        if (slot_) service_detail::installed_twice(ServiceName<T>::what);
        slot_ = &service;
    }
    ~Installed() { slot_ = nullptr; }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    // The installed service; throws std::logic_error when there is none.
    static T& current() {
        if (!slot_) service_detail::not_installed(ServiceName<T>::what, ServiceName<T>::accessor, ServiceName<T>::install);
        return *slot_;
    }
    // The installed service, or nullptr: for code that may run without one on
    // purpose and says so where it asks.
    static T* find() { return slot_; }

private:
    // Only scopes write here, so "nothing installed" is back whenever the last
    // scope has ended; reset_statics() has nothing to undo.
    inline static T* slot_ = nullptr;
};

}  // namespace eng
