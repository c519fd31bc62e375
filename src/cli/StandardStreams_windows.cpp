#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <iostream>
#include <string>

#include "cli/StandardStreams.h"

namespace pendrel::cli {
namespace {

// The bytes at the end of `text` that begin a UTF-8 sequence whose rest has not come yet.
std::size_t IncompleteTail(const std::string& text)
{
    const std::size_t size = text.size();
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(text[size - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

// Writes UTF-8 to a console as UTF-16 through WriteConsoleW. Written bytes wait in the buffer
// until the stream is flushed (every output operation, as the stream is unit-buffered); a UTF-8
// sequence cut at a flush waits for its rest, so no character is shown as two broken ones.
class WideConsoleBuffer final : public std::streambuf {
public:
    explicit WideConsoleBuffer(HANDLE console) : console_(console) {}
    ~WideConsoleBuffer() override
    {
        WriteOut(pending_.size());  // a sequence never completed shows as U+FFFD
    }

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof())) pending_.push_back(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        pending_.append(text, static_cast<std::size_t>(count));
        return count;
    }
    int sync() override { return WriteOut(pending_.size() - IncompleteTail(pending_)) ? 0 : -1; }

private:
    bool WriteOut(std::size_t bytes)
    {
        if (bytes == 0) return true;
        const int length = static_cast<int>(bytes);
        std::wstring wide(static_cast<std::size_t>(::MultiByteToWideChar(CP_UTF8, 0, pending_.data(), length, nullptr, 0)), L'\0');
        ::MultiByteToWideChar(CP_UTF8, 0, pending_.data(), length, wide.data(), static_cast<int>(wide.size()));
        pending_.erase(0, bytes);
        // In pieces, as older consoles refuse one call of some ten thousand characters; and the
        // console may take fewer characters than it is given.
        constexpr std::size_t kPiece = 8192;
        for (std::size_t done = 0; done < wide.size();) {
            std::size_t piece = std::min(kPiece, wide.size() - done);
            if (piece < wide.size() - done && IS_HIGH_SURROGATE(wide[done + piece - 1])) --piece;  // keep a pair whole
            DWORD written = 0;
            if (!::WriteConsoleW(console_, wide.data() + done, static_cast<DWORD>(piece), &written, nullptr) || written == 0) return false;
            done += written;
        }
        return true;
    }

    HANDLE console_;
    std::string pending_;
};

}  // namespace

StandardStream::StandardStream(Which which) : stream_(which == Which::Output ? &std::cout : &std::cerr)
{
    const HANDLE handle = ::GetStdHandle(which == Which::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    // Only a console answers GetConsoleMode; a file, a pipe or NUL gets the UTF-8 bytes.
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !::GetConsoleMode(handle, &mode)) return;
    console_ = std::make_unique<WideConsoleBuffer>(handle);
    own_ = std::make_unique<std::ostream>(console_.get());
    *own_ << std::unitbuf;  // output and error interleave on the console as they were written
    stream_ = own_.get();
}

StandardStream::~StandardStream()
{
    if (own_) own_->flush();
}

}  // namespace pendrel::cli
