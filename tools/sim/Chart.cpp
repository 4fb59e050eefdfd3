/*
 * Turns campaign rows into one SVG string in two stages. The rows are first grouped by location,
 * which also yields the highest level, and two small functions built from that level and the page
 * margins then map a level and a rate to page coordinates. Everything drawn goes through those two
 * functions, so grid, bands, lines and points stay aligned. SVG paints in document order, so the
 * text is appended from back to front: background, grid, then each location with its legend entry.
 */
#include "tools/sim/Chart.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace sim {

namespace {

// With these margins the plot area is 554 wide (760 - 56 - 150) and 336 high (420 - 36 - 48).
constexpr double Width = 760.0;
constexpr double Height = 420.0;
constexpr double Left = 56.0;
constexpr double Right = 150.0;  // room for the legend
constexpr double Top = 36.0;
constexpr double Bottom = 48.0;

// One colour per location, in campaign order; readable on white.
constexpr const char* Colours[] = {"#7f7f7f", "#d62728", "#ff7f0e", "#1f77b4", "#9467bd", "#2ca02c", "#8c564b"};

std::string Number(double value) {
    char text[32];
    // One decimal is enough at this page size, and snprintf cuts a longer text to the buffer
    // instead of writing past it.
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Quotes pass through unchanged, so the result suits text between tags but not an attribute value.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

std::string CampaignWinRateSvg(const std::vector<CampaignRow>& rows) {
    // The locations in the order they are first met, with their rows.
    std::vector<std::string> order;
    std::map<std::string, std::vector<const CampaignRow*>> byLocation;
    int maxLevel = 1;
    for (const CampaignRow& row : rows) {
        // Tested before the insertion below, because operator[] creates the key and would make
        // each location look already met.
        if (byLocation.find(row.location) == byLocation.end()) {
            order.push_back(row.location);
        }
        // Stores a pointer to the caller's row, not a copy; rows must stay unchanged until the
        // string is built.
        byLocation[row.location].push_back(&row);
        maxLevel = std::max(maxLevel, row.level);
    }
    const double plotW = Width - Left - Right;
    const double plotH = Height - Top - Bottom;
    // The highest level lands on the right edge. With maxLevel 9, level 3 gives 56 + 554 * 3 / 9 =
    // 240.7. Since maxLevel starts at 1, empty input or rows of level 0 never divide by zero.
    const auto x = [&](int level) { return Left + plotW * level / static_cast<double>(maxLevel); };
    // SVG's y axis points down, hence 1 - rate: a rate of 1 is at y 36, a rate of 0 at y 372.
    const auto y = [&](double rate) { return Top + plotH * (1.0 - rate); };

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(Width) + "\" height=\"" +
                      Number(Height) + "\" viewBox=\"0 0 " + Number(Width) + " " + Number(Height) +
                      "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += "<text x=\"" + Number(Left) + "\" y=\"22\" font-size=\"15\">First-attempt win rate of the model squad per " +
           "campaign level (band: 95 % interval)</text>\n";
    // The target band of the campaign, then the grid.
    svg += "<rect x=\"" + Number(Left) + "\" y=\"" + Number(y(0.95)) + "\" width=\"" + Number(plotW) + "\" height=\"" +
           Number(y(0.55) - y(0.95)) + "\" fill=\"#f2f2f2\"/>\n";
    // Counts in whole tenths, so no rounding error builds up and the line at 1.0 is always drawn.
    for (int tenth = 0; tenth <= 10; ++tenth) {
        const double rate = tenth / 10.0;
        svg += "<line x1=\"" + Number(Left) + "\" x2=\"" + Number(Left + plotW) + "\" y1=\"" + Number(y(rate)) +
               "\" y2=\"" + Number(y(rate)) + "\" stroke=\"#dddddd\"/>\n";
        svg += "<text x=\"" + Number(Left - 8) + "\" y=\"" + Number(y(rate) + 4) + "\" text-anchor=\"end\">" +
               Number(rate) + "</text>\n";
    }
    for (int level = 0; level <= maxLevel; ++level) {
        svg += "<text x=\"" + Number(x(level)) + "\" y=\"" + Number(Top + plotH + 18) + "\" text-anchor=\"middle\">" +
               std::to_string(level) + "</text>\n";
    }
    svg += "<text x=\"" + Number(Left + plotW / 2) + "\" y=\"" + Number(Height - 10) +
           "\" text-anchor=\"middle\">level within the location</text>\n";
    svg += "<text transform=\"translate(16 " + Number(Top + plotH / 2) +
           ") rotate(-90)\" text-anchor=\"middle\">win rate</text>\n";

    for (std::size_t k = 0; k < order.size(); ++k) {
        // The index wraps around, so an eighth location gets the first colour again.
        const std::string colour = Colours[k % (sizeof Colours / sizeof *Colours)];
        const std::vector<const CampaignRow*>& list = byLocation[order[k]];
        std::string band;
        std::string line;
        // Rows are joined in the order given, without sorting by level, so the caller has to pass
        // a location's rows in ascending level.
        for (const CampaignRow* row : list) {
            band += Number(x(row->level)) + "," + Number(y(row->summary.winInterval.high)) + " ";
            line += Number(x(row->level)) + "," + Number(y(row->summary.WinRate())) + " ";
        }
        // Walks back along the lower bounds, so that the polygon's outline runs out on top and
        // returns below; going forward again would make it cross itself.
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            band += Number(x((*it)->level)) + "," + Number(y((*it)->summary.winInterval.low)) + " ";
        }
        svg.append("<polygon points=\"").append(band).append("\" fill=\"").append(colour);
        svg.append("\" fill-opacity=\"0.18\" stroke=\"none\"/>\n");
        svg.append("<polyline points=\"").append(line).append("\" fill=\"none\" stroke=\"").append(colour);
        svg.append("\" stroke-width=\"2\"/>\n");
        // A location with a single row has a band without area and a line of one point, so these
        // circles are what makes it visible.
        for (const CampaignRow* row : list) {
            svg += "<circle cx=\"" + Number(x(row->level)) + "\" cy=\"" + Number(y(row->summary.WinRate())) +
                   "\" r=\"3\" fill=\"" + colour + "\"/>\n";
        }
        // Legend entries are 20 units apart: the first at y 46, the second at 66.
        const double legendY = Top + 10 + 20.0 * static_cast<double>(k);
        svg += "<line x1=\"" + Number(Width - Right + 16) + "\" x2=\"" + Number(Width - Right + 40) + "\" y1=\"" +
               Number(legendY) + "\" y2=\"" + Number(legendY) + "\" stroke=\"" + colour + "\" stroke-width=\"2\"/>\n";
        svg += "<text x=\"" + Number(Width - Right + 46) + "\" y=\"" + Number(legendY + 4) + "\">" + Escape(order[k]) +
               "</text>\n";
    }
    svg += "<text x=\"" + Number(Width - Right + 16) + "\" y=\"" +
           Number(Top + 10 + 20.0 * static_cast<double>(order.size()) + 10) +
           "\" fill=\"#888888\">grey: 0.55 to 0.95</text>\n";
    svg += "</svg>\n";
    return svg;
}

}  // namespace sim
