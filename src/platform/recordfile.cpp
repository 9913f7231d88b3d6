#include "platform/recordfile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() { if (fd >= 0) ::close(fd); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

bool writeAll(int fd, const uint8_t* data, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path finally names: a table kept elsewhere (a shared or synced folder) is
// often reached through a symbolic link, and it is that file that must get the new
// content, not the link that would be replaced by a plain file. A link to a file not
// yet made names that file; a loop of links stays the path it was.
std::string finalTarget(const std::string& path) {
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<size_t>(n) >= target.size()) return at;
        target.resize(static_cast<size_t>(n));
        at = target.front() == '/' ? target : folderOf(at) + "/" + target;
    }
    return path;
}

// The temporary file beside `path`: ".scores1.dat.XXXXXX", the X's mkstemp's.
constexpr size_t kUniqueChars = 6;
std::string tempPrefix(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t base = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, base) + "." + path.substr(base) + ".";
}

mode_t currentUmask() {
    const mode_t m = ::umask(022);
    ::umask(m);
    return m;
}

}  // namespace

FileError FileError::fromErrno(int e) { return {e, std::strerror(e)}; }

FileError ReadRecordFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes) {
    bytes.clear();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FileError::fromErrno(errno);
    Fd file(fd);
    bytes.resize(maxBytes);
    size_t got = 0;
    while (got < maxBytes) {
        const ssize_t r = ::read(fd, bytes.data() + got, maxBytes - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            bytes.clear();
            return FileError::fromErrno(e);
        }
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    bytes.resize(got);
    return {};
}

std::optional<std::span<const uint8_t>> RecordAt(const std::vector<uint8_t>& image, int k,
                                                 size_t len) {
    if (k < 1) return std::nullopt;
    const size_t at = static_cast<size_t>(k - 1) * len;
    if (at + len > image.size()) return std::nullopt;
    return std::span<const uint8_t>(image.data() + at, len);
}

void PutRecord(std::vector<uint8_t>& image, int k, std::span<const uint8_t> record) {
    if (k < 1) return;
    const size_t at = static_cast<size_t>(k - 1) * record.size();
    if (image.size() < at + record.size()) image.resize(at + record.size(), 0);
    std::copy(record.begin(), record.end(), image.begin() + static_cast<ptrdiff_t>(at));
}

FileError ReplaceFileHead(const std::string& named, const std::vector<uint8_t>& head) {
    const std::string path = finalTarget(named);
    mode_t mode = 0666 & ~currentUmask();
    Fd old(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (old.fd >= 0 && ::fstat(old.fd, &st) == 0) {
        // The rename would replace a file that may not be written, whatever its mode: a
        // file the player made read-only (no write permission for anyone; root may
        // write it, but the player meant it to stay) or one they may not write.
        if ((st.st_mode & 0222) == 0 || (::access(path.c_str(), W_OK) != 0 && errno == EACCES))
            return FileError::fromErrno(EACCES);
        mode = st.st_mode & 07777;
    }

    std::string tmp = tempPrefix(path) + std::string(kUniqueChars, 'X');
    Fd out(::mkstemp(tmp.data()));
    if (out.fd < 0) return FileError::fromErrno(errno);
    auto fail = [&](int e) {
        ::unlink(tmp.c_str());
        return FileError::fromErrno(e);
    };
    if (::fchmod(out.fd, mode) != 0) return fail(errno);
    if (!writeAll(out.fd, head.data(), head.size())) return fail(errno);
    if (old.fd >= 0 && static_cast<size_t>(st.st_size) > head.size()) {
        // What lies beyond the records is the old file's and stays as it was.
        if (::lseek(old.fd, static_cast<off_t>(head.size()), SEEK_SET) < 0) return fail(errno);
        uint8_t buf[65536];
        for (;;) {
            const ssize_t r = ::read(old.fd, buf, sizeof buf);
            if (r < 0) {
                if (errno == EINTR) continue;
                return fail(errno);
            }
            if (r == 0) break;
            if (!writeAll(out.fd, buf, static_cast<size_t>(r))) return fail(errno);
        }
    }
    if (::fsync(out.fd) != 0) return fail(errno);
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail(errno);
    // The rename is only as durable as the folder's entry.
    Fd dir(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd >= 0) ::fsync(dir.fd);
    return {};
}

void RemoveReplaceLeftovers(const std::string& named) {
    const std::string prefix = tempPrefix(finalTarget(named));
    const size_t slash = prefix.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : prefix.substr(0, slash + 1);
    const std::string start = prefix.substr(slash == std::string::npos ? 0 : slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() != start.size() + kUniqueChars || name.compare(0, start.size(), start) != 0) continue;
        const bool unique = std::all_of(name.begin() + static_cast<ptrdiff_t>(start.size()), name.end(),
                                         [](unsigned char c) { return std::isalnum(c) != 0; });
        struct stat st {};
        const std::string path = folder + name;
        if (unique && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    }
    ::closedir(dir);
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FolderWritable(const std::string& path) {
    return FolderExists(path) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

FileError MakeFolders(const std::string& path) {
    std::string partial;
    size_t at = 0;
    while (at <= path.size()) {
        const size_t next = std::min(path.find('/', at), path.size());
        partial = path.substr(0, next);
        at = next + 1;
        if (partial.empty() || FolderExists(partial)) continue;
        if (::mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST) return FileError::fromErrno(errno);
    }
    return FolderExists(path) ? FileError{} : FileError::fromErrno(ENOTDIR);
}

}  // namespace platform
