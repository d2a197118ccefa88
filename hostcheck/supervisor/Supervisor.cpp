#include "supervisor/Supervisor.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

namespace hostcheck {
namespace {

// Variables that a JVM or its launcher reads its options from: each could load an agent or another library
// behind the report's back.
constexpr std::array<const char*, 3> kJvmOptionVariables = {"JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS", "JDK_JAVA_OPTIONS"};

volatile sig_atomic_t interruption = 0;

void interrupted(int signal) { interruption = signal; }

class Pipe {
public:
    Pipe() {
        if (pipe2(ends_.data(), O_CLOEXEC) != 0) {
            ends_ = {-1, -1};
        }
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    bool made() const { return ends_[0] >= 0; }
    int read() const { return ends_[0]; }
    int write() const { return ends_[1]; }
    void closeRead() { closeEnd(0); }
    void closeWrite() { closeEnd(1); }

private:
    void closeEnd(std::size_t end) {
        if (ends_.at(end) >= 0) {
            close(ends_.at(end));
            ends_.at(end) = -1;
        }
    }
    std::array<int, 2> ends_{};
};

// In the checking process, before the checks: only async-signal-safe calls and setenv/unsetenv, as the
// supervisor has one thread.
[[noreturn]] void runChecks(const std::function<void(const ChannelWriter&)>& checks, const std::string& folder,
                            const Pipe& records, const Pipe& output) {
    // A session of its own: a process group that the supervisor ends whole, and no controlling terminal, so
    // that the host cannot open /dev/tty and write to the operator's terminal past the report.
    setsid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // NOLINT(cppcoreguidelines-pro-type-vararg): never outlive the supervisor
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        (void)::signal(signal, SIG_DFL);
    }
    const int nothing = open("/dev/null", O_RDONLY);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    if (nothing < 0 || dup2(nothing, 0) < 0 || dup2(output.write(), 1) < 0 || dup2(output.write(), 2) < 0 ||
        chdir(folder.c_str()) != 0) {
        _exit(127);
    }
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);  // a core file would hold what the host held in memory
    for (const char* const variable : kJvmOptionVariables) {
        unsetenv(variable);
    }
    const ChannelWriter channel(records.write(), output.write());
    checks(channel);
    channel.send(Record::end, "");
    _exit(0);
}

void take(Transcript& transcript, ChannelReader& reader, Ending& ending, bool& reported) {
    while (std::optional<ChannelReader::Message> message = reader.next()) {
        const std::string& payload = message->payload;
        transcript.unread(message->cut);
        const std::size_t unit = payload.find(kUnit);
        const std::string check = payload.substr(0, unit);
        const std::string detail = unit == std::string::npos ? "" : payload.substr(unit + 1);
        switch (message->type) {
            case Record::begin:
                transcript.begin(payload);
                break;
            case Record::passed:
                transcript.passed(check, detail);
                break;
            case Record::failed:
                transcript.failed(check, detail);
                break;
            case Record::skipped:
                transcript.skipped(check, detail);
                break;
            case Record::jvm:
                transcript.jvm(payload);
                break;
            case Record::bridge:
                transcript.bridge(payload);
                break;
            case Record::secret:
                transcript.secrets(secretsOf(payload));
                break;
            case Record::usage:
                ending.kind = Ending::badUsage;
                ending.message = payload;
                break;
            case Record::end:
                reported = true;
                break;
        }
    }
}

// Reads what is there without waiting, a bounded amount, so that a flood cannot keep the supervisor from its
// clock; false once the writing ends are all closed.
bool drain(int fd, const std::function<void(const std::string&)>& use) {
    std::array<char, 65536> buffer{};
    for (int reads = 0; reads < 256; ++reads) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got > 0) {
            use(std::string(buffer.data(), static_cast<std::size_t>(got)));
            continue;
        }
        return got < 0 && (errno == EAGAIN || errno == EINTR);
    }
    return true;
}

// Kills each process that is this one's child now, from /proc (where there is none, they are only counted).
void killChildren() {
    std::ifstream children("/proc/self/task/" + std::to_string(getpid()) + "/children");
    pid_t pid = 0;
    while (children >> pid) {
        kill(pid, SIGKILL);
    }
}

