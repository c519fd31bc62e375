/*
 * Turns a window's current pixels into an uncompressed PNG file without an image library. The
 * window is first made to repaint, then its pixels are copied into a bitmap, read back as 32-bit
 * rows and repacked as RGB scanlines. Those go through a zlib wrapper that only stores, and each
 * piece is framed as a PNG chunk with its length and checksum. The helpers append to byte vectors
 * and share no changing state, so the file's layout follows from the order of the calls.
 */
#include "PngFile.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace pendrel::guitest {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Passing an earlier result as `crc` continues that checksum: the inversion on entry undoes the
// one on return.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Most significant byte first, as PNG fields and the zlib checksum need: 0x01020304 is appended as
// 01 02 03 04.
void Big32(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// `type` must have at least four characters. The length counts `data` alone, while the checksum
// covers type and data.
void Chunk(Bytes& out, const char* type, const Bytes& data)
{
    Big32(out, static_cast<std::uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Big32(out, Crc32(body.data(), body.size()));
}

// zlib data in stored (uncompressed) blocks: larger than need be, and simple.
Bytes Stored(const Bytes& raw)
{
    Bytes out{0x78, 0x01};
    std::size_t at = 0;
    // A block's length has 16 bits, so 70000 bytes become blocks of 65535 and 4465, the last
    // flagged 1. Running the body once first gives empty input its final block too.
    do {
        const std::size_t size = std::min<std::size_t>(65535, raw.size() - at);
        out.push_back(at + size == raw.size() ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(size));
        out.push_back(static_cast<std::uint8_t>(size >> 8));
        out.push_back(static_cast<std::uint8_t>(~size));
        out.push_back(static_cast<std::uint8_t>(~size >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes; both sums stay below 65521, so each fits its half of the
    // word.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Big32(out, (b << 16) | a);
    return out;
}

}  // namespace

bool SaveWindowPng(HWND window, const std::filesystem::path& file)
{
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT r{};
    ::GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0) return false;
    // From the window's own pixels, frame and children included: the screen itself may lag behind
    // what the window has drawn.
    ::GdiFlush();
    const HDC screen = ::GetWindowDC(window);
    const HDC memory = ::CreateCompatibleDC(screen);
    // Made from the window's DC: a fresh memory DC holds a monochrome bitmap, and one compatible
    // with it would lose the colours.
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    // The old bitmap goes back before GetDIBits, which needs `bitmap` selected into no DC.
    const HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Four bytes a pixel keep rows aligned without padding, so pixel (x, y) starts at (y * width +
    // x) * 4.
    std::vector<std::uint8_t> bgra(static_cast<std::size_t>(width) * height * 4);
    const int rows = ::GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), bgra.data(), &info, DIB_RGB_COLORS);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(window, screen);
    // Tested only after the GDI objects are released, so this failure leaks none.
    if (rows != height) return false;

    Bytes raw;
    raw.reserve(static_cast<std::size_t>(height) * (width * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = &bgra[(static_cast<std::size_t>(y) * width + x) * 4];
            // GDI stores blue first; PNG wants red first, and the fourth byte is dropped.
            raw.insert(raw.end(), {p[2], p[1], p[0]});
        }
    }
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    Big32(header, static_cast<std::uint32_t>(width));
    Big32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", Stored(raw));
    Chunk(png, "IEND", {});
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

}  // namespace pendrel::guitest
