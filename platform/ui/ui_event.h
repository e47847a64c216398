#pragma once
// The event list of a widget: bindings written in content (run first, in the
// order written) and listeners added in code (run after, in the order added).
// A binding's argument is the one written with it; code listeners get the
// widget's value (a slider's new value, an input field's text).
#include <functional>
#include <vector>

#include "platform/core/event.h"
#include "platform/ui/binding.h"

namespace eng {

template <class... Args>
class UiEvent {
public:
    std::vector<MethodBinding> bindings;

    int add_listener(std::function<void(Args...)> fn) { return listeners_.add(std::move(fn)); }
    void remove_listener(int token) { listeners_.remove_token(token); }
    void add_binding(MethodBinding b) { bindings.push_back(std::move(b)); }
    std::size_t size() const { return bindings.size() + listeners_.size(); }

    void invoke(Args... args) const {
        auto snapshot = bindings;  // a handler may rewire the list; this raise keeps its own
        for (auto& b : snapshot) b.invoke();
        listeners_.raise(args...);
    }

private:
    Event<Args...> listeners_;
};

// In content an event list is the list of its bindings.
template <class... Args>
struct Codec<UiEvent<Args...>> {
    static std::string expected() { return Codec<std::vector<MethodBinding>>::expected(); }
    static void decode(const json& j, UiEvent<Args...>& out, DecodeContext& ctx) {
        Codec<std::vector<MethodBinding>>::decode(j, out.bindings, ctx);
    }
};

}  // namespace eng
