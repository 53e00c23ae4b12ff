#include "platform/posix/temporary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/posix/write_all.h"

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr std::string_view kSuffix = ".XXXXXX";

// Opens a new file for pattern, its XXXXXX replaced by letters and digits, with the permission bits
// 0644 less the umask (unlike mkstemp's 0600), and writes its name into pattern; -1 with errno set
// when it cannot. The letters come from the clock and a counter, not from the program's random
// source, whose sequence must not change.
int createUnique(std::string& pattern) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::uint64_t counter = 0;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t state = static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
                          (static_cast<std::uint64_t>(::getpid()) << 16);
    const std::size_t start = pattern.size() - kSuffix.size() + 1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // splitmix64 over the seed and the counter.
        std::uint64_t bits = state + 0x9E3779B97F4A7C15u * ++counter;
        bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9u;
        bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBu;
        bits ^= bits >> 31;
        for (std::size_t i = start; i < pattern.size(); ++i, bits /= sizeof kLetters - 1)
            pattern[i] = kLetters[bits % (sizeof kLetters - 1)];
        const int descriptor = ::open(pattern.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
        state ^= bits;
    }
    return -1;
}

// The longest name the target's folder takes.
std::size_t maxNameLengthIn(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

bool nameTaken(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// Removes the temporary file on the way out; its path is not changed while the hook is registered.
void removeTemporary(ExitCause, void* file) { ::unlink(static_cast<const char*>(file)); }

// Renames from to to only when nothing has that name: 0, or -1 with errno set.
int renameNoReplace(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return -1;
#endif
    if (::link(from, to) == 0) {
        ::unlink(from);
        return 0;
    }
    if (errno != EPERM && errno != EMLINK && errno != ENOSYS && errno != ENOTSUP) return -1;
    const int placeholder = ::open(to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (placeholder < 0) return -1;
    ::close(placeholder);
    if (::rename(from, to) == 0) return 0;
    const int number = errno;
    ::unlink(to);
    errno = number;
    return -1;
}

}  // namespace

std::string temporaryPatternFor(const std::string& target, std::size_t maxNameLength) {
    const std::size_t slash = target.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string name = target.substr(nameStart);
    const std::size_t room = maxNameLength > kSuffix.size() + 1 ? maxNameLength - kSuffix.size() - 1 : 0;
    if (name.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    return target.substr(0, nameStart) + "." + name + std::string(kSuffix);
}

TemporaryFile::TemporaryFile(const std::string& target) {
    if (target.find('\0') != std::string::npos) {
        fail(ENOENT);
        return;
    }
    std::string pattern = temporaryPatternFor(target, maxNameLengthIn(target));
    descriptor = createUnique(pattern);
    if (descriptor < 0) {
        fail(errno);
        return;
    }
    created = true;
    temporaryPath = std::move(pattern);
    removal = addExitHook(removeTemporary, temporaryPath.data(), true);
    buffer.reserve(kBufferSize);
}

TemporaryFile::~TemporaryFile() {
    if (descriptor >= 0) ::close(descriptor);
    if (!temporaryPath.empty()) ::unlink(temporaryPath.c_str());
    removeExitHook(removal);
}

void TemporaryFile::fail(int number) {
    if (failure.empty()) failure = std::strerror(number);
}

void TemporaryFile::write(std::string_view bytes) {
    if (descriptor < 0 || !failure.empty()) return;
    buffer.append(bytes);
    if (buffer.size() >= kBufferSize) flush();
}

void TemporaryFile::flush() {
    if (descriptor >= 0 && failure.empty()) {
        if (const int error = writeAll(descriptor, buffer); error != 0) fail(error);
    }
    buffer.clear();
}

bool TemporaryFile::finish(bool sync) {
    if (descriptor >= 0) {
        flush();
        if (sync && failure.empty() && ::fsync(descriptor) != 0 && errno != EINVAL && errno != EROFS) fail(errno);
        if (::close(descriptor) != 0 && failure.empty() && errno != EINTR) fail(errno);
        descriptor = -1;
    }
    return isOpen() && failure.empty();
}

FileResult TemporaryFile::notPlaced(const std::string& target, int number) {
    if (number == EEXIST || nameTaken(target)) return {FileResult::Kind::taken, std::strerror(EEXIST)};
    return {FileResult::Kind::refused, std::strerror(number)};
}

void TemporaryFile::placed() {
    removeExitHook(removal);
    removal = -1;
    temporaryPath.clear();
}

FileResult TemporaryFile::replace(const std::string& target) {
    if (!finish(nameTaken(target))) return {created ? FileResult::Kind::failed : FileResult::Kind::refused, failure};
    if (::rename(temporaryPath.c_str(), target.c_str()) != 0) return {FileResult::Kind::refused, std::strerror(errno)};
    placed();
    return {FileResult::Kind::written, {}};
}

FileResult TemporaryFile::claim(const std::string& target) {
    if (!finish(false)) {
        if (nameTaken(target)) return {FileResult::Kind::taken, std::strerror(EEXIST)};
        return {created ? FileResult::Kind::failed : FileResult::Kind::refused, failure};
    }
    if (renameNoReplace(temporaryPath.c_str(), target.c_str()) != 0) return notPlaced(target, errno);
    placed();
    return {FileResult::Kind::written, {}};
}
