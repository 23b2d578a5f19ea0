#pragma once
// Plays a sine into a sink of the test environment's sound server until destroyed, and drives the server
// the way a user would with pactl.

#include <pulse/simple.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace tastrel::testing {

class TonePlayer {
public:
    TonePlayer(const std::string& sink, double frequency, double amplitude) {
        pa_sample_spec sample_format{};
        sample_format.format = PA_SAMPLE_FLOAT32NE;
        sample_format.rate = kRate;
        sample_format.channels = 2;
        int error = 0;
        stream_ = pa_simple_new(nullptr, "tastrel-test", PA_STREAM_PLAYBACK, sink.c_str(), "tone", &sample_format, nullptr,
                                nullptr, &error);
        if (!stream_) return;
        thread_ = std::thread([this, frequency, amplitude] {
            std::vector<float> chunk(2 * kChunkFrames);
            std::size_t frame = 0;
            while (!stop_) {
                for (std::size_t i = 0; i < kChunkFrames; ++i, ++frame) {
                    const double t = static_cast<double>(frame) / kRate;
                    chunk[2 * i] = chunk[2 * i + 1] = static_cast<float>(amplitude * std::sin(2 * M_PI * frequency * t));
                }
                int write_error = 0;
                // Blocks while the server's buffer is full, which paces the tone in real time.
                if (pa_simple_write(stream_, chunk.data(), chunk.size() * sizeof(float), &write_error) < 0) break;
            }
        });
    }
    ~TonePlayer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (stream_) pa_simple_free(stream_);
    }
    TonePlayer(const TonePlayer&) = delete;
    TonePlayer& operator=(const TonePlayer&) = delete;

    bool Playing() const { return stream_ != nullptr; }

private:
    static constexpr std::uint32_t kRate = 48000;
    static constexpr std::size_t kChunkFrames = 480;

    pa_simple* stream_ = nullptr;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Runs pactl with fixed arguments and returns its first line of output.
inline std::string Pactl(const std::string& arguments) {
    std::string line;
    if (FILE* pipe = popen(("pactl " + arguments + " 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        if (std::fgets(buffer, sizeof buffer, pipe)) line = buffer;
        pclose(pipe);
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

// Whether the server holds a record stream named `stream_name`, as pactl lists them.
inline bool RecordStreamListed(const std::string& stream_name) {
    std::string output;
    if (FILE* pipe = popen("LC_ALL=C pactl list source-outputs 2>/dev/null", "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        pclose(pipe);
    }
    return output.find("media.name = \"" + stream_name + "\"") != std::string::npos;
}

}  // namespace tastrel::testing
