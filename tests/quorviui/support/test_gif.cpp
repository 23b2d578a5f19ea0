/*
 * Builds a looping GIF89a byte stream in memory, with one solid frame per colour, and writes it to
 * a file. Frame f fills every pixel with palette index f, so colours serves both as the palette
 * and as the frame list.
 */
#include "tests/quorviui/support/test_gif.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace quorvi::testing {

// The image data is written as literal codes with a clear code before each run, so no LZW
// dictionary is needed.
std::vector<unsigned char> MakeGif(int w, int h, const std::vector<Argb>& colours) {
    std::vector<unsigned char> out = {'G', 'I', 'F', '8', '9', 'a'};
    auto put16 = [&](int v) { out.push_back(std::uint8_t(v)); out.push_back(std::uint8_t(v >> 8)); };
    put16(w);
    put16(h);
    out.push_back(0xF7);  // global colour table of 256 entries
    out.push_back(0);
    out.push_back(0);
    for (int i = 0; i < 256; ++i) {
        // Palette entries past the given colours are padded with opaque black; only R, G and B are
        // written, so alpha is dropped.
        const Argb c = i < int(colours.size()) ? colours[std::size_t(i)] : Argb(0xFF000000);
        out.push_back(c.R());
        out.push_back(c.G());
        out.push_back(c.B());
    }
    const unsigned char loop[] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
    out.insert(out.end(), std::begin(loop), std::end(loop));
    for (std::size_t f = 0; f < colours.size(); ++f) {
        const unsigned char control[] = {0x21, 0xF9, 4, 0x04, 10, 0, 0, 0};  // 100 ms, keep the frame
        out.insert(out.end(), std::begin(control), std::end(control));
        out.push_back(0x2C);
        put16(0);
        put16(0);
        put16(w);
        put16(h);
        out.push_back(0);
        out.push_back(8);  // LZW minimum code size
        // 9-bit codes: clear (256), then the pixels, a clear after every 254 pixels, then end (257).
        std::vector<int> codes = {256};
        for (int i = 0; i < w * h; ++i) {
            // Each clear resets the decoder's table before it grows large enough to need 10-bit
            // codes, so every code stays 9 bits wide.
            if (i > 0 && i % 254 == 0) codes.push_back(256);
            codes.push_back(int(f));
        }
        codes.push_back(257);
        std::vector<unsigned char> data;
        std::uint32_t bits = 0;
        int count = 0;
        for (int code : codes) {
            // Codes are packed least significant bit first: the first clear code 256 makes the
            // first byte 0x00 and leaves one bit over, so with f = 0 the second byte is 0x01.
            bits |= std::uint32_t(code) << count;
            count += 9;
            while (count >= 8) {
                data.push_back(std::uint8_t(bits & 0xFF));
                bits >>= 8;
                count -= 8;
            }
        }
        if (count > 0) data.push_back(std::uint8_t(bits & 0xFF));
        // Image data goes out in sub-blocks of at most 255 bytes, each led by its length; the zero
        // byte after the loop ends the frame.
        for (std::size_t pos = 0; pos < data.size(); pos += 255) {
            const std::size_t n = std::min<std::size_t>(255, data.size() - pos);
            out.push_back(std::uint8_t(n));
            out.insert(out.end(), data.begin() + long(pos), data.begin() + long(pos + n));
        }
        out.push_back(0);
    }
    out.push_back(0x3B);
    return out;
}

bool WriteGif(const std::string& path, int w, int h, const std::vector<Argb>& colours) {
    const auto bytes = MakeGif(w, h, colours);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // True only if the file opened and every byte was written.
    return bool(file);
}

}  // namespace quorvi::testing
