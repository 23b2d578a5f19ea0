/*
 * Computes the 512-point Fourier transform of real samples as a complex one with zero imaginary
 * parts. The constructor fills a table of 256 twiddle factors and a table of 9-bit reversed
 * indices. Transform uses them to scatter the input into reversed order, run in-place radix-2
 * butterflies, then scale and pack the lower half of the spectrum.
 */
#include "app/lighting/real_fft.h"

#include <cmath>
#include <numbers>

namespace tastrel {
namespace {

constexpr int kLog2Size = 9;
static_assert(std::size_t{1} << kLog2Size == kTransformSize);

}  // namespace

RealFft::RealFft() {
    for (std::size_t k = 0; k < twiddles_.size(); ++k) {
        const double angle = -2.0 * std::numbers::pi * static_cast<double>(k) / kTransformSize;
        twiddles_[k] = {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
    }
    for (std::size_t i = 0; i < kTransformSize; ++i) {
        std::size_t reversed = 0;
        // Mirrors the 9 low bits of i; for example 1 becomes 256 and 3 becomes 384.
        for (int bit = 0; bit < kLog2Size; ++bit) reversed |= ((i >> bit) & 1u) << (kLog2Size - 1 - bit);
        bit_reversed_[i] = static_cast<std::uint16_t>(reversed);
    }
}

void RealFft::Transform(std::span<const float, kTransformSize> input, std::span<float, kTransformSize> packed) {
    for (std::size_t i = 0; i < kTransformSize; ++i) work_[bit_reversed_[i]] = {input[i], 0.0f};

    // Iterative radix-2 butterflies; the twiddle for a span of `length` steps through the table.
    for (std::size_t length = 2; length <= kTransformSize; length <<= 1) {
        const std::size_t half = length / 2;
        // Spans of 2 use only twiddle 0 (stride 256), while the final 512 span uses all 256
        // twiddles (stride 1).
        const std::size_t stride = kTransformSize / length;
        for (std::size_t start = 0; start < kTransformSize; start += length) {
            for (std::size_t k = 0; k < half; ++k) {
                const std::complex<float> odd = work_[start + k + half] * twiddles_[k * stride];
                const std::complex<float> even = work_[start + k];
                work_[start + k] = even + odd;
                work_[start + k + half] = even - odd;
            }
        }
    }

    constexpr float kScale = 1.0f / kTransformSize;
    packed[0] = work_[0].real() * kScale;
    // The Nyquist term's real part goes in slot 1, where bin 0's always-zero imaginary part would
    // be.
    packed[1] = work_[kTransformSize / 2].real() * kScale;
    for (std::size_t bin = 1; bin < kTransformSize / 2; ++bin) {
        packed[2 * bin] = work_[bin].real() * kScale;
        packed[2 * bin + 1] = work_[bin].imag() * kScale;
    }
}

}  // namespace tastrel
