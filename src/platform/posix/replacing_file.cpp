#include "platform/posix/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kBufferSize = 1 << 20;

// The temporary file of the moment, for the signal handler; a program writes one at a time.
char pendingTemporary[4096];

void removePendingAndDie(int signalNumber) {
    if (pendingTemporary[0] != '\0') ::unlink(pendingTemporary);
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void notePending(const std::string& path) {
    static const bool handlersInstalled = [] {
        for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) std::signal(signalNumber, removePendingAndDie);
        return true;
    }();
    (void)handlersInstalled;
    const std::size_t length = std::min(path.size(), sizeof pendingTemporary - 1);
    std::memcpy(pendingTemporary, path.data(), length);
    pendingTemporary[length] = '\0';
}

void clearPending() { pendingTemporary[0] = '\0'; }

// "dir/.name.XXXXXX" beside "dir/name".
std::string temporaryPatternFor(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return target.substr(0, nameStart) + "." + target.substr(nameStart) + ".XXXXXX";
}

}  // namespace

ReplacingFile::ReplacingFile(std::string target) : targetPath(std::move(target)) {
    std::string pattern = temporaryPatternFor(targetPath);
    descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0) {
        fail(errno);
        return;
    }
    temporaryPath = pattern;
    notePending(temporaryPath);
    if (::fchmod(descriptor, 0644) != 0) fail(errno);
    buffer.reserve(kBufferSize);
}

ReplacingFile::~ReplacingFile() { discard(); }

void ReplacingFile::fail(int number) {
    if (failure.empty()) failure = std::strerror(number);
}

void ReplacingFile::write(std::string_view bytes) {
    if (descriptor < 0 || !failure.empty()) return;
    buffer.append(bytes);
    if (buffer.size() >= kBufferSize) flush();
}

void ReplacingFile::flush() {
    std::size_t done = 0;
    while (descriptor >= 0 && failure.empty() && done < buffer.size()) {
        const ssize_t n = ::write(descriptor, buffer.data() + done, buffer.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    buffer.clear();
}

bool ReplacingFile::commit() {
    if (descriptor < 0) return false;
    flush();
    if (::close(descriptor) != 0) fail(errno);
    descriptor = -1;
    if (failure.empty() && ::rename(temporaryPath.c_str(), targetPath.c_str()) != 0) fail(errno);
    if (!failure.empty()) {
        discard();
        return false;
    }
    temporaryPath.clear();
    clearPending();
    return true;
}

void ReplacingFile::discard() {
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
    if (!temporaryPath.empty()) ::unlink(temporaryPath.c_str());
    temporaryPath.clear();
    clearPending();
}
