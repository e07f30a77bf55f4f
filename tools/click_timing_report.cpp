// Reads what xrecorder saw of one click cycle (and, if given, of an xdotool click series) and prints
// how well the clicker keeps its timing, against the goals of the program:
//   - bag-click (right click) periods: median error at most 1 ms, worst at most 5 ms, and no worse
//     than xdotool's own period (both read at the server clock's 1 ms resolution);
//   - renewal delays from 700 to 900 ms;
//   - the waits on schedule, each within 2 ms: the start's key 1 -> craft-all click 1000 ms, each
//     renewal's key 1 -> craft-all click 2000 ms (its two waits), each craft-all click -> first bag
//     click 1000 ms;
//   - the end of the run within 10 ms of 1 s + N × M s + the sum over the renewals of (d + 2 s),
//     counted from the Insert press, with each renewal's d as measured.
//
// What the cycle looks like to the game, N the per-tool seconds and M the tool count:
//   key 1, 1 s, craft-all click (left), then each second a bag click (right); after the N-th bag
//   click of a tool the renewal follows d later (d = 700..900 ms, drawn at that click): key 1, 1 s,
//   pointer to craft all, 1 s, craft-all click, and the next tool's seconds. The N-th bag click and
//   the per-tool count fall on the same tick; whichever is handled first, the renewal's key 1 comes
//   d after that click give or take the time between the two handlers, which is far below the 1 ms
//   of the server's clock. The run count ends the cycle at the N-th second of the M-th tool; that
//   tick is also the last bag click's, so the end is seen as the N-th bag click of the last tool,
//   unless the end was handled first in that second: then the last tool shows N − 1 bag clicks
//   and the end is taken as one period after the last.
//
// Usage: click_timing_report --log FILE --tool-time N --tool-count M --insert SERVER_MS
//                            --craft X,Y --bag X,Y [--xdotool FILE]
// Exit status: 0 every goal met, 1 a goal missed, 2 the log is not the cycle asked for (or bad usage).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Event {
    std::int64_t time;   // server milliseconds
    std::string kind;    // "key" or "button"
    std::string detail;  // keysym name or button number
    int x, y;
};

struct Position {
    int x = 0, y = 0;
};

struct Tool {
    Event key;
    Event craftAll;
    std::vector<Event> bagClicks;
};

struct Figures {
    std::vector<double> errors;  // signed, ms
    double median() const {
        std::vector<double> sorted;
        for (double e : errors)
            sorted.push_back(std::fabs(e));
        std::sort(sorted.begin(), sorted.end());
        if (sorted.empty())
            return 0;
        const std::size_t n = sorted.size();
        return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
    double worst() const {
        double w = 0;
        for (double e : errors)
            w = std::max(w, std::fabs(e));
        return w;
    }
    double mean() const {
        double sum = 0;
        for (double e : errors)
            sum += e;
        return errors.empty() ? 0 : sum / static_cast<double>(errors.size());
    }
};

[[noreturn]] void unusable(const std::string& why) {
    std::fprintf(stderr, "click_timing_report: %s\n", why.c_str());
    std::exit(2);
}

std::vector<Event> readLog(const std::string& file) {
    std::ifstream in(file);
    if (!in)
        unusable("cannot read " + file);
    std::vector<Event> events;
    std::string line;
    // The server's clock is 32 bits of milliseconds; carry over its wrap (every 49.7 days).
    std::int64_t wraps = 0;
    std::int64_t last = -1;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::uint32_t time = 0;
        Event event{};
        if (!(fields >> time >> event.kind >> event.detail >> event.x >> event.y))
            unusable("unreadable line in " + file + ": " + line);
        if (event.kind != "key" && event.kind != "button")
            continue;  // releases
        if (last >= 0 && time + wraps * 0x100000000LL < last - 0x80000000LL)
            ++wraps;
        event.time = time + wraps * 0x100000000LL;
        last = event.time;
        events.push_back(event);
    }
    return events;
}

