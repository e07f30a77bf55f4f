#pragma once
// The other processes of a test (an X server, a window manager, the game's window, a program holding
// keys): started with posix_spawn, and ended with the object, so that none outlives a failed test.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace support {

// A pipe whose two ends no child inherits unless it is handed them as standard input or output.
struct Pipe {
    int read = -1;
    int write = -1;
    bool open() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return false;
        read = fds[0];
        write = fds[1];
        return true;
    }
    void closeRead() { closeEnd(read); }
    void closeWrite() { closeEnd(write); }
    ~Pipe() {
        closeRead();
        closeWrite();
    }

private:
    static void closeEnd(int& fd) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
};

// One line from fd (without its line feed), or nothing when none came within the time.
inline std::optional<std::string> readLine(int fd, int timeoutMilliseconds) {
    std::string line;
    pollfd ready{fd, POLLIN, 0};
    char c = 0;
    while (poll(&ready, 1, timeoutMilliseconds) > 0 && ::read(fd, &c, 1) == 1) {
        if (c == '\n')
            return line;
        line += c;
    }
    return std::nullopt;
}

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { stop(); }

    // Starts argv[0] (looked up on PATH when it has no slash) with the given descriptors as its
    // standard input and output; -1 gives it /dev/null. Its standard error goes to /dev/null, so that a
    // child left behind never holds the test's output open.
    bool start(const std::vector<std::string>& arguments, int input = -1, int output = -1) {
        std::vector<std::string> args = arguments;
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (input >= 0)
            posix_spawn_file_actions_adddup2(&actions, input, 0);
        else
            posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (output >= 0)
            posix_spawn_file_actions_adddup2(&actions, output, 1);
        else
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            m_pid = -1;
        return m_pid > 0;
    }

    bool started() const { return m_pid > 0; }

    // Asks it to end (SIGTERM) and waits until it has.
    void stop() {
        if (m_pid > 0)
            kill(m_pid, SIGTERM);
        wait();
    }

    // Waits until it ends by itself.
    void wait() {
        if (m_pid > 0)
            waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};

}  // namespace support
