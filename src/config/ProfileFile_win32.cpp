// The profile file on Windows' own calls: wide paths in their long form (past MAX_PATH), binary
// reads and writes, and a temporary file that replaces the original with ReplaceFileW, which keeps
// the original's security and attributes (MoveFileExW for a new file), with a backup name so that
// no failure of it loses the original. Errors are reported with the same error numbers as on
// POSIX, so callers and tests read them one way.

#include "config/ProfileFile_win32.h"

#include <cerrno>
#include <chrono>
#include <functional>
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
    case ERROR_UNABLE_TO_REMOVE_REPLACED:     // held without delete sharing
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:    // the new file held
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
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
    return FileError{std::move(step), path, errorNumber, {}, {}};
}

FileError LastError(std::string step, const fs::path& path) {
    return Error(std::move(step), path, ErrorNumberOf(::GetLastError()));
}

// The file is not there, but its folder is: the profile functions read that as empty.
bool IsMissingFile(DWORD code) {
    return code == ERROR_FILE_NOT_FOUND;
}

bool IsSharingViolation(DWORD code) {
    return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
}

// Another program may hold the file for a moment (a virus scanner looks at every new file): a
// step that meets a sharing violation is tried again for about a second before it counts.
template <typename Step>
bool Retried(Step step, const std::function<void(DWORD)>& pause = ::Sleep, bool (*passes)(DWORD) = IsSharingViolation) {
    constexpr int kTries = 10;
    constexpr DWORD kPauseMs = 100;
    for (int attempt = 1;; ++attempt) {
        if (step()) return true;
        const DWORD code = ::GetLastError();
        if (attempt == kTries || !passes(code)) {
            ::SetLastError(code);
            return false;
        }
        pause(kPauseMs);
    }
}