Position parsePosition(const std::string& text) {
    Position p;
    if (std::sscanf(text.c_str(), "%d,%d", &p.x, &p.y) != 2)
        unusable("a position is X,Y, not " + text);
    return p;
}

std::string describe(const Event& e) {
    return std::to_string(e.time) + " " + e.kind + " " + e.detail + " at " + std::to_string(e.x) + "," +
           std::to_string(e.y);
}

bool isToolKey(const Event& e) { return e.kind == "key" && e.detail == "1"; }
bool isButton(const Event& e, const char* button) { return e.kind == "button" && e.detail == button; }

// Splits the events from the Insert press on into tools, checking that they are the cycle asked for.
std::vector<Tool> toolsOf(const std::vector<Event>& all, std::int64_t insert, int n, int m, Position craft,
                          Position bag) {
    std::vector<Event> events;
    for (const Event& e : all)
        if (e.time >= insert)
            events.push_back(e);
    std::vector<Tool> tools;
    std::size_t i = 0;
    while (i < events.size()) {
        if (!isToolKey(events[i]))
            unusable("expected the key 1 that begins a tool, got " + describe(events[i]));
        Tool tool{events[i], {}, {}};
        if (++i == events.size() || !isButton(events[i], "1"))
            unusable("no craft-all click after the key 1 at " + std::to_string(tool.key.time));
        tool.craftAll = events[i++];
        if (tool.craftAll.x != craft.x || tool.craftAll.y != craft.y)
            unusable("craft-all click away from the captured position: " + describe(tool.craftAll));
        while (i < events.size() && !isToolKey(events[i])) {
            if (!isButton(events[i], "3"))
                unusable("unexpected event inside a tool: " + describe(events[i]));
            if (events[i].x != bag.x || events[i].y != bag.y)
                unusable("bag click away from the captured position: " + describe(events[i]));
            tool.bagClicks.push_back(events[i++]);
        }
        tools.push_back(tool);
    }
    if (static_cast<int>(tools.size()) != m)
        unusable("the run used " + std::to_string(tools.size()) + " tools, not " + std::to_string(m));
    for (std::size_t t = 0; t < tools.size(); ++t) {
        const int clicks = static_cast<int>(tools[t].bagClicks.size());
        const bool last = t + 1 == tools.size();
        if (clicks != n && !(last && clicks == n - 1))
            unusable("tool " + std::to_string(t + 1) + " had " + std::to_string(clicks) +
                     " bag clicks, not " + std::to_string(n));
    }
    return tools;
}

std::string list(const std::vector<std::int64_t>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i == 8 && values.size() > 10) {
            text += " … (" + std::to_string(values.size() - 8) + " more)";
            break;
        }
        text += (i == 0 ? "" : ", ") + std::to_string(values[i]);
    }
    return text.empty() ? "none" : text;
}

struct Goals {
    bool allMet = true;
    void check(bool met, const std::string& what) {
        std::printf("  [%s] %s\n", met ? "met   " : "MISSED", what.c_str());
        allMet = allMet && met;
    }
};

std::string ms(double value) {
    char text[32];
    std::snprintf(text, sizeof text, value == std::floor(value) ? "%.0f ms" : "%.1f ms", value);
    return text;
}

}  // namespace

