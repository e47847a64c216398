/*
 * Builds an SVG document as one string, appending elements in the order they are to be painted.
 * seconds_scale first picks the range of the right axis; balance_svg then goes over the levels
 * once, writing each bar straight into the output while the joining line and the dots gather in
 * strings of their own and follow later. SVG paints later elements over earlier ones and its y
 * axis points down, so the order of the appends and the subtractions from base both matter.
 */
#include "app/balance_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace rumble {

namespace {

constexpr double kLeft = 60, kRight = 60, kTop = 40, kBottom = 50, kPlotHeight = 240, kColumn = 36;

std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

std::string text(double x, double y, const std::string& s, const char* anchor = "middle") {
    return "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\" text-anchor=\"" + anchor + "\">" + s + "</text>\n";
}

// The longest median rounded up to a round number of seconds, so the right
// axis reads in whole tens.
double seconds_scale(const BalanceReport& r) {
    double top = 0;
    for (const auto& l : r.levels) top = std::max(top, l.median_seconds());
    // A longest median of 43.2 gives 50, and exactly 40 stays 40. With no levels, or only medians
    // of 0, it gives 10, so balance_svg can divide by the result.
    return top <= 0 ? 10 : std::ceil(top / 10) * 10;
}

}  // namespace

std::string balance_svg(const BalanceReport& r) {
    // An empty report still gets the room of one column: 60 + 60 + 36 = 156 wide.
    const double columns = std::max<std::size_t>(r.levels.size(), 1);
    const double width = kLeft + kRight + columns * kColumn, height = kTop + kPlotHeight + kBottom;
    const double base = kTop + kPlotHeight, right = width - kRight, top_seconds = seconds_scale(r);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(width) + "\" height=\"" +
                      num(height) + "\" viewBox=\"0 0 " + num(width) + " " + num(height) +
                      "\" font-family=\"sans-serif\" font-size=\"11\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += text(width / 2, 20, "Victory rate (bars) and median match length (dots) per level");
    // Axes and their grid: quarters of the victory rate, the same lines in seconds.
    for (int q = 0; q <= 4; ++q) {
        // For q = 1 this is 280 - 60 = 220, labelled 25% on the left and, on a scale of 40 s, 10.0
        // s on the right.
        double y = base - kPlotHeight * q / 4;
        svg += "<line x1=\"" + num(kLeft) + "\" y1=\"" + num(y) + "\" x2=\"" + num(right) + "\" y2=\"" + num(y) +
               "\" stroke=\"#ddd\"/>\n";
        svg += text(kLeft - 6, y + 4, std::to_string(q * 25) + "%", "end");
        svg += text(right + 6, y + 4, num(top_seconds * q / 4) + " s", "start");
    }
    std::string dots, path;
    for (std::size_t i = 0; i < r.levels.size(); ++i) {
        const LevelReport& l = r.levels[i];
        // The middle of the column: 78 for the first level, 114 for the second.
        double x = kLeft + kColumn * (double(i) + 0.5);
        double bar = kPlotHeight * l.victory_rate();
        svg += "<rect x=\"" + num(x - kColumn * 0.35) + "\" y=\"" + num(base - bar) + "\" width=\"" +
               num(kColumn * 0.7) + "\" height=\"" + num(bar) + "\" fill=\"#4a90d9\"><title>map " +
               std::to_string(l.map) + " level " + std::to_string(l.level) + ": " + num(100 * l.victory_rate()) +
               "% of " + std::to_string(l.matches()) + " won</title></rect>\n";
        // A median of 30 on a scale of 40 lands at 280 - 180 = 100.
        double y = base - kPlotHeight * l.median_seconds() / top_seconds;
        path += (i ? " L " : "M ") + num(x) + " " + num(y);
        dots += "<circle cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" r=\"3.5\" fill=\"#d9534f\"><title>median " +
                num(l.median_seconds()) + " s</title></circle>\n";
        svg += text(x, base + 16, std::to_string(l.level));
    }
    // Without levels the path has no points, so the element is left out.
    if (!path.empty()) svg += "<path d=\"" + path + "\" fill=\"none\" stroke=\"#d9534f\" stroke-width=\"1.5\"/>\n";
    svg += dots;
    svg += "<line x1=\"" + num(kLeft) + "\" y1=\"" + num(base) + "\" x2=\"" + num(right) + "\" y2=\"" + num(base) +
           "\" stroke=\"black\"/>\n";
    std::set<int> shown;
    std::string maps;
    for (const auto& l : r.levels)
        if (shown.insert(l.map).second) maps += (maps.empty() ? "map " : ", map ") + std::to_string(l.map);
    svg += text(width / 2, base + 36, "level of " + (maps.empty() ? std::string("no map") : maps));
    svg += "</svg>\n";
    return svg;
}

}  // namespace rumble
