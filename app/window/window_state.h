#pragma once
// The state the main window shares with its worker and capture threads: the model in use and its
// layout, the profile and light mode the pages show, and what the window currently displays. Plain
// values are atomics; the layout is replaced whole and read as an immutable snapshot.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "app/core/keyboard_layout.h"
#include "app/store/store_records.h"

namespace tastrel {

// Navigation items of the main window, by index.
inline constexpr int kNavHome = 0;
inline constexpr int kNavKeyAssignment = 1;
inline constexpr int kNavMacros = 2;
inline constexpr int kNavLighting = 3;
inline constexpr int kNavSettings = 4;

class WindowState {
public:
    // The model in use (set by each layout load) and its database name.
    std::atomic<int> device_type{0};
    std::atomic<int> active_profile{1};
    std::atomic<int> key_layer{0};
    // Lighting rows are kept under the shared lighting profile; the lighting page names the mode.
    std::atomic<int> current_light_mode{0};
    // The config function bits of the current light mode.
    std::atomic<int> current_light_config{0};
    // Output family: the mode was selected on the keyboard, so the next update sends its parameters.
    std::atomic<bool> light_mode_sent{false};
    // The user light slot chosen on the lighting page (0..2).
    std::atomic<int> user_light_slot{0};
    // Feature family: the one key whose assignment changed, for the next key sync (0: the whole layer).
    std::atomic<int> single_key_code{0};
    std::atomic<int> current_page{kNavHome};
    std::atomic<bool> window_visible{false};

    // The lighting page chose a mode: the keyboard has yet to select it. Mode, config and the mode-sent
    // flag change together, so a light update running meanwhile cannot mark the new mode as selected.
    void ChooseLightMode(int mode, int config) {
        std::lock_guard lock(light_mutex_);
        current_light_mode = mode;
        current_light_config = config;
        light_mode_sent = false;
    }
    // A light update selected `mode` on the keyboard; ignored when another mode was chosen meanwhile.
    void NoteLightModeSelected(int mode) {
        std::lock_guard lock(light_mutex_);
        if (current_light_mode == mode) light_mode_sent = true;
    }

    std::shared_ptr<const LayoutState> Layout() const {
        std::lock_guard lock(mutex_);
        return layout_;
    }
    void SetLayout(std::shared_ptr<const LayoutState> layout) {
        std::lock_guard lock(mutex_);
        layout_ = std::move(layout);
    }
    std::string KeyboardName() const {
        std::lock_guard lock(mutex_);
        return keyboard_name_;
    }
    void SetKeyboardName(std::string name) {
        std::lock_guard lock(mutex_);
        keyboard_name_ = std::move(name);
    }

private:
    std::mutex light_mutex_;
    mutable std::mutex mutex_;
    std::shared_ptr<const LayoutState> layout_ = std::make_shared<LayoutState>();
    std::string keyboard_name_;
};

}  // namespace tastrel
