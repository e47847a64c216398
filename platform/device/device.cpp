/*
 * Checks web addresses before they reach the device's opener. open_url() passes an address on only
 * if is_openable_address() accepts it; otherwise it logs the text through escaped_for_log() and
 * reports failure.
 */
#include "platform/device/device.h"

#include "platform/core/log.h"

namespace eng {
namespace {

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::string escaped_for_log(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Unsigned, because a negative char would give a wrong index into kHex. Byte 0xC3 becomes
        // \xC3: high half 12, low half 3.
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            // Each `continue` goes on to the next character of the loop, past the hex test below.
            case '\\': out += "\\\\"; continue;
            case '"': out += "\\\""; continue;
            case '\n': out += "\\n"; continue;
            case '\r': out += "\\r"; continue;
            case '\t': out += "\\t"; continue;
            default: break;
        }
        if (c < 0x20 || c >= 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else {
            out += ch;
        }
    }
    return out;
}

bool is_openable_address(std::string_view address) {
    std::string_view rest;
    if (starts_with_nocase(address, "https://"))
        rest = address.substr(8);
    else if (starts_with_nocase(address, "http://"))
        rest = address.substr(7);
    else
        return false;
    // Printable ASCII only: a space or a newline would let the text read as
    // more than one thing to whoever receives it.
    for (char c : address)
        if (c < 0x21 || c > 0x7e) return false;
    const auto host_end = rest.find_first_of("/?#");
    return host_end != 0 && !rest.empty();
}

Device::Device(std::string application_identifier)
    : opener_(log_url_opener()), application_identifier_(std::move(application_identifier)) {}

bool Device::open_url(std::string_view address) {
    if (!is_openable_address(address)) {
        log().error("device: refused to open \"" + escaped_for_log(address) +
                    "\": only http:// and https:// addresses with a host and no spaces or control characters can "
                    "be opened; percent-encode anything else.");
        return false;
    }
    // With an empty opener the call returns false instead of throwing std::bad_function_call.
    return opener_ && opener_(std::string(address));
}

Device& device() { return Installed<Device>::current(); }

}  // namespace eng
