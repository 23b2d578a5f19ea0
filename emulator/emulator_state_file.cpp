#include "emulator/emulator_state_file.h"

#include "app/xml/file_io.h"
#include "emulator/emulator_state_json.h"

#include <pthread.h>

#include <cerrno>
#include <system_error>

namespace tastrel {

EmulatorStateFile::EmulatorStateFile(std::shared_ptr<KeyboardEmulator> emulator, std::string path)
    : emulator_(std::move(emulator)), path_(std::move(path)) {
    // Observed before the first write, so a change made meanwhile on another thread is written again.
    observer_ = emulator_->AddStateObserver([this](int) { OnStateChanged(); });
    Write();
    thread_ = std::thread([this] { Run(); });
}

EmulatorStateFile::~EmulatorStateFile() {
    emulator_->RemoveStateObserver(observer_);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    change_or_stop_.notify_one();
    thread_.join();
}

std::string EmulatorStateFile::LastError() const {
    std::lock_guard lock(mutex_);
    return last_error_;
}

bool EmulatorStateFile::WaitUntilWritten(std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = changes_;
    return written_.wait_for(lock, limit, [&] { return written_through_ >= target; });
}

std::uint64_t EmulatorStateFile::WriteCount() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

void EmulatorStateFile::OnStateChanged() {
    std::lock_guard lock(mutex_);
    ++changes_;
    // Only the first change after a write wakes the thread; the others of a burst cost the lock alone.
    if (changes_ == taken_ + 1) change_or_stop_.notify_one();
}

void EmulatorStateFile::Run() {
    pthread_setname_np(pthread_self(), "emulator-state");
    std::unique_lock lock(mutex_);
    for (;;) {
        change_or_stop_.wait(lock, [&] { return stopping_ || changes_ > taken_; });
        // A stop ends the thread only once every change is written, those made during the last write too.
        if (changes_ == taken_) return;
        const auto started = std::chrono::steady_clock::now();
        lock.unlock();
        Write();
        lock.lock();
        // Changes during the pause only count; the next turn writes them all at once. A stop cuts the
        // pause short.
        change_or_stop_.wait_until(lock, started + kMinWriteInterval, [&] { return stopping_; });
    }
}

void EmulatorStateFile::Write() {
    std::uint64_t covered = 0;
    {
        std::lock_guard lock(mutex_);
        covered = changes_;
        taken_ = covered;
    }
    // The state is read after the count, so the document holds at least the changes it is said to cover.
    const bool written = WriteFileAtomically(path_, EmulatorStateJson(*emulator_));
    const int error = errno;
    {
        std::lock_guard lock(mutex_);
        written_through_ = covered;
        ++writes_;
        last_error_ = written ? std::string() : "cannot write " + path_ + ": " + std::generic_category().message(error);
    }
    written_.notify_all();
}

}  // namespace tastrel
