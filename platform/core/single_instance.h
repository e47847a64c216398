#pragma once
// Components of which a game keeps exactly one live copy for the whole run: an
// ad service, a wallet, a sound player. The first scene that holds one makes
// it; it claims its class's `instance` handle at creation and its object is
// kept across scene switches. A copy that arrives with a later scene (a scene
// made to be tried on its own brings its own) removes itself at creation, as
// its class says:
//
//   struct Wallet : eng::Component {
//       static eng::Ref<Wallet> instance;
//       static constexpr eng::LaterCopy kLaterCopy = eng::LaterCopy::RemovesObject;
//       void awake() override { eng::claim_single_instance(*this, instance); }
//   };
//
// The class still registers the reset of its `instance` (on_reset_statics, from
// its folder's registration function).
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace eng {

enum class LaterCopy {
    RemovesComponent,  // the rest of its object stays in its scene
    RemovesObject,     // the whole object goes, children and all
};

// True when `self` is (now) the live copy; false for a later copy, which is
// already on its way out.
template <class T>
bool claim_single_instance(T& self, Ref<T>& instance) {
    if (instance && instance.get() != &self) {
        if constexpr (T::kLaterCopy == LaterCopy::RemovesObject)
            destroy(&self.object());
        else
            destroy(static_cast<Component*>(&self));
        return false;
    }
    instance = &self;
    self.engine().keep_across_scenes(self.object());
    return true;
}

}  // namespace eng
