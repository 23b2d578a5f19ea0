#pragma once
// Helpers shared by the report builders: cutting a transfer into 60-byte output-report chunks, and
// starting a framed payload.

#include "app/device/report_types.h"

#include <span>
#include <vector>

namespace tastrel {

inline constexpr std::size_t kChunkPayloadSize = 60;

// Chunk k: [0][command][length][offset lo][offset hi][60 bytes of buffer from 60·k], offset 60·k; the
// length byte says 60 except on the last chunk, which says `last_length`. Bytes past the buffer's end
// are zero.
std::vector<OutputReport> ChunkTransfer(std::uint8_t command, std::span<const std::uint8_t> buffer,
                                        int chunk_count, int last_length);

// [BB AA 99 88][command] followed by zeros.
FramedPayload StartFrame(std::uint8_t command);

}  // namespace tastrel
