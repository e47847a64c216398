/*
 * Builds the error texts for Installed<T> and throws them as std::logic_error; neither function
 * returns.
 */
#include "platform/core/service.h"

#include <stdexcept>
#include <string>

namespace eng::service_detail {

void not_installed(std::string_view what, std::string_view accessor, std::string_view install) {
    throw std::logic_error(std::string(accessor) + ": no " + std::string(what) + " is installed; " +
                           std::string(install) + ", for as long as it is used (the game's assembly and the test "
                           "fixtures own and install every service). There is no stand-in.");
}

void installed_twice(std::string_view what) {
    // Installed's constructor calls this before it writes the slot, and a constructor that throws
    // runs no destructor, so the service installed first stays in place.
    throw std::logic_error("A " + std::string(what) +
                           " is installed already: end the eng::Installed scope that holds it before installing "
                           "another (one at a time).");
}

}  // namespace eng::service_detail
