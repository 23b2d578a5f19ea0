#pragma once
// The 512-point discrete Fourier transform of real samples that the frequency analysis runs every frame.
// Tables are built once; a transform allocates nothing.

#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tastrel {

inline constexpr std::size_t kTransformSize = 512;

class RealFft {
public:
    RealFft();

    // Writes the transform of `input`, divided by 512, as 256 (real, imaginary) pairs: bins 0..255, except
    // that bin 0 holds the DC term as its real part and the Nyquist term (bin 256) as its imaginary part.
    // Both are real for real input, so nothing is lost by packing them together.
    void Transform(std::span<const float, kTransformSize> input, std::span<float, kTransformSize> packed);

private:
    std::array<std::complex<float>, kTransformSize / 2> twiddles_;
    std::array<std::uint16_t, kTransformSize> bit_reversed_;
    std::array<std::complex<float>, kTransformSize> work_;
};

}  // namespace tastrel
