#pragma once
// Standard output and error for the program's UTF-8 text. A Windows console is handed the text as
// UTF-16, which it shows rightly whatever its code page (German umlauts included); redirected
// into a file or a pipe, and on POSIX, the UTF-8 bytes go out as they are.

#include <memory>
#include <ostream>
#include <streambuf>

namespace pendrel::cli {

class StandardStream {
public:
    enum class Which { Output, Error };
    explicit StandardStream(Which which);
    ~StandardStream();
    StandardStream(const StandardStream&) = delete;
    StandardStream& operator=(const StandardStream&) = delete;

    [[nodiscard]] std::ostream& Stream() { return *stream_; }

private:
    std::unique_ptr<std::streambuf> console_;  // only while the stream is a Windows console
    std::unique_ptr<std::ostream> own_;
    std::ostream* stream_;
};

}  // namespace pendrel::cli