// Every process the host started that outlived the checking process (this one is their subreaper, so they
// become its children): killed and reaped; how many there were.
int reapLeftovers() {
    int count = 0;
    for (int attempt = 0; attempt < 200; ++attempt) {
        int status = 0;
        const pid_t pid = waitpid(-1, &status, WNOHANG);
        if (pid > 0) {
            ++count;
        } else if (pid < 0) {
            return count;  // none left
        } else {
            killChildren();
            usleep(10000);
        }
    }
    return count;
}

}  // namespace

std::string jvmOptionVariables() {
    std::string found;
    for (const char* const variable : kJvmOptionVariables) {
        if (std::getenv(variable) != nullptr) {
            found += (found.empty() ? "" : ", ") + std::string(variable);
        }
    }
    return found;
}

Ending supervise(const std::function<void(const ChannelWriter&)>& checks, const std::string& folder,
                 double timeoutSeconds, Transcript& transcript) {
    Ending ending;
    Pipe records;
    Pipe output;
    if (!records.made() || !output.made()) {
        ending.message = "no pipe could be made";
        return ending;
    }
    struct sigaction handler {};
    handler.sa_handler = interrupted;  // no SA_RESTART: poll returns, and the flag is read
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &handler, nullptr);
    }
    (void)signal(SIGPIPE, SIG_IGN);
    // What the host starts and leaves behind becomes this process's child once its parent is gone.
    prctl(PR_SET_CHILD_SUBREAPER, 1);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    const pid_t child = fork();
    if (child < 0) {
        ending.message = "no process could be made";
        return ending;
    }
    if (child == 0) {
        runChecks(checks, folder, records, output);
    }
    // Not dumpable: the checked process, of the same user, can then neither open this one's
    // /proc/PID/fd/1 (the operator's terminal, or where the report goes) nor trace it.
    prctl(PR_SET_DUMPABLE, 0);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    records.closeWrite();
    output.closeWrite();
    for (const int fd : {records.read(), output.read()}) {
        fcntl(fd, F_SETFL, O_NONBLOCK);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    ChannelReader reader;
    bool reported = false;
    bool recordsOpen = true;
    bool outputOpen = true;
    int status = 0;
    bool ended = false;
    const auto readAll = [&] {
        if (recordsOpen) {
            recordsOpen = drain(records.read(), [&](const std::string& bytes) { reader.add(bytes); });
            take(transcript, reader, ending, reported);
        }
        if (outputOpen) {
            outputOpen = drain(output.read(), [&](const std::string& bytes) { transcript.hostOutput(bytes); });
        }
    };
    while (!ended) {
        std::array<pollfd, 2> watched{
            {{recordsOpen ? records.read() : -1, POLLIN, 0}, {outputOpen ? output.read() : -1, POLLIN, 0}}};
        poll(watched.data(), watched.size(), 50);
        readAll();
        ended = waitpid(child, &status, WNOHANG) == child;
        if (!ended && interruption != 0) {
            ending.kind = Ending::interrupted;
            ending.code = interruption;
            break;
        }
        if (!ended && std::chrono::steady_clock::now() >= deadline) {
            ending.kind = Ending::timedOut;
            break;
        }
    }
    // Whatever is left of the process group (the checking process, anything the host started) goes now.
    kill(-child, SIGKILL);
    if (!ended) {
        kill(child, SIGKILL);  // should it not have made its session yet
        waitpid(child, &status, 0);
    }
    readAll();
    ending.leftovers = reapLeftovers();
    if (ending.kind == Ending::timedOut || ending.kind == Ending::interrupted || ending.kind == Ending::badUsage) {
        return ending;
    }
    if (WIFSIGNALED(status)) {
        ending.kind = Ending::signalled;
        ending.code = WTERMSIG(status);
    } else {
        ending.code = WEXITSTATUS(status);
        ending.kind = reported && ending.code == 0 ? Ending::reported : Ending::exited;
    }
    return ending;
}

}  // namespace hostcheck
