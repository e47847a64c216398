#pragma once
// Static events: multicast lists of handlers held in static fields of game
// classes. A raise calls every handler in subscription order over a snapshot of
// the list, so a handler that subscribes or unsubscribes during the raise changes
// the next raise only. Removing takes out the handler that the same owner added
// with the same method (the latest such one, if added twice).
//
// Who keeps whom alive:
// - A handler whose owner is a component holds it by handle. A raise skips the
//   handler, and drops it, once the owner is gone, so a component that forgets
//   to unsubscribe cannot be called after it was freed. "Gone" is the handle's
//   meaning: a component destroyed this frame is still present (and still
//   called) until the end of the frame; once collected, or once its engine is
//   gone, it is never called again. Nothing is freed in the middle of a raise
//   (destroying is deferred), so a handler destroyed by an earlier one of the
//   same raise still runs in that raise, as the frame's rule says.
// - Any other owner (a plain object, a system) is held by pointer: it must
//   remove its handlers before it goes.
// - connect() takes any callable and returns a Connection that removes the
//   handler when it goes out of scope. Disconnecting takes effect at once, even
//   for a raise in progress: what the callable captured may be going away.
// - add(std::function) returns a token for remove_token(): for handlers whose
//   captures live as long as the event itself (an event of the object that also
//   owns the handler).
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/handle.h"

namespace eng {

namespace detail {
struct EventHandlerBase {
    bool disconnected = false;
};
}  // namespace detail

// Removes its handler from its event when it goes out of scope or when
// disconnect() is called; outliving the event is harmless. Move-only.
class [[nodiscard]] Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::EventHandlerBase> h) : handler_(std::move(h)) {}
    Connection(Connection&&) noexcept = default;
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            disconnect();
            handler_ = std::move(o.handler_);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { disconnect(); }

    void disconnect() {
        if (auto h = handler_.lock()) h->disconnected = true;
        handler_.reset();
    }
    bool connected() const {
        auto h = handler_.lock();
        return h && !h->disconnected;
    }

private:
    std::weak_ptr<detail::EventHandlerBase> handler_;
};

template <class... Args>
class Event {
public:
    template <class C>
    void add(C* owner, void (C::*method)(Args...)) {
        auto h = std::make_shared<Handler>();
        h->owner = owner;
        h->owner_type = &typeid(C);
        set_key(*h, method);
        if constexpr (std::is_base_of_v<Component, C>) hold_by_handle(*h, owner->handle_id());
        h->fn = [owner, method](Args... args) { (owner->*method)(args...); };
        push(std::move(h));
    }
    template <class C>
    void remove(C* owner, void (C::*method)(Args...)) {
        Handler probe;
        probe.owner = owner;
        probe.owner_type = &typeid(C);
        set_key(probe, method);
        remove_matching(probe);
    }
    void add(void (*fn)(Args...)) {
        auto h = std::make_shared<Handler>();
        set_key(*h, fn);
        h->fn = fn;
        push(std::move(h));
    }
    void remove(void (*fn)(Args...)) {
        Handler probe;
        set_key(probe, fn);
        remove_matching(probe);
    }
    int add(std::function<void(Args...)> fn) {
        auto h = std::make_shared<Handler>();
        h->token = ++next_token_;
        h->fn = std::move(fn);
        int token = h->token;
        push(std::move(h));
        return token;
    }
    void remove_token(int token) {
        if (token <= 0) return;  // tokens count from 1; connections are not removed by token
        std::erase_if(handlers_, [token](auto& h) { return h->token == token; });
    }
    template <class F>
    Connection connect(F&& fn) {
        auto h = std::make_shared<Handler>();
        h->token = -1;  // never matches a token or an owner's removal
        h->fn = std::forward<F>(fn);
        Connection c{std::weak_ptr<detail::EventHandlerBase>(h)};
        push(std::move(h));
        return c;
    }

    void raise(Args... args) const {
        if (handlers_.empty()) return;
        auto snapshot = handlers_;
        bool dropped = false;
        for (auto& h : snapshot) {
            if (!h->live()) {
                dropped = true;
                continue;
            }
            h->fn(args...);
        }
        if (dropped) prune();
    }
    void operator()(Args... args) const { raise(args...); }

    // Handlers whose owner is still there.
    std::size_t size() const {
        prune();
        return handlers_.size();
    }
    bool empty() const { return size() == 0; }
    void clear() { handlers_.clear(); }

private:
    struct Handler : detail::EventHandlerBase {
        const void* owner = nullptr;
        const std::type_info* owner_type = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> key{};
        int token = 0;
        // A component owner: its handle in the table it was taken from.
        bool by_handle = false;
        HandleTable::Id owner_id{};
        std::uint64_t table_serial = 0;
        std::function<void(Args...)> fn;

        bool live() const {
            if (disconnected) return false;
            if (!by_handle) return true;
            const HandleTable* t = Installed<HandleTable>::find();
            return t && t->serial() == table_serial && t->get(owner_id) != nullptr;
        }

        bool same(const Handler& o) const {
            return token == 0 && o.token == 0 && owner == o.owner && owner_type == o.owner_type && key == o.key &&
                   live();
        }
    };

    static void hold_by_handle(Handler& h, HandleTable::Id id) {
        const HandleTable* t = Installed<HandleTable>::find();
        if (!t || !t->get(id))
            throw std::logic_error(
                "A component subscribed to an event before it was attached to an object: subscribe in awake or "
                "on_enable instead of the constructor");
        h.by_handle = true;
        h.owner_id = id;
        h.table_serial = t->serial();
    }
    template <class M>
    static void set_key(Handler& h, M m) {
        static_assert(sizeof(M) <= sizeof(h.key), "method pointer larger than expected");
        std::memcpy(h.key.data(), &m, sizeof(M));
    }
    void remove_matching(const Handler& probe) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
            if ((*it)->same(probe)) {
                handlers_.erase(std::next(it).base());
                return;
            }
    }
    void push(std::shared_ptr<Handler> h) {
        // Handlers of owners that went without a raise to notice: drop them now
        // and then, so an event nobody raises does not grow without bound.
        if (handlers_.size() >= pruned_size_ * 2 + 8) prune();
        handlers_.push_back(std::move(h));
    }
    void prune() const {
        std::erase_if(handlers_, [](auto& h) { return !h->live(); });
        pruned_size_ = handlers_.size();
    }

    mutable std::vector<std::shared_ptr<Handler>> handlers_;
    mutable std::size_t pruned_size_ = 0;
    int next_token_ = 0;
};

}  // namespace eng
