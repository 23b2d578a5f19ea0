#pragma once
// The two process-wide values every part of the program reads: the device name (the product's name
// from config.xml, which names the lock, the window, the settings and the data folder) and the
// current language id (which selects the language file). Both are set during start-up; the
// language id changes later when the user picks another language or resets the program.

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

namespace tastrel {

inline constexpr std::string_view kDefaultDeviceName = "Tastrel";

class ProcessState {
public:
    static ProcessState& Instance();

    std::string DeviceName() const;
    void SetDeviceName(std::string_view name);

    int LanguageId() const { return language_id_.load(std::memory_order_relaxed); }
    void SetLanguageId(int id) { language_id_.store(id, std::memory_order_relaxed); }

private:
    mutable std::mutex mutex_;
    std::string device_name_{kDefaultDeviceName};
    std::atomic<int> language_id_{0};
};

}  // namespace tastrel
