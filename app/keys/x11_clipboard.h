#pragma once
// The X11 clipboard (the CLIPBOARD selection) as text. A hidden window of our own connection owns the
// selection while the content is ours and hands the text to every program that asks (UTF-8, Latin-1
// STRING, TEXT, TARGETS, TIMESTAMP), counting the fetches. Reading another owner's text follows the
// incremental protocol for large texts. All X work runs on the clipboard's own thread, so requests are
// answered while a caller waits.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/keys/clipboard_text.h"
#include "app/platform/x11_connection.h"

union _XEvent;

namespace tastrel {

class X11Clipboard final : public ClipboardText {
public:
    // The clipboard of the display of $DISPLAY; nullptr when there is none.
    static std::unique_ptr<X11Clipboard> Open();
    ~X11Clipboard() override;

    // Waits up to a second for the owner's answer.
    std::optional<std::string> GetText() override;
    bool SetText(const std::string& text) override;
    void Clear() override;
    int TransferCount() const override;
    bool WaitForTransfer(int transfers_before, int timeout_ms) override;

private:
    struct Atoms;
    struct Fetch;

    explicit X11Clipboard(std::unique_ptr<X11Connection> connection);

    // Runs the task on the clipboard's thread and waits for it.
    template <class Result>
    Result OnThread(std::function<Result()> task);

    // On the clipboard's thread.
    void Run(std::stop_token stop);
    void RunTasks();
    void HandleEvent(_XEvent& event);
    void AnswerRequest(_XEvent& event);
    bool WriteTarget(unsigned long requestor, unsigned long property, unsigned long target);
    void StartFetch(unsigned long target);
    void ReadFetchedProperty();
    void FinishFetch(std::optional<std::string> text);
    unsigned long ServerTime();
    bool TakeOwnership(const std::string& text);
    void GiveUpOwnership();
    bool StillOwner();

    std::unique_ptr<X11Connection> connection_;
    std::unique_ptr<Atoms> atoms_;
    unsigned long window_ = 0;

    // One text fetch at a time.
    std::mutex fetch_mutex_;
    mutable std::mutex mutex_;
    std::condition_variable transferred_;
    std::deque<std::function<void()>> tasks_;
    int transfers_ = 0;

    // Owned by the clipboard's thread.
    std::optional<std::string> owned_text_;
    unsigned long owned_since_ = 0;
    std::unique_ptr<Fetch> fetch_;

    std::jthread thread_;
};

}  // namespace tastrel
