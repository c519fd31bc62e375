#include "cli/RecordFile.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>

namespace pendrel::cli {
namespace {

HANDLE Native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

RecordFile::RecordFile(const std::filesystem::path& path)
{
    // Others may read the log while the line runs; nobody else may write to it.
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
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

std::optional<std::string> RecordFile::Tail(std::size_t most) const
{
    LARGE_INTEGER size{};
    if (!ok() || !::GetFileSizeEx(Native(handle_), &size)) return std::nullopt;
    const auto total = static_cast<std::uint64_t>(size.QuadPart);
    std::string tail(static_cast<std::size_t>(std::min<std::uint64_t>(most, total)), '\0');
    if (tail.empty()) return tail;
    const std::uint64_t at = total - tail.size();
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD read = 0;
    if (!::ReadFile(Native(handle_), tail.data(), static_cast<DWORD>(tail.size()), &read, &where) ||
        read != tail.size())
        return std::nullopt;
    return tail;
}

bool RecordFile::AppendDurably(std::string_view bytes)
{
    if (!ok()) return false;
    while (!bytes.empty()) {
        // Both offsets at 0xFFFFFFFF: at the end of the file, wherever that is now.
        OVERLAPPED end{};
        end.Offset = 0xFFFFFFFF;
        end.OffsetHigh = 0xFFFFFFFF;
        DWORD written = 0;
        const DWORD size = bytes.size() > 0x10000000 ? 0x10000000 : static_cast<DWORD>(bytes.size());
        if (!::WriteFile(Native(handle_), bytes.data(), size, &written, &end) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return ::FlushFileBuffers(Native(handle_)) != 0;
}

}  // namespace pendrel::cli
