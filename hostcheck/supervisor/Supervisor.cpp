#include "supervisor/Supervisor.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>

#include "supervisor/CrashLog.h"
#include "supervisor/Descriptors.h"
#include "supervisor/Isolation.h"
#include "supervisor/JvmEnd.h"
#include "supervisor/OomKills.h"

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

// The checking process's exit status when its records' pipe was closed or replaced under it: its report is
// cut off, whatever it then sent.
constexpr int kRecordsLost = 125;

bool samePipe(int fd, const struct stat& was) {
    struct stat now {};
    return fstat(fd, &now) == 0 && now.st_dev == was.st_dev && now.st_ino == was.st_ino;
}

// In the checking process, before the checks: only async-signal-safe calls and setenv/unsetenv, as the
// supervisor has one thread.
[[noreturn]] void runChecks(const Checks& checks, const PrivateFolder& folder, const Pipe& records,
                            const Pipe& output) {
    // A session of its own: a process group that the supervisor ends whole, and no controlling terminal, so
    // that the host cannot open /dev/tty and write to the operator's terminal past the report.
    setsid();
    // sigaction, not signal(): with the JVM's signal-chaining library preloaded, signal() is warned of.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        sigaction(signal, &byDefault, nullptr);
    }
    const int nothing = open("/dev/null", O_RDONLY);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    if (nothing < 0 || dup2(nothing, 0) < 0 || dup2(output.write(), 1) < 0 || dup2(output.write(), 2) < 0 ||
        chdir(folder.work.c_str()) != 0 || setenv("TMPDIR", folder.temporary.c_str(), 1) != 0 ||
        setenv("HOME", folder.home.c_str(), 1) != 0) {
        _exit(127);
    }
    closeAllBut({records.write(), output.write()});  // before the JVM, and so the host, is loaded
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);  // a core file would hold what the host held in memory
    for (const char* const variable : kJvmOptionVariables) {
        unsetenv(variable);
    }
    struct stat recordPipe {};
    fstat(records.write(), &recordPipe);
    const ChannelWriter channel(records.write(), output.write());
    const std::function<void()> endJvm = checks(channel);
    if (!samePipe(records.write(), recordPipe)) {
        _exit(kRecordsLost);
    }
    channel.send(Record::end, "");
    if (endJvm) {
        endJvm();
    }
    // As the broker's process ends once its JVM has: its atexit handlers and destructors run, the host's too.
    std::exit(0);  // NOLINT(concurrency-mt-unsafe): the host's threads are the host's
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
            case Record::aborting:
                ending.jvmAborted = true;
                break;
            case Record::end:
                reported = true;
                break;
            case Record::ending:
                transcript.begin(kJvmEndCheck);
                ending.stage = Ending::destroying;
                ending.waitingFor = payload;
                break;
            case Record::destroyed:
                ending.stage = Ending::exiting;
                break;
            default:
                ending.kind = Ending::cutOff;  // bytes that are no record: the pipe was written over
                return;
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

Ending supervise(const Checks& checks, const PrivateFolder& folder, Deadline deadline, Transcript& transcript) {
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
    struct sigaction ignored {};
    ignored.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignored, nullptr);
    const long oomKillsBefore = oomKills();
    Isolation checking([&] { runChecks(checks, folder, records, output); }, {records.write(), output.write()},
                       folder);
    ending.shared = checking.refused();
    if (!checking.started()) {
        ending.message = "no process could be made";
        return ending;
    }
    // Not dumpable: the checked process, of the same user, can then neither open this one's
    // /proc/PID/fd/1 (the operator's terminal, or where the report goes) nor trace it.
    prctl(PR_SET_DUMPABLE, 0);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    records.closeWrite();
    output.closeWrite();
    for (const int fd : {records.read(), output.read()}) {
        fcntl(fd, F_SETFL, O_NONBLOCK);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    }

    ChannelReader reader;
    bool reported = false;
    bool recordsOpen = true;
    bool outputOpen = true;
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
    std::optional<Deadline> endBound;  // once DestroyJavaVM is called
    while (!ended) {
        std::array<pollfd, 2> watched{
            {{recordsOpen ? records.read() : -1, POLLIN, 0}, {outputOpen ? output.read() : -1, POLLIN, 0}}};
        poll(watched.data(), watched.size(), 50);
        readAll();
        ended = checking.ended();
        if (!ended && interruption != 0) {
            ending.kind = Ending::interrupted;
            ending.code = interruption;
            break;
        }
        const auto now = std::chrono::steady_clock::now();
        if (ending.stage != Ending::checking && !endBound) {
            endBound = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(kJvmEndSeconds));
        }
        if (!ended && (now >= deadline || (endBound && now >= *endBound))) {
            ending.kind = Ending::timedOut;
            ending.endSeconds = now < deadline ? kJvmEndSeconds : 0;
            break;
        }
    }
    checking.kill();
    readAll();
    if (checking.outcome().pid > 0) {
        // In namespaces of its own, its /tmp was the private folder's cover of it.
        std::string temporary = "/tmp";
        for (const Covered& covered : folder.covered) {
            temporary = checking.isolated() && covered.shared == "/tmp" ? covered.own : temporary;
        }
        gatherStrayLog(checking.outcome().pid, temporary, folder.crash);
    }
    ending.leftovers = checking.outcome().leftovers;
    ending.uncounted = checking.outcome().uncounted;
    ending.weaker = checking.outcome().weaker;
    ending.ipcListed = checking.outcome().ipcListed;
    ending.ipcLeft = checking.outcome().ipcLeft;
    ending.ipcUnmeasured = checking.outcome().ipcUnmeasured;
    const long oomKillsAfter = oomKills();
    ending.outOfMemory = oomKillsBefore >= 0 && oomKillsAfter > oomKillsBefore;
    if (ending.kind == Ending::timedOut || ending.kind == Ending::interrupted || ending.kind == Ending::badUsage) {
        return ending;
    }
    const int status = checking.outcome().status;
    const bool lost = ending.kind == Ending::cutOff || reader.pending() ||
                      (WIFEXITED(status) && WEXITSTATUS(status) == kRecordsLost);
    if (WIFSIGNALED(status)) {
        ending.kind = Ending::signalled;
        ending.code = WTERMSIG(status);
    } else {
        ending.code = WEXITSTATUS(status);
        ending.kind = lost                                                            ? Ending::cutOff
                      : reported && ending.code == 0 && ending.stage != Ending::destroying ? Ending::reported
                                                                                          : Ending::exited;
    }
    return ending;
}

}  // namespace hostcheck
