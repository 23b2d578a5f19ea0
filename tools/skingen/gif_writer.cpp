#include "tools/skingen/gif_writer.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <unordered_map>

namespace tastrel::skingen {
namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kMaxCodes = 1 << kMaxCodeBits;

class BitWriter {
public:
    void Write(int code, int bits) {
        buffer_ |= std::uint32_t(code) << count_;
        count_ += bits;
        while (count_ >= 8) {
            bytes_.push_back(std::uint8_t(buffer_ & 0xFF));
            buffer_ >>= 8;
            count_ -= 8;
        }
    }
    std::vector<std::uint8_t> Finish() {
        if (count_ > 0) bytes_.push_back(std::uint8_t(buffer_ & 0xFF));
        buffer_ = 0;
        count_ = 0;
        return std::move(bytes_);
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::uint32_t buffer_ = 0;
    int count_ = 0;
};

void PutWord(std::vector<std::uint8_t>& out, int value) {
    out.push_back(std::uint8_t(value & 0xFF));
    out.push_back(std::uint8_t((value >> 8) & 0xFF));
}

void PutBytes(std::vector<std::uint8_t>& out, std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) out.push_back(b);
}

void PutText(std::vector<std::uint8_t>& out, std::string_view text) {
    for (char c : text) out.push_back(std::uint8_t(c));
}

// Bits per palette entry index: the palette is padded to 2^bits entries, at least 2.
int PaletteBits(std::size_t entries) {
    int bits = 1;
    while ((std::size_t(1) << bits) < entries) ++bits;
    return bits;
}

bool IsValid(const GifAnimation& a) {
    if (a.frames.empty() || a.width < 1 || a.height < 1 || a.width > 0xFFFF || a.height > 0xFFFF) return false;
    if (a.palette.empty() || a.palette.size() > 256) return false;
    if (a.transparent_index >= int(a.palette.size()) || a.loop_count < 0 || a.loop_count > 0xFFFF) return false;
    const std::size_t area = std::size_t(a.width) * std::size_t(a.height);
    for (const GifFrame& frame : a.frames) {
        if (frame.pixels.size() != area || frame.delay_centiseconds < 0 || frame.delay_centiseconds > 0xFFFF) {
            return false;
        }
        const std::uint8_t highest = *std::max_element(frame.pixels.begin(), frame.pixels.end());
        if (highest >= a.palette.size()) return false;
    }
    return true;
}

}  // namespace

std::vector<std::uint8_t> LzwCompress(const std::vector<std::uint8_t>& indices, int min_code_size) {
    const int clear = 1 << min_code_size;
    const int end_of_information = clear + 1;
    BitWriter out;
    int code_bits = min_code_size + 1;
    int next_code = end_of_information + 1;
    // Strings are (prefix code, next index) pairs; the key packs both into one integer.
    std::unordered_map<std::uint32_t, int> table;
    table.reserve(kMaxCodes);
    out.Write(clear, code_bits);
    if (indices.empty()) {
        out.Write(end_of_information, code_bits);
        return out.Finish();
    }
    int current = indices[0];
    for (std::size_t i = 1; i < indices.size(); ++i) {
        const std::uint8_t index = indices[i];
        const std::uint32_t key = (std::uint32_t(current) << 8) | index;
        if (auto found = table.find(key); found != table.end()) {
            current = found->second;
            continue;
        }
        out.Write(current, code_bits);
        const int added = next_code++;
        table.emplace(key, added);
        // The decoder adds each string one code later than we do, so it widens its codes exactly
        // when our newest code no longer fits in the current width.
        if (added >= (1 << code_bits) && code_bits < kMaxCodeBits) ++code_bits;
        if (added == kMaxCodes - 1) {
            // Table full: start afresh rather than keep coding with a frozen table.
            out.Write(clear, code_bits);
            table.clear();
            code_bits = min_code_size + 1;
            next_code = end_of_information + 1;
        }
        current = index;
    }
    out.Write(current, code_bits);
    // Adding the last string may have widened the code without a code written at the new width;
    // the decoder widens at the same moment because it adds that string when reading `current`.
    if (next_code >= (1 << code_bits) && code_bits < kMaxCodeBits) ++code_bits;
    out.Write(end_of_information, code_bits);
    return out.Finish();
}

std::vector<std::uint8_t> EncodeGif(const GifAnimation& a) {
    std::vector<std::uint8_t> out;
    if (!IsValid(a)) return out;
    const int bits = PaletteBits(a.palette.size());
    const int min_code_size = std::max(2, bits);

    PutText(out, "GIF89a");
    PutWord(out, a.width);
    PutWord(out, a.height);
    out.push_back(std::uint8_t(0x80 | ((bits - 1) << 4) | (bits - 1)));  // global table, its size
    out.push_back(0);                                                     // background index
    out.push_back(0);                                                     // square pixels
    for (int i = 0; i < (1 << bits); ++i) {
        const std::uint32_t rgb = i < int(a.palette.size()) ? a.palette[i] : 0;
        out.push_back(std::uint8_t(rgb >> 16));
        out.push_back(std::uint8_t(rgb >> 8));
        out.push_back(std::uint8_t(rgb));
    }

    // Application extension that makes viewers loop the animation.
    PutBytes(out, {0x21, 0xFF, 0x0B});
    PutText(out, "NETSCAPE2.0");
    PutBytes(out, {0x03, 0x01});
    PutWord(out, a.loop_count);
    out.push_back(0);

    for (const GifFrame& frame : a.frames) {
        // Graphic control: each frame replaces the whole canvas, so a transparent pixel must show
        // the background rather than the previous frame (disposal 2).
        const bool transparent = a.transparent_index >= 0;
        PutBytes(out, {0x21, 0xF9, 0x04});
        out.push_back(std::uint8_t((2 << 2) | (transparent ? 1 : 0)));
        PutWord(out, frame.delay_centiseconds);
        out.push_back(std::uint8_t(transparent ? a.transparent_index : 0));
        out.push_back(0);

        out.push_back(0x2C);
        PutWord(out, 0);
        PutWord(out, 0);
        PutWord(out, a.width);
        PutWord(out, a.height);
        out.push_back(0);  // no local table, not interlaced

        out.push_back(std::uint8_t(min_code_size));
        const std::vector<std::uint8_t> data = LzwCompress(frame.pixels, min_code_size);
        for (std::size_t at = 0; at < data.size(); at += 255) {
            const std::size_t n = std::min<std::size_t>(255, data.size() - at);
            out.push_back(std::uint8_t(n));
            out.insert(out.end(), data.begin() + at, data.begin() + at + n);
        }
        out.push_back(0);
    }
    out.push_back(0x3B);
    return out;
}

}  // namespace tastrel::skingen
