#include "cli/RecordFile.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace pendrel::cli {
namespace {

HANDLE Native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// What tells one file from every other: the volume's serial number and the file's id on it.
struct FileIdentity {
    std::uint64_t volume = 0;
    FILE_ID_128 id{};
    bool operator==(const FileIdentity& other) const
    {
        return volume == other.volume && std::equal(std::begin(id.Identifier), std::end(id.Identifier),
                                                     std::begin(other.id.Identifier));
    }
};

std::optional<FileIdentity> IdentityOf(HANDLE file)
{
    FileIdentity identity;
    // The 128-bit id holds on ReFS too; Windows 7 knows only the 64-bit index.
    FILE_ID_INFO info{};
    if (::GetFileInformationByHandleEx(file, FileIdInfo, &info, sizeof info)) {
        identity.volume = info.VolumeSerialNumber;
        identity.id = info.FileId;
        return identity;
    }
    BY_HANDLE_FILE_INFORMATION old{};
    if (!::GetFileInformationByHandle(file, &old)) return std::nullopt;
    identity.volume = old.dwVolumeSerialNumber;
    const std::uint64_t index = (std::uint64_t{old.nFileIndexHigh} << 32) | old.nFileIndexLow;
    std::memcpy(identity.id.Identifier, &index, sizeof index);
    return identity;
}

}  // namespace

bool SyncToDisk(std::intptr_t handle)
{
    return ::FlushFileBuffers(Native(handle)) != 0;
}

RecordFile::RecordFile(const std::filesystem::path& path, DiskSync sync) : path_(path), sync_(std::move(sync))
{
    // Others may read the log while the line runs; nobody else may write to it.
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Another writer has it open: another line, or a program that does not share it.
        busy_ = ::GetLastError() == ERROR_SHARING_VIOLATION;
        return;
    }
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
}

RecordFile::~RecordFile()
{
    if (ok()) ::CloseHandle(Native(handle_));
}

std::optional<std::string> RecordFile::ReadAt(std::uint64_t at, std::size_t count) const
{
    if (!ok()) return std::nullopt;
    std::string bytes(count, '\0');
    std::size_t got = 0;
    while (got < count) {
        OVERLAPPED where{};
        where.Offset = static_cast<DWORD>(at + got);
        where.OffsetHigh = static_cast<DWORD>((at + got) >> 32);
        const DWORD size = count - got > 0x10000000 ? 0x10000000 : static_cast<DWORD>(count - got);
        DWORD read = 0;
        if (!::ReadFile(Native(handle_), bytes.data() + got, size, &read, &where)) {
            if (::GetLastError() == ERROR_HANDLE_EOF) break;
            return std::nullopt;
        }
        if (read == 0) break;
        got += read;
    }
    bytes.resize(got);
    return bytes;
}

bool RecordFile::StillAtPath() const
{
    if (!ok()) return false;
    // A file that someone deleted stays open, and takes writes, until its last handle goes.
    FILE_STANDARD_INFO standard{};
    if (!::GetFileInformationByHandleEx(Native(handle_), FileStandardInfo, &standard, sizeof standard) ||
        standard.DeletePending || standard.NumberOfLinks == 0)
        return false;
    const std::optional<FileIdentity> open = IdentityOf(Native(handle_));
    // Only the attributes are asked for, so the log's own handle, which shares only reading,
    // does not stand in the way; a file that is being deleted cannot be opened at all.
    const HANDLE named = ::CreateFileW(path_.c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE) return false;
    const std::optional<FileIdentity> atPath = IdentityOf(named);
    ::CloseHandle(named);
    return open && atPath && *open == *atPath;
}

Appended RecordFile::AppendDurably(std::string_view bytes)
{
    if (!ok()) return Appended::Failed;
    while (!bytes.empty()) {
        // Both offsets at 0xFFFFFFFF: at the end of the file, wherever that is now.
        OVERLAPPED end{};
        end.Offset = 0xFFFFFFFF;
        end.OffsetHigh = 0xFFFFFFFF;
        DWORD written = 0;
        const DWORD size = bytes.size() > 0x10000000 ? 0x10000000 : static_cast<DWORD>(bytes.size());
        if (!::WriteFile(Native(handle_), bytes.data(), size, &written, &end) || written == 0) return Appended::Failed;
        bytes.remove_prefix(written);
    }
    return sync_(handle_) ? Appended::Synced : Appended::Unsynced;
}

}  // namespace pendrel::cli
