// The profile file on Windows' own calls: wide paths, binary reads and writes, and a temporary
// file moved over the original with MoveFileExW (replace existing, write through). Errors are
// reported with the same error numbers as on POSIX, so callers and tests read them one way.

#include "config/ProfileFile.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cerrno>
#include <chrono>
#include <string>

namespace pendrel {

namespace {

namespace fs = std::filesystem;

// Closes a handle on every way out of a function.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { (void)Close(); }

    [[nodiscard]] HANDLE get() const { return handle_; }
    [[nodiscard]] bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    [[nodiscard]] bool Close() {
        if (!valid()) return true;
        const BOOL closed = ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed != 0;
    }

private:
    HANDLE handle_;
};

// The POSIX error number that says the same as a Windows error code.
int ErrorNumberOf(DWORD code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_PRIVILEGE_NOT_HELD: return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE: return EBUSY;  // another program holds the file
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE: return EINVAL;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    default: return EIO;
    }
}

FileError Error(std::string step, const fs::path& path, int errorNumber) {
    return FileError{std::move(step), path, errorNumber};
}

FileError LastError(std::string step, const fs::path& path) {
    return Error(std::move(step), path, ErrorNumberOf(::GetLastError()));
}

bool IsMissing(DWORD code) {
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

bool WriteAll(HANDLE file, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) return false;
        if (written == 0) {
            ::SetLastError(ERROR_HANDLE_DISK_FULL);
            return false;
        }
        done += written;
    }
    return true;
}

// A name beside the target that no other file has: CREATE_NEW settles any collision.
fs::path TemporaryPath(const fs::path& target, unsigned attempt) {
    const std::wstring name = target.filename().wstring().substr(0, 200);
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return target.parent_path() / (L"." + name + L"." + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                   std::to_wstring(ticks) + L"-" + std::to_wstring(attempt) + L".tmp");
}

// Where the bytes go: the file itself, or the file a symbolic link points to.
fs::path ResolveTarget(const fs::path& path, DWORD attributes) {
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return path;
    Handle file(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) return path;
    wchar_t resolved[MAX_PATH * 4];
    const DWORD length = ::GetFinalPathNameByHandleW(file.get(), resolved, MAX_PATH * 4, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= MAX_PATH * 4) return path;
    return fs::path(std::wstring(resolved, length));
}

}  // namespace

LoadResult LoadProfile(const fs::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // A missing file or folder reads as empty, as the profile functions give the defaults.
        const DWORD code = ::GetLastError();
        if (IsMissing(code)) return ProfileDocument();
        return Error("open", path, ErrorNumberOf(code));
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Error("read", path, EISDIR);

    Handle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid()) {
        const DWORD code = ::GetLastError();
        if (IsMissing(code)) return ProfileDocument();  // gone between the two calls
        return Error("open", path, ErrorNumberOf(code));
    }
    // A device or pipe picked by mistake is refused instead of waited on.
    if (::GetFileType(file.get()) != FILE_TYPE_DISK) return Error("read (not a regular file)", path, EINVAL);
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) return LastError("stat", path);
    if (static_cast<std::uint64_t>(size.QuadPart) > kMaxProfileFileSize) return Error("read", path, EFBIG);

    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    char buffer[64 * 1024];
    for (;;) {
        DWORD count = 0;
        if (!::ReadFile(file.get(), buffer, sizeof buffer, &count, nullptr)) return LastError("read", path);
        if (count == 0) break;
        if (bytes.size() + count > kMaxProfileFileSize) return Error("read", path, EFBIG);  // it grew
        bytes.append(buffer, count);
    }
    std::optional<ProfileDocument> document = ProfileDocument::Parse(bytes);
    // Marked as UTF-16 but no valid UTF-16: unreadable, so that no save ever rewrites it.
    if (!document) return Error("read (not valid UTF-16 text)", path, EILSEQ);
    return std::move(*document);
}

SaveResult SaveProfile(const ProfileDocument& document, const fs::path& path) {
    const fs::path target = ResolveTarget(path, ::GetFileAttributesW(path.c_str()));

    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists && !IsMissing(::GetLastError())) return LastError("stat", target);
    if (exists) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Error("open", target, EISDIR);
        // MoveFileExW may replace a read-only file; the profile functions would not write it.
        if (attributes & FILE_ATTRIBUTE_READONLY) return Error("open for writing", target, EACCES);
        // A file that another program holds without sharing, or that we may not write, fails
        // here, before anything is written.
        Handle probe(::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!probe.valid()) return LastError("open for writing", target);
    }

    fs::path temporary;
    HANDLE created = INVALID_HANDLE_VALUE;
    DWORD createError = ERROR_SUCCESS;
    for (unsigned attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = TemporaryPath(target, attempt);
        created = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        createError = ::GetLastError();
        if (created == INVALID_HANDLE_VALUE && createError != ERROR_FILE_EXISTS) break;
    }
    if (created == INVALID_HANDLE_VALUE) return Error("create temporary file", temporary, ErrorNumberOf(createError));
    Handle file(created);

    // From here on every failure removes the temporary file; the original is not yet touched.
    const auto fail = [&](const char* step, const fs::path& where) {
        const DWORD cause = ::GetLastError();
        (void)file.Close();
        ::DeleteFileW(temporary.c_str());
        return SaveResult(Error(step, where, ErrorNumberOf(cause)));
    };

    if (!WriteAll(file.get(), document.Serialize())) return fail("write", temporary);
    if (!::FlushFileBuffers(file.get())) return fail("sync", temporary);
    if (!file.Close()) return fail("close", temporary);
    if (exists) {
        // The file keeps what the user gave it (hidden, archive); the read-only case left above.
        ::SetFileAttributesW(temporary.c_str(), attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                                               FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED));
    }
    if (!::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return fail("rename", target);
    }
    return SaveResult();
}

}  // namespace pendrel
