#pragma once
// The game in the X11 tests: xrecorder, another process with a window over the whole screen, on top and
// with the keyboard focus, logging every key and button event it is given with the X server's time, the
// pointer's place and the modifiers and buttons held.
#include <QTest>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/child_process.h"

namespace support {

// One event the game's window was given, as xrecorder logs it.
struct Given {
    std::uint32_t time;   // server milliseconds
    std::string kind;     // key, key-up, button, button-up
    std::string what;     // keysym name or button number
    int x, y;             // pointer on the root window
    std::uint32_t state;  // modifiers and buttons held just before it
};

// The game: xrecorder, another process with a window over the whole screen, on top and with the keyboard
// focus, logging every key and button event it is given.
class Game {
public:
    // recorder: the xrecorder program.
    explicit Game(std::string recorder) : m_recorderPath(std::move(recorder)) {}
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // managed: an ordinary window that the window manager frames and focuses, as a game's is.
    bool start(const std::string& display, bool managed = false) {
        char path[] = "/tmp/x11_clicker_game_XXXXXX";
        const int fd = mkstemp(path);
        if (fd < 0)
            return false;
        m_log = path;
        std::vector<std::string> argv = {m_recorderPath, "--display", display, "--releases"};
        if (managed)
            argv.push_back("--managed");
        const bool started = m_recorder.start(argv, -1, fd);
        close(fd);
        return started && QTest::qWaitFor([&] { return log().find("# ready") != std::string::npos; }, 10000);
    }
    ~Game() {
        m_recorder.stop();
        if (!m_log.empty())
            unlink(m_log.c_str());
    }

    std::string log() const {
        std::ifstream in(m_log);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Everything the window has been given so far.
    std::vector<Given> given() const {
        std::vector<Given> events;
        std::istringstream lines(log());
        std::string line;
        while (std::getline(lines, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream fields(line);
            Given event{};
            std::string state;
            if (fields >> event.time >> event.kind >> event.what >> event.x >> event.y >> state) {
                event.state = static_cast<std::uint32_t>(std::stoul(state, nullptr, 16));
                events.push_back(event);
            }
        }
        return events;
    }

    // Waits until the window has been given the release of every key 1 and button press it was given.
    // The game writes its log as the events reach it, a moment after the program sent them: a log read
    // as soon as the cycle ends may still lack the release of its last click.
    bool waitForReleases() const {
        return QTest::qWaitFor(
            [&] {
                int open = 0;
                for (const Given& event : given()) {
                    if (event.kind == "button" || (event.kind == "key" && event.what == "1"))
                        ++open;
                    else if (event.kind == "button-up" || (event.kind == "key-up" && event.what == "1"))
                        --open;
                }
                return open <= 0;
            },
            5000);
    }

    // The presses only (key and button), as text: "key 1", "button 1@150,120".
    std::vector<std::string> presses() const {
        std::vector<std::string> result;
        for (const Given& event : given())
            if (event.kind == "key")
                result.push_back("key " + event.what);
            else if (event.kind == "button")
                result.push_back("button " + event.what + "@" + std::to_string(event.x) + "," +
                                 std::to_string(event.y));
        return result;
    }

private:
    std::string m_recorderPath;
    ChildProcess m_recorder;
    std::string m_log;
};

}  // namespace support
