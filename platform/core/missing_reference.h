#pragma once
// A reference field that a scene must set and did not: said once, on the
// error channel, naming the component, its object and the field, and what the
// player will see instead, so a scene that forgot one does not fail silently.
//
//   if (!_loading) eng::log_missing_reference(*this, "_loading", "the main menu is never loaded");
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace eng {

inline void log_missing_reference(const Component& c, std::string_view field, std::string_view consequence) {
    log_error(c.type_name() + " on \"" + c.object().path() + "\": \"" + std::string(field) + "\" is not set, so " +
              std::string(consequence) + "; set it in the scene.");
}

}  // namespace eng