int main(int argc, char* argv[]) {
    std::string logFile, xdotoolFile;
    int n = -1, m = -1;
    long long insert = -1;
    Position craft, bag;
    bool haveCraft = false, haveBag = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--log")
            logFile = value;
        else if (option == "--xdotool")
            xdotoolFile = value;
        else if (option == "--tool-time")
            n = std::atoi(value.c_str());
        else if (option == "--tool-count")
            m = std::atoi(value.c_str());
        else if (option == "--insert")
            insert = std::atoll(value.c_str());
        else if (option == "--craft") {
            craft = parsePosition(value);
            haveCraft = true;
        } else if (option == "--bag") {
            bag = parsePosition(value);
            haveBag = true;
        } else
            unusable("unknown option " + option);
    }
    if (logFile.empty() || n < 1 || m < 1 || insert < 0 || !haveCraft || !haveBag || argc % 2 == 0)
        unusable(
            "usage: click_timing_report --log FILE --tool-time N --tool-count M --insert SERVER_MS "
            "--craft X,Y --bag X,Y [--xdotool FILE]");

    const std::vector<Tool> tools = toolsOf(readLog(logFile), insert, n, m, craft, bag);

    std::vector<std::int64_t> renewalWaits, firstClicks, delays;
    Figures periods, renewalWaitErrors, firstClickErrors;
    int bagClicks = 0;
    for (std::size_t t = 0; t < tools.size(); ++t) {
        const Tool& tool = tools[t];
        bagClicks += static_cast<int>(tool.bagClicks.size());
        if (t > 0) {
            renewalWaits.push_back(tool.craftAll.time - tool.key.time);
            renewalWaitErrors.errors.push_back(static_cast<double>(renewalWaits.back() - 2000));
            delays.push_back(tool.key.time - tools[t - 1].bagClicks.back().time);
        }
        if (!tool.bagClicks.empty()) {
            firstClicks.push_back(tool.bagClicks.front().time - tool.craftAll.time);
            firstClickErrors.errors.push_back(static_cast<double>(firstClicks.back() - 1000));
        }
        for (std::size_t c = 1; c < tool.bagClicks.size(); ++c)
            periods.errors.push_back(
                static_cast<double>(tool.bagClicks[c].time - tool.bagClicks[c - 1].time - 1000));
    }
    const Tool& lastTool = tools.back();
    const bool endSeen = static_cast<int>(lastTool.bagClicks.size()) == n;
    const std::int64_t end =
        endSeen
            ? lastTool.bagClicks.back().time
            : (lastTool.bagClicks.empty() ? lastTool.craftAll.time : lastTool.bagClicks.back().time) + 1000;
    std::int64_t formula = insert + 1000 + static_cast<std::int64_t>(n) * m * 1000;
    for (const std::int64_t d : delays)
        formula += d + 2000;
    const std::int64_t endError = end - formula;
    const std::int64_t startWait = tools.front().craftAll.time - tools.front().key.time;

    std::printf("Click cycle, N = %d s per tool, M = %d tools (X server timestamps, 1 ms resolution)\n", n,
                m);
    std::printf("  Insert -> start's key 1             %lld ms\n",
                static_cast<long long>(tools.front().key.time - insert));
    std::printf("  start: key 1 -> craft-all click     %lld ms (expected 1000)\n",
                static_cast<long long>(startWait));
    std::printf("  renewal: key 1 -> craft-all click   %s ms (expected 2000; worst error %s)\n",
                list(renewalWaits).c_str(), ms(renewalWaitErrors.worst()).c_str());
    std::printf("  craft-all click -> 1st bag click    %s ms (expected 1000; worst error %s)\n",
                list(firstClicks).c_str(), ms(firstClickErrors.worst()).c_str());
    std::printf("  bag-click period error vs 1000 ms   median %s, worst %s, mean %+.2f ms over %zu periods\n",
                ms(periods.median()).c_str(), ms(periods.worst()).c_str(), periods.mean(),
                periods.errors.size());
    std::printf("  renewal delay d (N-th bag click -> key 1)  %s ms\n", list(delays).c_str());
    std::printf("  bag clicks                          %d (N × M = %d)\n", bagClicks, n * m);
    std::printf("  end of cycle                        %s\n",
                endSeen ? "the last tool's N-th bag click (same tick)"
                        : "one period after the last bag click (the end was handled first in its second)");
    std::printf(
        "  run length from Insert              %lld ms; formula 1 s + N×M s + Σ(d + 2 s) = %lld ms; "
        "error %+lld ms\n",
        static_cast<long long>(end - insert), static_cast<long long>(formula - insert),
        static_cast<long long>(endError));
    // Every wait and every restart of the timers adds its lateness to the end; the error is exactly
    // the sum of these parts (when the end is seen).
    auto sum = [](const Figures& f) { return f.mean() * static_cast<double>(f.errors.size()); };
    std::printf(
        "  where the error comes from          Insert -> key 1 %lld, start wait %+lld, renewal waits %+.0f "
        "(mean %+.2f), 1st bag clicks %+.0f (mean %+.2f), periods %+.0f ms\n",
        static_cast<long long>(tools.front().key.time - insert), static_cast<long long>(startWait - 1000),
        sum(renewalWaitErrors), renewalWaitErrors.mean(), sum(firstClickErrors), firstClickErrors.mean(),
        sum(periods));

    Figures xdotool;
    if (!xdotoolFile.empty()) {
        const std::vector<Event> clicks = readLog(xdotoolFile);
        for (std::size_t c = 1; c < clicks.size(); ++c)
            xdotool.errors.push_back(static_cast<double>(clicks[c].time - clicks[c - 1].time - 1000));
        if (xdotool.errors.empty())
            unusable("the xdotool log has fewer than two clicks");
        std::printf("xdotool click --repeat %zu --delay 1000\n", clicks.size());
        std::printf(
            "  period error vs 1000 ms             median %s, worst %s, mean %+.2f ms over %zu periods\n",
            ms(xdotool.median()).c_str(), ms(xdotool.worst()).c_str(), xdotool.mean(), xdotool.errors.size());
    }

    std::printf("Goals\n");
    Goals goals;
    if (periods.errors.empty()) {
        std::printf("  (no bag-click periods: N = 1)\n");
    } else {
        goals.check(periods.median() <= 1, "median bag-click period error <= 1 ms: " + ms(periods.median()));
        goals.check(periods.worst() <= 5, "worst bag-click period error <= 5 ms: " + ms(periods.worst()));
    }
    if (!delays.empty()) {
        // A delay is read off two timestamps of 1 ms resolution: allow that much either side.
        const auto [low, high] = std::minmax_element(delays.begin(), delays.end());
        goals.check(*low >= 699 && *high <= 901,
                    "renewal delays 700..900 ms (±1 ms clock resolution): " + std::to_string(*low) + ".." +
                        std::to_string(*high) + " ms");
    }
    goals.check(std::llabs(startWait - 1000) <= 2,
                "start's key 1 -> craft-all click 1000 ms within 2 ms: " + std::to_string(startWait) + " ms");
    if (!renewalWaitErrors.errors.empty())
        goals.check(renewalWaitErrors.worst() <= 2,
                    "each renewal's waits (key 1 -> craft-all click 2000 ms) within 2 ms: worst error " +
                        ms(renewalWaitErrors.worst()));
    if (!firstClickErrors.errors.empty())
        goals.check(firstClickErrors.worst() <= 2,
                    "each craft-all click -> first bag click 1000 ms within 2 ms: worst error " +
                        ms(firstClickErrors.worst()));
    goals.check(std::llabs(endError) <= 10,
                "end of run within 10 ms of the formula: " + std::to_string(endError) + " ms");
    if (!xdotoolFile.empty() && !periods.errors.empty()) {
        // Each period is the difference of two timestamps cut to whole milliseconds, so a period
        // reads up to 1 ms off either way: a difference of 1 ms between the two is no difference.
        goals.check(periods.median() <= xdotool.median() + 1 && periods.worst() <= xdotool.worst() + 1,
                    "periods no worse than xdotool's, within the 1 ms clock resolution (median " +
                        ms(periods.median()) + " vs " + ms(xdotool.median()) + ", worst " +
                        ms(periods.worst()) + " vs " + ms(xdotool.worst()) + ")");
    }
    return goals.allMet ? 0 : 1;
}
