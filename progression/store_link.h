#pragma once
// The store links: an app-store details page whose query key `id` carries an
// application identifier. The main menu's rate and more-games links open the
// game's own page; the cross-promotion panels (ads/) open other apps' pages.
// The page address is one setting of the content (MainManager's and the
// panels' storePageAddress, written from one value) and must be an http or
// https address, refused at load otherwise.
#include <string>
#include <string_view>

namespace rumble {

// The store's details page when the scene names none.
inline constexpr std::string_view kDefaultStorePage = "https://play.google.com/store/apps/details";

// Percent-encodes everything but letters, digits and - . _ ~ (RFC 3986's
// unreserved characters), so an identifier cannot end or extend the query.
std::string url_encoded(std::string_view value);

// Whether the page address may be used: http:// or https:// and an address the
// device may open.
bool is_store_page_address(std::string_view address);

// An application identifier the cross-promotion may open: letters, digits,
// dots and underscores, not empty.
bool is_app_identifier(std::string_view identifier);

// The page address with `id=<encoded identifier>` added to its query.
std::string store_page_url(std::string_view page, std::string_view application_identifier);

}  // namespace rumble
