#pragma once
// File states a test puts a file in, the same way on every platform where it can: read-only (the
// owner's write bit on POSIX, the read-only attribute on Windows) and, on Windows, held open by
// another program that shares nothing.

#include <filesystem>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace pendrel::test {

inline void SetReadOnly(const std::filesystem::path& path, bool readOnly)
{
    namespace fs = std::filesystem;
    const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(path, readOnly ? write : fs::perms::owner_write,
                    readOnly ? fs::perm_options::remove : fs::perm_options::add);
}

#ifdef _WIN32
// Holds `path` open with share mode 0, as an editor or a spreadsheet program may, until destroyed.
class LockedFile {
public:
    explicit LockedFile(const std::filesystem::path& path)
        : handle_(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~LockedFile() { Release(); }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    bool held() const { return handle_ != INVALID_HANDLE_VALUE; }
    void Release()
    {
        if (held()) ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
};
#endif

}  // namespace pendrel::test
