#pragma once
// Keeps a file holding the emulator's state (EmulatorStateJson) up to date while it lives: written at
// once on construction, then again after changes, by a thread of its own, so the report path only
// marks the state as changed. Changes are gathered: while they keep coming the file is written at most
// once per kMinWriteInterval, and the state after the last change always reaches the file, within about
// that interval. Each write goes to a temporary file beside the path and is renamed over it, so a reader
// sees the old document or the new one, never a part; the path exists from the first write on.
// The destructor stops the thread and writes whatever changed since the last write.

#include "emulator/keyboard_emulator.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace tastrel {

class EmulatorStateFile {
public:
    static constexpr std::chrono::milliseconds kMinWriteInterval{50};

    EmulatorStateFile(std::shared_ptr<KeyboardEmulator> emulator, std::string path);
    ~EmulatorStateFile();
    EmulatorStateFile(const EmulatorStateFile&) = delete;
    EmulatorStateFile& operator=(const EmulatorStateFile&) = delete;

    // Empty while the last write succeeded, otherwise what went wrong. The first write happens in the
    // constructor, so a path that cannot be written shows here at once; later writes are tried again
    // at the next change.
    std::string LastError() const;
    // True once every change made before the call is in the file (or its write failed), false when
    // `limit` passed first.
    bool WaitUntilWritten(std::chrono::milliseconds limit) const;
    // How many times the file was written, failed writes included.
    std::uint64_t WriteCount() const;

private:
    void OnStateChanged();
    void Run();
    void Write();

    const std::shared_ptr<KeyboardEmulator> emulator_;
    const std::string path_;

    mutable std::mutex mutex_;
    std::condition_variable change_or_stop_;
    mutable std::condition_variable written_;
    std::uint64_t changes_ = 0;          // changes heard of so far
    std::uint64_t taken_ = 0;            // changes the write in progress or the last one covers
    std::uint64_t written_through_ = 0;  // changes the last finished write covers
    std::uint64_t writes_ = 0;
    std::string last_error_;
    bool stopping_ = false;

    int observer_ = 0;
    std::thread thread_;
};

}  // namespace tastrel
