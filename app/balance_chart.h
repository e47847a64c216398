#pragma once
// The balance report as a small chart: one column per level along the map,
// its bar the victory rate (0..100 % on the left axis), its dot the median
// match length (0 to the longest median on the right axis), the dots joined.
#include <string>

#include "app/balance_report.h"

namespace rumble {

// A standalone SVG document.
std::string balance_svg(const BalanceReport& r);

}  // namespace rumble
