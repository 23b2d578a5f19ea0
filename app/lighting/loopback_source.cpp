/*
 * Derives a capture format's byte sizes from its sample type, rate and channels. For example,
 * float stereo at 48000 Hz gives 8-byte frames and 384000 bytes per second.
 */
#include "app/lighting/loopback_source.h"

namespace tastrel {

CaptureFormat MakeCaptureFormat(SampleType type, int sample_rate, int channels) {
    CaptureFormat format;
    format.type = type;
    format.sample_rate = sample_rate;
    format.channels = channels;
    format.bits_per_sample = type == SampleType::Float32 ? 32 : 16;
    format.block_size = channels * format.bits_per_sample / 8;
    format.bytes_per_second = format.block_size * sample_rate;
    return format;
}

}  // namespace tastrel
