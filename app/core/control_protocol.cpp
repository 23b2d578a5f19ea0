/*
 * Builds and reads the frames of the control connection. Frame puts any payload behind the magic,
 * the version byte and a 4-byte little-endian length. The two encoders build the request and
 * answer payloads, and the two decoders take them apart again. A receiver first passes the frame's
 * first kControlHeaderSize bytes to CheckControlHeader, then reads the returned payload_size bytes
 * and hands them to the matching decoder.
 */
#include "app/core/control_protocol.h"

namespace tastrel {
namespace {

// Writes the low 32 bits, least significant byte first; for example, 300 becomes the bytes 2C 01
// 00 00.
void AppendLength(std::string& bytes, std::size_t length) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((length >> shift) & 0xFF));
}

// Walks from byte 3 down to byte 0, so byte 0 ends up least significant: 2C 01 00 00 gives 300.
// The caller must pass at least four bytes. The cast to uint8_t keeps bytes of 0x80 and above from
// sign-extending.
std::size_t ReadLength(std::string_view bytes) {
    std::size_t length = 0;
    for (int i = 3; i >= 0; --i) length = (length << 8) | static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]);
    return length;
}

std::string Frame(std::string_view payload) {
    std::string frame(kControlMagic);
    frame.push_back(static_cast<char>(kControlVersion));
    AppendLength(frame, payload.size());
    frame.append(payload);
    return frame;
}

}  // namespace

std::string EncodeControlRequest(const std::vector<std::string>& args) {
    std::string payload;
    for (const std::string& arg : args) {
        // An argument cannot carry a NUL byte: the command line it came from could not either.
        payload.append(arg.substr(0, arg.find('\0')));
        // Every argument ends in a NUL, the last one included, which is what DecodeControlRequest
        // requires. An empty argument list gives an empty payload.
        payload.push_back('\0');
    }
    return Frame(payload);
}

std::string EncodeControlAnswer(const ControlAnswer& answer) {
    std::string payload;
    // Only the low byte of the status travels; the decoder reads it as unsigned, so -1 comes back
    // as 255.
    payload.push_back(static_cast<char>(answer.status & 0xFF));
    AppendLength(payload, answer.out.size());
    payload.append(answer.out);
    // The error text carries no length of its own: it is everything after the output text.
    payload.append(answer.err);
    return Frame(payload);
}

FrameHeaderCheck CheckControlHeader(std::string_view header, std::size_t& payload_size) {
    // The size test comes first so the indexing and substr calls below stay inside the header. A
    // header shorter than 9 bytes reports WrongMagic.
    if (header.size() < kControlHeaderSize || header.substr(0, kControlMagic.size()) != kControlMagic) {
        return FrameHeaderCheck::WrongMagic;
    }
    if (static_cast<std::uint8_t>(header[kControlMagic.size()]) != kControlVersion) return FrameHeaderCheck::WrongVersion;
    // The length occupies the four bytes after the magic and the version byte, at offsets 5 to 8.
    payload_size = ReadLength(header.substr(kControlMagic.size() + 1, 4));
    // payload_size is already written when TooLarge is returned.
    if (payload_size > kMaxControlPayload) return FrameHeaderCheck::TooLarge;
    return FrameHeaderCheck::Ok;
}

std::optional<std::vector<std::string>> DecodeControlRequest(std::string_view payload) {
    std::vector<std::string> args;
    // An empty payload yields an empty list, not nullopt; "a\0\0" yields {"a", ""}.
    while (!payload.empty()) {
        const std::size_t end = payload.find('\0');
        if (end == std::string_view::npos) return std::nullopt;
        args.emplace_back(payload.substr(0, end));
        payload.remove_prefix(end + 1);
    }
    return args;
}

std::optional<ControlAnswer> DecodeControlAnswer(std::string_view payload) {
    if (payload.size() < 5) return std::nullopt;
    const std::size_t out_size = ReadLength(payload.substr(1, 4));
    // The earlier check guarantees at least 5 bytes, so payload.size() - 5 cannot wrap around.
    if (out_size > payload.size() - 5) return std::nullopt;
    ControlAnswer answer;
    answer.status = static_cast<std::uint8_t>(payload[0]);
    answer.out = std::string(payload.substr(5, out_size));
    answer.err = std::string(payload.substr(5 + out_size));
    return answer;
}

}  // namespace tastrel
