#pragma once
// The live lighting's colours travel from the worker to the keyboard view as values. The worker's stream
// step writes a frame here and publishes it; the UI thread is asked once to take the newest frame and
// hands it to the page that shows it. No thread but the UI thread ever holds a control, so a page may drop
// or rebuild its view while the stream runs.

#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "app/lighting/live_key_view.h"

namespace tastrel {

struct LiveKeyColour {
    int key_code = 0;
    quorvi::ColorRef colour;

    bool operator==(const LiveKeyColour&) const = default;
};
using LiveColourFrame = std::vector<LiveKeyColour>;

class LiveColourRelay final : public LiveKeyView {
public:
    // `ask_ui` asks the UI thread to call Take; it is not called again until Take ran.
    explicit LiveColourRelay(std::function<void()> ask_ui) : ask_ui_(std::move(ask_ui)) {}

    // The worker's side: one frame's colours, then Repaint publishes them (a frame not yet taken is replaced).
    void SetKeyColor(int key_code, quorvi::ColorRef colour) override;
    void Repaint() override;

    // The UI thread's side: the newest published frame, if one came since the last call.
    std::optional<LiveColourFrame> Take();

private:
    std::function<void()> ask_ui_;
    LiveColourFrame building_;  // worker only
    std::mutex mutex_;
    std::optional<LiveColourFrame> ready_;
    bool asked_ = false;
};

}  // namespace tastrel
