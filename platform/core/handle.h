#pragma once
// Generational handles. Every object and component has a slot in the engine's
// handle table; a Ref<T> names a slot and the generation it was taken at, and
// reads as empty once that target is gone (its slot's generation moved on).
// Only the scene owns objects and only objects own components; everyone else
// keeps a Ref and asks it each time.
#include <cstdint>
#include <vector>

#include "platform/core/service.h"

namespace eng {

class HandleTable {
public:
    struct Id {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;  // 0 never names a live slot
        bool operator==(const Id&) const = default;
    };

    Id add(void* target);
    void remove(Id id);  // the slot's generation moves on; old ids read empty
    void* get(Id id) const {
        if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.target : nullptr;
    }
    std::size_t live() const { return live_; }
    // Moves on each time a target goes. Nothing is freed before its handle
    // goes, so a pointer a Ref gave stays good while this reads the same.
    std::uint64_t removals() const { return removals_; }
    // Tells tables apart: ids of an old engine's table never read live in a new one.
    std::uint64_t serial() const { return serial_; }

private:
    struct Slot {
        void* target = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
    std::uint64_t removals_ = 0;
    std::uint64_t serial_ = next_serial();
    static std::uint64_t next_serial() {
        static std::uint64_t n = 0;
        return ++n;
    }
};

// The engine owns its table and installs it for its lifetime.
template <>
struct ServiceName<HandleTable> {
    static constexpr std::string_view what = "handle table", accessor = "eng::Ref<T>::get()",
                                      install = "create an eng::Engine (it installs its own handle table)";
};

class Object;
class Component;

// Weak handle to an Object or a Component type. Cheap to copy; compare by target.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: implicit on purpose, like a pointer
        if (target) id_ = target->handle_id();
    }
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : id_(other.id()) {}

    // An empty handle reads as null anywhere; one that names a target needs
    // the running engine's table, and reading it with no engine is an error.
    T* get() const {
        if (id_.generation == 0) return nullptr;
        return static_cast<T*>(static_cast<typename Base::type*>(Installed<HandleTable>::current().get(id_)));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { id_ = {}; }

    HandleTable::Id id() const { return id_; }
    static Ref from_id(HandleTable::Id id) {
        Ref r;
        r.id_ = id;
        return r;
    }

private:
    // The table stores Object* or Component*; cast back through the base.
    struct Base {
        using type = std::conditional_t<std::is_base_of_v<Component, T>, Component, Object>;
    };
    HandleTable::Id id_{};
};

// A Ref to a component of a more derived type, empty if it is not one.
template <class To, class From>
Ref<To> ref_cast(const Ref<From>& r) {
    return Ref<To>(dynamic_cast<To*>(r.get()));
}

}  // namespace eng
