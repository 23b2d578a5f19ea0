/*
 * Slices a byte buffer into output reports, each a five-byte header followed by 60 payload bytes
 * (5 + 60 = 65, the output report size), and starts framed payloads with the fixed four-byte
 * marker. The caller chooses the chunk count and the length announced by the last chunk; these
 * need not match the buffer's size.
 */
#include "app/device/report_chunks.h"

#include <algorithm>

namespace tastrel {

std::vector<OutputReport> ChunkTransfer(std::uint8_t command, std::span<const std::uint8_t> buffer,
                                        int chunk_count, int last_length) {
    std::vector<OutputReport> chunks;
    chunks.reserve(chunk_count);
    for (int k = 0; k < chunk_count; ++k) {
        // For example, chunk 3 starts at offset 180, sent as 0xB4 and 0x00.
        const std::size_t offset = k * kChunkPayloadSize;
        OutputReport report{};
        report[0] = kOutputReportId;
        report[1] = command;
        report[2] = static_cast<std::uint8_t>(k + 1 == chunk_count ? last_length : kChunkPayloadSize);
        report[3] = static_cast<std::uint8_t>(offset & 0xFF);
        report[4] = static_cast<std::uint8_t>(offset >> 8);
        // Chunks that start past the buffer's end stay zero after their header, and a partial last
        // chunk copies only what remains.
        if (offset < buffer.size()) {
            const std::size_t count = std::min(kChunkPayloadSize, buffer.size() - offset);
            std::copy_n(buffer.begin() + offset, count, report.begin() + 5);
        }
        chunks.push_back(report);
    }
    return chunks;
}

FramedPayload StartFrame(std::uint8_t command) {
    FramedPayload frame{};
    std::copy(kFrameMarker.begin(), kFrameMarker.end(), frame.begin());
    frame[kFrameMarker.size()] = command;
    return frame;
}

}  // namespace tastrel
