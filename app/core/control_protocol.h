#pragma once
// The control requests that tastrelctl sends to the running program over the single-instance socket, and
// the program's answers. One request per connection. Every message is a frame:
//
//   "TCTL"  version (1 byte)  payload length (4 bytes, little-endian)  payload
//
// A request's payload is the command's arguments, each ending in a NUL byte ("mode\0set\0wave\0"). An
// answer's payload is the exit status (1 byte), the length of the standard output text (4 bytes,
// little-endian), that text, and the standard error text as the rest. Frames are bounded in size: a
// peer cannot make the program hold more than kMaxControlPayload bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tastrel {

inline constexpr std::string_view kControlMagic = "TCTL";
inline constexpr std::uint8_t kControlVersion = 1;
inline constexpr std::size_t kControlHeaderSize = 9;
inline constexpr std::size_t kMaxControlPayload = 256 * 1024;

// Exit statuses of tastrelctl, also carried in answers.
inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNoKeyboard = 3;

struct ControlAnswer {
    int status = kExitOk;
    std::string out;
    std::string err;

    bool operator==(const ControlAnswer&) const = default;
};

// Whole frames, header included.
std::string EncodeControlRequest(const std::vector<std::string>& args);
std::string EncodeControlAnswer(const ControlAnswer& answer);

enum class FrameHeaderCheck { Ok, WrongMagic, WrongVersion, TooLarge };
// Checks a frame's first kControlHeaderSize bytes; on Ok, `payload_size` is the length that follows.
FrameHeaderCheck CheckControlHeader(std::string_view header, std::size_t& payload_size);

// Payload decoders; none for a payload that is not well formed (an argument without its ending NUL, an
// answer shorter than its lengths say). Texts are passed on as they are.
std::optional<std::vector<std::string>> DecodeControlRequest(std::string_view payload);
std::optional<ControlAnswer> DecodeControlAnswer(std::string_view payload);

}  // namespace tastrel
