#include "tools/skingen/ico_writer.h"

namespace tastrel::skingen {
namespace {

void PutWord(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(std::uint8_t(value & 0xFF));
    out.push_back(std::uint8_t((value >> 8) & 0xFF));
}

void PutLong(std::vector<std::uint8_t>& out, std::uint32_t value) {
    PutWord(out, value & 0xFFFF);
    PutWord(out, value >> 16);
}

std::uint32_t MaskRowBytes(int size) { return std::uint32_t((size + 31) / 32) * 4; }

std::uint32_t EntryBytes(int size) {
    return 40 + std::uint32_t(size) * size * 4 + MaskRowBytes(size) * std::uint32_t(size);
}

// BITMAPINFOHEADER, colour rows bottom-up as B, G, R, A, then the 1-bit AND mask (set where the
// pixel is fully transparent) for readers that ignore alpha.
void PutBitmap(std::vector<std::uint8_t>& out, const IcoEntry& e) {
    const int n = e.size;
    PutLong(out, 40);
    PutLong(out, std::uint32_t(n));
    PutLong(out, std::uint32_t(n) * 2);  // colour rows and mask rows together
    PutWord(out, 1);
    PutWord(out, 32);
    PutLong(out, 0);  // uncompressed
    PutLong(out, EntryBytes(n) - 40);
    for (int i = 0; i < 4; ++i) PutLong(out, 0);  // resolution and palette fields
    for (int y = n - 1; y >= 0; --y) {
        for (int x = 0; x < n; ++x) {
            const std::uint32_t p = e.argb[std::size_t(y) * n + x];
            out.push_back(std::uint8_t(p));
            out.push_back(std::uint8_t(p >> 8));
            out.push_back(std::uint8_t(p >> 16));
            out.push_back(std::uint8_t(p >> 24));
        }
    }
    for (int y = n - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(MaskRowBytes(n), 0);
        for (int x = 0; x < n; ++x) {
            if ((e.argb[std::size_t(y) * n + x] >> 24) == 0) row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeIco(const std::vector<IcoEntry>& entries) {
    std::vector<std::uint8_t> out;
    if (entries.empty() || entries.size() > 0xFFFF) return out;
    for (const IcoEntry& e : entries) {
        if (e.size < 1 || e.size > 256 || e.argb.size() != std::size_t(e.size) * e.size) return out;
    }
    PutWord(out, 0);  // reserved
    PutWord(out, 1);  // icon, not cursor
    PutWord(out, std::uint32_t(entries.size()));
    std::uint32_t offset = 6 + 16 * std::uint32_t(entries.size());
    for (const IcoEntry& e : entries) {
        // A width or height of 256 is written as 0: the field is one byte.
        out.push_back(std::uint8_t(e.size == 256 ? 0 : e.size));
        out.push_back(std::uint8_t(e.size == 256 ? 0 : e.size));
        out.push_back(0);  // no palette
        out.push_back(0);  // reserved
        PutWord(out, 1);   // colour planes
        PutWord(out, 32);  // bits per pixel
        PutLong(out, EntryBytes(e.size));
        PutLong(out, offset);
        offset += EntryBytes(e.size);
    }
    for (const IcoEntry& e : entries) PutBitmap(out, e);
    return out;
}

}  // namespace tastrel::skingen
