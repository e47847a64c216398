#pragma once
// Static events: multicast lists of handlers held in static fields of game
// classes. A raise calls every handler in subscription order over a snapshot of
// the list, so a handler that subscribes or unsubscribes during the raise changes
// the next raise only. Removing takes out the handler that the same owner added
// with the same method (the latest such one, if added twice).
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace eng {

template <class... Args>
class Event {
public:
    template <class C>
    void add(C* owner, void (C::*method)(Args...)) {
        auto h = std::make_shared<Handler>();
        h->owner = owner;
        h->owner_type = &typeid(C);
        set_key(*h, method);
        h->fn = [owner, method](Args... args) { (owner->*method)(args...); };
        handlers_.push_back(std::move(h));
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
        handlers_.push_back(std::move(h));
    }
    void remove(void (*fn)(Args...)) {
        Handler probe;
        set_key(probe, fn);
        remove_matching(probe);
    }
    // A handler with no owner to name it (tests, engine glue): remove by token.
    int add(std::function<void(Args...)> fn) {
        auto h = std::make_shared<Handler>();
        h->token = ++next_token_;
        h->fn = std::move(fn);
        int token = h->token;
        handlers_.push_back(std::move(h));
        return token;
    }
    void remove_token(int token) {
        std::erase_if(handlers_, [token](auto& h) { return h->token == token; });
    }

    void raise(Args... args) const {
        if (handlers_.empty()) return;
        auto snapshot = handlers_;
        for (auto& h : snapshot) h->fn(args...);
    }
    void operator()(Args... args) const { raise(args...); }

    std::size_t size() const { return handlers_.size(); }
    bool empty() const { return handlers_.empty(); }
    void clear() { handlers_.clear(); }

private:
    struct Handler {
        const void* owner = nullptr;
        const std::type_info* owner_type = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> key{};
        int token = 0;
        std::function<void(Args...)> fn;
        bool same(const Handler& o) const {
            return token == 0 && o.token == 0 && owner == o.owner && owner_type == o.owner_type && key == o.key;
        }
    };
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

    std::vector<std::shared_ptr<Handler>> handlers_;
    int next_token_ = 0;
};

}  // namespace eng
