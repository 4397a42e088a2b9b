/*
 * Fetches the content of one file of a diff, either from a folder on disk or, when an object id is
 * given, from git's object store through a child process. Both ways end in ReadUpTo, which
 * enforces kMaxSize, and each failure handled here comes back as an empty optional. Paths are
 * split by PathParts and opened one folder at a time, so that neither ".." nor a symbolic link
 * below folder_ is followed.
 */
#include "DiffFilesOnDisk.h"

#include "UniqueFd.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

extern char** environ;

namespace kestrin {

namespace {

// Everything fd gives, or nothing past limit bytes or on an error.
std::optional<std::string> ReadUpTo(int fd, std::size_t limit) {
    std::string content;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) return content;
        // Checked before appending, so content never grows past limit; exactly limit bytes are
        // still accepted.
        if (content.size() + static_cast<std::size_t>(got) > limit) return std::nullopt;
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

// The parts of a relative path without "..": "a/./b//c" gives a, b, c.
std::optional<std::vector<std::string>> PathParts(std::string_view path) {
    if (path.empty() || path.front() == '/') return std::nullopt;
    std::vector<std::string> parts;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") parts.emplace_back(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // A path such as "." or "./" leaves no parts, and ReadFile relies on there being a last one.
    if (parts.empty()) return std::nullopt;
    return parts;
}

}  // namespace

std::optional<std::string> DiffFilesOnDisk::Read(const std::string& path, const std::string& object) const {
    return object.empty() ? ReadFile(path) : ReadObject(object);
}

std::optional<std::string> DiffFilesOnDisk::ReadFile(const std::string& path) const {
    const std::optional<std::vector<std::string>> parts = PathParts(path);
    if (!parts) return std::nullopt;
    // folder_ itself may be a symbolic link; O_NOFOLLOW applies only to the parts opened beneath
    // it.
    UniqueFd folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (std::size_t i = 0; folder.Valid() && i + 1 < parts->size(); ++i)
        folder = UniqueFd(::openat(folder.Get(), (*parts)[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.Valid()) return std::nullopt;
    // Not blocking on a FIFO that stands where the file was.
    const UniqueFd file(::openat(folder.Get(), parts->back().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    // fstat looks at the descriptor that is then read, so the path cannot change in between. The
    // file may still grow after this check, which is why ReadUpTo counts again.
    if (!file.Valid() || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::size_t>(status.st_size) > kMaxSize)
        return std::nullopt;
    return ReadUpTo(file.Get(), kMaxSize);
}

std::optional<std::string> DiffFilesOnDisk::ReadObject(const std::string& object) const {
    // Only lowercase hex digits pass, so the id cannot start with a dash and be taken as an
    // option, nor be an expression like HEAD:file.
    if (object.size() < 4 || object.size() > 64 || object.find_first_not_of("0123456789abcdef") != std::string::npos)
        return std::nullopt;
    int pipeFds[2];
    // Close-on-exec keeps both ends out of programs started meanwhile by other threads; git gets
    // its copy through the dup2 action, which clears the flag on standard output.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
    UniqueFd readEnd(pipeFds[0]), writeEnd(pipeFds[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // argv needs pointers to writable characters, so the arguments are local strings that outlive
    // the spawn call.
    std::string git = "git", dashC = "-C", catFile = "cat-file", blob = "blob", folder = folder_, id = object;
    char* const argv[] = {git.data(), dashC.data(), folder.data(), catFile.data(), blob.data(), id.data(), nullptr};
    // git starts with no signal blocked and SIGPIPE as it should be, whatever this thread has.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Without these flags the mask and the default set above would be ignored.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, "git", &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // While this process holds a write end, the read below would never see the end of the output.
    writeEnd.Close();
    if (spawned != 0) return std::nullopt;  // no git
    std::optional<std::string> content = ReadUpTo(readEnd.Get(), kMaxSize);
    // Stops git before the wait, since nobody will read the rest of its output.
    if (!content) ::kill(child, SIGKILL);  // too large, or unreadable
    readEnd.Close();
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Whatever was read is discarded if git was killed or failed, for example on an unknown id or
    // an object that is no blob.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return content;
}

}  // namespace kestrin