HANDLE OpenRetried(const std::wstring& path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
    HANDLE handle = INVALID_HANDLE_VALUE;
    (void)Retried([&] {
        handle = ::CreateFileW(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
        return handle != INVALID_HANDLE_VALUE;
    });
    return handle;
}

// The form of `path` that the file calls take past MAX_PATH: absolute, with "." and ".." resolved
// (the \\?\ form turns that off), as \\?\C:\... or \\?\UNC\server\share\....
std::wstring LongForm(const fs::path& path) {
    const std::wstring text = path.wstring();
    if (text.rfind(L"\\\\?\\", 0) == 0 || text.rfind(L"\\\\.\\", 0) == 0) return text;
    const DWORD needed = ::GetFullPathNameW(text.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return text;
    std::wstring full(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(text.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return text;
    full.resize(length);
    if (full.rfind(L"\\\\?\\", 0) == 0 || full.rfind(L"\\\\.\\", 0) == 0) return full;
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// A long form as people and Explorer write it, for a message.
std::wstring ShownForm(const std::wstring& longForm) {
    if (longForm.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + longForm.substr(8);
    if (longForm.rfind(L"\\\\?\\", 0) == 0) return longForm.substr(4);
    return longForm;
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

// A name beside the target (in its long form) that no other file has: CREATE_NEW settles any
// collision.
std::wstring TemporaryPath(const std::wstring& target, unsigned attempt) {
    const std::size_t slash = target.find_last_of(L'\\');
    const std::wstring folder = target.substr(0, slash + 1);
    const std::wstring name = target.substr(slash + 1).substr(0, 200);
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return folder + L"." + name + L"." + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(ticks) + L"-" +
           std::to_wstring(attempt) + L".tmp";
}

// Where the bytes go, in its long form: the file itself, or the file a symbolic link points to.
std::wstring ResolveTarget(const std::wstring& path, DWORD attributes) {
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return path;
    Handle file(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) return path;
    std::wstring resolved(32768, L'\0');
    const DWORD length = ::GetFinalPathNameByHandleW(file.get(), resolved.data(), static_cast<DWORD>(resolved.size()),
                                                     FILE_NAME_NORMALIZED);
    if (length == 0 || length >= resolved.size()) return path;
    resolved.resize(length);
    return LongForm(fs::path(resolved));
}

bool Exists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// ReplaceFileW's failures that leave both files under their own names and may pass: the target
// or the new file held by another program (without delete sharing: ERROR_UNABLE_TO_REMOVE_REPLACED).
bool IsReplaceHeld(DWORD code) {
    return IsSharingViolation(code) || code == ERROR_UNABLE_TO_REMOVE_REPLACED || code == ERROR_UNABLE_TO_MOVE_REPLACEMENT;
}

// Where the new content ended up.
enum class Placed { Done, Failed, Stranded };  // Stranded: nothing at the target, both files beside it

// Puts the written temporary file in the target's place. An existing file is replaced with
// ReplaceFileW, which keeps its security, attributes and creation time. It is given a backup
// name: then no failure removes the original, which keeps its name or, with
// ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, is under the backup name; a Save never deletes a file while
// nothing else is at the target. Failed: the target holds the original and the temporary file may
// go; the last error says why.
Placed PutInPlace(const WindowsFileCalls& calls, const std::wstring& temporary, const std::wstring& target,
                  const std::wstring& backup) {
    const auto moveToTarget = [&](const std::wstring& from) {
        return Retried([&] { return calls.move(from.c_str(), target.c_str()) != 0; }, calls.pause);
    };
    if (backup.empty()) return moveToTarget(temporary) ? Placed::Done : Placed::Failed;
    const bool replaced = Retried([&] { return calls.replace(target.c_str(), temporary.c_str(), backup.c_str()) != 0; },
                                  calls.pause, IsReplaceHeld);
    const DWORD code = ::GetLastError();
    const auto dropBackup = [&] {
        (void)Retried([&] { return ::DeleteFileW(backup.c_str()) != 0 || ::GetLastError() == ERROR_FILE_NOT_FOUND; },
                      calls.pause);
    };
    if (replaced || Exists(target)) {
        // Replaced, or both kept their names as documented for every other failure.
        if (Exists(backup)) dropBackup();
        ::SetLastError(code);
        return replaced ? Placed::Done : Placed::Failed;
    }
    // The original was moved aside: the new file goes in, else the original comes back.
    if (moveToTarget(temporary)) {
        dropBackup();
        return Placed::Done;
    }
    const bool restored = Exists(backup) && moveToTarget(backup);
    ::SetLastError(code);
    return restored ? Placed::Failed : Placed::Stranded;
}

}  // namespace

LoadResult LoadProfile(const fs::path& path) {
    const std::wstring longPath = LongForm(path);
    const DWORD attributes = ::GetFileAttributesW(longPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // A missing file reads as empty, as the profile functions give the defaults; a path that
        // cannot be reached (a folder or drive that is gone) is an error, never all defaults.
        const DWORD code = ::GetLastError();
        if (IsMissingFile(code)) return ProfileDocument();
        return Error("open", path, ErrorNumberOf(code));
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Error("read", path, EISDIR);

    Handle file(OpenRetried(longPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN));
    if (!file.valid()) {
        const DWORD code = ::GetLastError();
        if (IsMissingFile(code)) return ProfileDocument();  // gone between the two calls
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

const WindowsFileCalls& SystemFileCalls() {
    static const WindowsFileCalls calls{
        [](const wchar_t* replaced, const wchar_t* replacement, const wchar_t* backup) {
            return ::ReplaceFileW(replaced, replacement, backup,
                                  REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr);
        },
        [](const wchar_t* from, const wchar_t* to) {
            return ::MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        },
        [](DWORD milliseconds) { ::Sleep(milliseconds); },
    };
    return calls;
}

SaveResult SaveProfile(const ProfileDocument& document, const fs::path& path) {
    return SaveProfile(document, path, SystemFileCalls());
}

SaveResult SaveProfile(const ProfileDocument& document, const fs::path& path, const WindowsFileCalls& calls) {
    const std::wstring given = LongForm(path);
    const std::wstring target = ResolveTarget(given, ::GetFileAttributesW(given.c_str()));

    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists && !IsMissingFile(::GetLastError())) return LastError("stat", path);
    if (exists) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Error("open", path, EISDIR);
        // ReplaceFileW may replace a read-only file; the profile functions would not write it.
        if (attributes & FILE_ATTRIBUTE_READONLY) return Error("open for writing", path, EACCES);
        // A file that another program holds without sharing, or that we may not write, fails
        // here, before anything is written.
        Handle probe(OpenRetried(target, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
        if (!probe.valid()) return LastError("open for writing", path);
    }

    std::wstring temporary;
    HANDLE created = INVALID_HANDLE_VALUE;
    DWORD createError = ERROR_SUCCESS;
    for (unsigned attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = TemporaryPath(target, attempt);
        created = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        createError = ::GetLastError();
        if (created == INVALID_HANDLE_VALUE && createError != ERROR_FILE_EXISTS) break;
    }
    if (created == INVALID_HANDLE_VALUE) return Error("create temporary file", path, ErrorNumberOf(createError));
    Handle file(created);

    // From here on every failure removes the temporary file; the original is not yet touched.
    const auto fail = [&](const char* step) {
        const DWORD cause = ::GetLastError();
        (void)file.Close();
        ::DeleteFileW(temporary.c_str());
        return SaveResult(Error(step, path, ErrorNumberOf(cause)));
    };

    if (!WriteAll(file.get(), document.Serialize())) return fail("write");
    if (!::FlushFileBuffers(file.get())) return fail("sync");
    if (!file.Close()) return fail("close");
    if (exists) {
        // The file keeps what the user gave it (hidden, archive); the read-only case left above.
        ::SetFileAttributesW(temporary.c_str(), attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                                               FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED));
    }
    // The original's backup name: beside the temporary file, whose name is new.
    const std::wstring backup = exists ? temporary.substr(0, temporary.size() - 4) + L".old" : std::wstring();
    switch (PutInPlace(calls, temporary, target, backup)) {
    case Placed::Done: return SaveResult();
    case Placed::Failed: return fail("replace");
    case Placed::Stranded: break;
    }
    FileError error = LastError("replace", path);
    error.kept = fs::path(ShownForm(temporary));
    if (Exists(backup)) error.previous = fs::path(ShownForm(backup));
    return error;
}

}  // namespace pendrel
