#pragma once
// The store links of the main menu (rate the game, more games): an app-store
// details page whose query key `id` carries an application identifier. The
// page address is content (MainManager's storePageAddress) and must be an
// http or https address, refused at load otherwise.
#include <string>
#include <string_view>

namespace rumble {

// Percent-encodes everything but letters, digits and - . _ ~ (RFC 3986's
// unreserved characters), so an identifier cannot end or extend the query.
std::string url_encoded(std::string_view value);

// Whether the page address may be used: http:// or https:// and an address the
// device may open.
bool is_store_page_address(std::string_view address);

// The page address with `id=<encoded identifier>` added to its query.
std::string store_page_url(std::string_view page, std::string_view application_identifier);

}  // namespace rumble
