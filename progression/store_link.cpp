/*
 * Checks and builds links to a store's details page. The two predicates let a caller refuse a page
 * address or an identifier beforehand; store_page_url repeats neither check and only joins the
 * page, the id key and the encoded identifier.
 */
#include "progression/store_link.h"

#include "platform/device/device.h"

namespace rumble {

std::string url_encoded(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : value) {
        // Unsigned, so that bytes above 127 still give indexes 0 to 15 into kHex; a space, 32,
        // becomes %20.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

bool is_store_page_address(std::string_view address) {
    const bool web = address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
    // After a # the appended id would belong to the fragment and not to the query.
    return web && eng::is_openable_address(address) && address.find('#') == std::string_view::npos;
}

bool is_app_identifier(std::string_view identifier) {
    if (identifier.empty()) return false;
    for (const char ch : identifier) {
        const auto c = static_cast<unsigned char>(ch);
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::string store_page_url(std::string_view page, std::string_view application_identifier) {
    std::string out(page);
    // No joint is needed after a closing ? or &; a page ending in "?a=1" gets &.
    const char joint = out.find('?') == std::string::npos ? '?' : (out.back() == '?' || out.back() == '&' ? '\0' : '&');
    if (joint) out += joint;
    out += "id=";
    out += url_encoded(application_identifier);
    return out;
}

}  // namespace rumble
