/*
 * Serves and reads the X11 CLIPBOARD selection through its own hidden window and display
 * connection, doing all Xlib work on one thread. Public calls post a task through OnThread, wake
 * the thread and block for the task's result; each loop of the thread runs the posted tasks, then
 * handles pending events. While it owns the clipboard, it answers other programs' SelectionRequest
 * events from owned_text_ and counts each text transfer, which WaitForTransfer waits on. A read
 * asks the owner to convert into the window's fetched property; SelectionNotify and PropertyNotify
 * events finish it, possibly over incremental pieces, by fulfilling fetch_'s promise.
 */
#include "app/keys/x11_clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <climits>
#include <system_error>

namespace tastrel {
namespace {

// How long GetText waits for the owner's answer before the read is given up.
constexpr std::chrono::seconds kFetchTimeout{1};

// Latin-1 0xE9 becomes 0xC0|3 = 0xC3 and 0x80|0x29 = 0xA9.
std::string Latin1ToUtf8(const unsigned char* data, std::size_t size) {
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = data[i];
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

// Nothing when the text has a character outside Latin-1 (or is not UTF-8).
std::optional<std::string> Utf8ToLatin1(const std::string& text) {
    std::string latin1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            latin1 += static_cast<char>(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size() &&
                   (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            // Only lead bytes 0xC2 and 0xC3 map into Latin-1: 0xC3 0xA9 gives (3<<6)|0x29 = 0xE9.
            latin1 += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F));
        } else {
            return std::nullopt;
        }
    }
    return latin1;
}

}  // namespace

// Interned once per connection. fetched names the property on our window that receives read text;
// time_probe is the property appended to for a server time.
struct X11Clipboard::Atoms {
    explicit Atoms(Display* display)
        : clipboard(XInternAtom(display, "CLIPBOARD", False)),
          utf8_string(XInternAtom(display, "UTF8_STRING", False)),
          text(XInternAtom(display, "TEXT", False)),
          text_plain_utf8(XInternAtom(display, "text/plain;charset=utf-8", False)),
          targets(XInternAtom(display, "TARGETS", False)),
          timestamp(XInternAtom(display, "TIMESTAMP", False)),
          incr(XInternAtom(display, "INCR", False)),
          fetched(XInternAtom(display, "TASTREL_CLIPBOARD", False)),
          time_probe(XInternAtom(display, "TASTREL_TIME", False)) {}

    Atom clipboard, utf8_string, text, text_plain_utf8, targets, timestamp, incr, fetched, time_probe;
};

// The read in progress: its promise, the target asked for, the text type and the pieces gathered
// during an incremental transfer.
struct X11Clipboard::Fetch {
    std::promise<std::optional<std::string>> result;
    Atom target = None;
    Atom type = None;
    bool incremental = false;
    std::string data;
};

// nullptr when no display connection opens or the clipboard thread cannot start.
std::unique_ptr<X11Clipboard> X11Clipboard::Open() {
    auto connection = std::make_unique<X11Connection>();
    if (!connection->IsOpen()) return nullptr;
    try {
        return std::unique_ptr<X11Clipboard>(new X11Clipboard(std::move(connection)));
    } catch (const std::system_error&) {
        return nullptr;  // no thread for the clipboard
    }
}

X11Clipboard::X11Clipboard(std::unique_ptr<X11Connection> connection)
    : connection_(std::move(connection)), atoms_(std::make_unique<Atoms>(connection_->Get())) {
    Display* display = connection_->Get();
    // An unmapped 1x1 window serves as requestor and owner; PropertyChangeMask brings the
    // PropertyNotify events that incremental reads and ServerTime rely on.
    window_ = XCreateSimpleWindow(display, connection_->Root(), -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(display, window_, PropertyChangeMask);
    XSync(display, False);
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

// The stop request wakes the thread through its stop callback; the thread runs the remaining tasks
// and answers any pending read before join returns.
X11Clipboard::~X11Clipboard() {
    thread_.request_stop();
    thread_.join();
}

// Runs task on the clipboard thread and blocks for its result; an exception from the task comes
// back through get. It must not be called from the clipboard thread, which would wait on its own
// queue.
template <class Result>
Result X11Clipboard::OnThread(std::function<Result()> task) {
    auto packaged = std::make_shared<std::packaged_task<Result()>>(std::move(task));
    std::future<Result> result = packaged->get_future();
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back([packaged] { (*packaged)(); });
    }
    connection_->Wake();
    return result.get();
}

// fetch_mutex_ lets one read run at a time. The task only starts the read and returns its future,
// and the waiting happens here, so the thread keeps handling events meanwhile. While we own the
// clipboard, owned_text_ answers at once without asking the server.
std::optional<std::string> X11Clipboard::GetText() {
    std::lock_guard one_at_a_time(fetch_mutex_);
    using Text = std::optional<std::string>;
    std::future<Text> text = OnThread<std::future<Text>>([this] {
        if (fetch_) FinishFetch(std::nullopt);
        fetch_ = std::make_unique<Fetch>();
        std::future<Text> result = fetch_->result.get_future();
        if (StillOwner()) {
            FinishFetch(owned_text_);
        } else {
            StartFetch(atoms_->utf8_string);
        }
        return result;
    });
    // After a second without an answer, the read is ended on the thread, so get then returns
    // nothing instead of waiting longer.
    if (text.wait_for(kFetchTimeout) != std::future_status::ready) {
        OnThread<bool>([this] {
            if (fetch_) FinishFetch(std::nullopt);
            return true;
        });
    }
    return text.get();
}

// Capturing text by reference holds because OnThread waits for the task.
bool X11Clipboard::SetText(const std::string& text) {
    return OnThread<bool>([this, &text] { return TakeOwnership(text); });
}

void X11Clipboard::Clear() {
    OnThread<bool>([this] {
        GiveUpOwnership();
        return true;
    });
}

// Read under mutex_ because WriteTarget counts on the clipboard thread.
int X11Clipboard::TransferCount() const {
    std::lock_guard lock(mutex_);
    return transfers_;
}

// True once a transfer after transfers_before was served; false after the timeout.
bool X11Clipboard::WaitForTransfer(int transfers_before, int timeout_ms) {
    std::unique_lock lock(mutex_);
    return transferred_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                 [&] { return transfers_ > transfers_before; });
}

// A timeout of -1 waits without limit for an event or a Wake; each loop drains every pending event
// after running the tasks.
void X11Clipboard::Run(std::stop_token stop) {
    std::stop_callback wake_on_stop(stop, [this] { connection_->Wake(); });
    Display* display = connection_->Get();
    while (!stop.stop_requested()) {
        connection_->WaitForEventsOrWake(-1);
        RunTasks();
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            HandleEvent(event);
        }
    }
    // Tasks posted before the stop still run, and a pending read is answered with nothing, so its
    // caller does not stay blocked.
    RunTasks();
    if (fetch_) FinishFetch(std::nullopt);
}

void X11Clipboard::RunTasks() {
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(mutex_);
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

// SelectionClear only forgets our text; StillOwner covers the time before that notice arrives.
void X11Clipboard::HandleEvent(_XEvent& event) {
    switch (event.type) {
        case SelectionRequest:
            AnswerRequest(event);
            break;
        case SelectionClear:
            if (event.xselectionclear.selection == atoms_->clipboard) owned_text_.reset();
            break;
        case SelectionNotify:
            // A property of None means the owner refused the target: a UTF8_STRING refusal retries
            // as STRING, and any other refusal ends the read with nothing.
            if (!fetch_ || event.xselection.requestor != window_) break;
            if (event.xselection.property != None) {
                ReadFetchedProperty();
            } else if (fetch_->target == atoms_->utf8_string) {
                // Older programs offer only Latin-1 text.
                StartFetch(XA_STRING);
            } else {
                FinishFetch(std::nullopt);
            }
            break;
        // Each new piece of an incremental transfer arrives as a new value of the fetched
        // property.
        case PropertyNotify:
            if (fetch_ && fetch_->incremental && event.xproperty.atom == atoms_->fetched &&
                event.xproperty.state == PropertyNewValue) {
                ReadFetchedProperty();
            }
            break;
        default:
            break;
    }
}

// Every request gets a reply, a refusal carrying property None. A request is served only for
// CLIPBOARD, while we hold text, and when its time is CurrentTime or not before our ownership
// began.
void X11Clipboard::AnswerRequest(_XEvent& event) {
    const XSelectionRequestEvent& request = event.xselectionrequest;
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = request.display;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    const bool ours = request.selection == atoms_->clipboard && owned_text_ &&
                      (request.time == CurrentTime || request.time >= owned_since_);
    // Programs from before the current conventions name no property; the target stands in for it.
    const Atom property = request.property != None ? request.property : request.target;
    if (ours && WriteTarget(request.requestor, property, request.target)) reply.xselection.property = property;
    XSendEvent(connection_->Get(), request.requestor, False, NoEventMask, &reply);
    XFlush(connection_->Get());
}

// False refuses the request. TARGETS lists six atoms in 32-bit format, and TIMESTAMP gives
// owned_since_. The three UTF-8 names get the stored text typed UTF8_STRING, while STRING gets
// Latin-1 and is refused when a character falls outside it. Only text transfers count toward
// transfers_.
bool X11Clipboard::WriteTarget(unsigned long requestor, unsigned long property, unsigned long target) {
    Display* display = connection_->Get();
    if (target == atoms_->targets) {
        const long targets[] = {static_cast<long>(atoms_->targets), static_cast<long>(atoms_->timestamp),
                                static_cast<long>(atoms_->utf8_string), static_cast<long>(atoms_->text_plain_utf8),
                                static_cast<long>(atoms_->text), static_cast<long>(XA_STRING)};
        XChangeProperty(display, requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets), static_cast<int>(std::size(targets)));
        return true;
    }
    if (target == atoms_->timestamp) {
        const long time = static_cast<long>(owned_since_);
        XChangeProperty(display, requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&time), 1);
        return true;
    }
    std::optional<std::string> bytes;
    Atom type = atoms_->utf8_string;
    if (target == atoms_->utf8_string || target == atoms_->text || target == atoms_->text_plain_utf8) {
        bytes = owned_text_;
    } else if (target == XA_STRING) {
        bytes = Utf8ToLatin1(*owned_text_);
        type = XA_STRING;
    }
    // One property change holds at most the server's largest request; we do not send larger texts in
    // pieces, so such a request is refused rather than cut short.
    long max_request = XExtendedMaxRequestSize(display);
    // The request size is in 4-byte units: a limit of 65535 allows 65535 * 4 - 1024 = 261116
    // bytes.
    if (max_request == 0) max_request = XMaxRequestSize(display);
    if (!bytes || static_cast<long>(bytes->size()) > max_request * 4 - 1024) return false;
    XChangeProperty(display, requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes->data()), static_cast<int>(bytes->size()));
    {
        std::lock_guard lock(mutex_);
        ++transfers_;
    }
    transferred_.notify_all();
    return true;
}

// With no owner, the read ends at once with nothing. Deleting the old property first means the
// value read later is this answer.
void X11Clipboard::StartFetch(unsigned long target) {
    Display* display = connection_->Get();
    if (XGetSelectionOwner(display, atoms_->clipboard) == None) {
        FinishFetch(std::nullopt);
        return;
    }
    fetch_->target = target;
    XDeleteProperty(display, window_, atoms_->fetched);
    XConvertSelection(display, atoms_->clipboard, target, atoms_->fetched, window_, CurrentTime);
    XFlush(display);
}

// An INCR reply only marks the read as incremental. After that, each non-empty value is appended
// and the first empty one ends the read with the gathered text. A plain reply ends the read at
// once, and STRING text is turned into UTF-8.
void X11Clipboard::ReadFetchedProperty() {
    Display* display = connection_->Get();
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // Deleting the property as we read it tells an incremental sender to send the next piece.
    if (XGetWindowProperty(display, window_, atoms_->fetched, 0, LONG_MAX / 4, True, AnyPropertyType, &type, &format,
                           &items, &remaining, &data) != Success) {
        FinishFetch(std::nullopt);
        return;
    }
    // items counts units of the property's format: 10 items of format 8 are 10 bytes.
    const std::size_t size = items * static_cast<std::size_t>(format / 8);
    if (type == atoms_->incr) {
        fetch_->incremental = true;
    } else if (fetch_->incremental && size > 0) {
        fetch_->type = type;
        fetch_->data.append(reinterpret_cast<const char*>(data), size);
    } else {
        const Atom text_type = fetch_->incremental ? fetch_->type : type;
        std::string text = fetch_->incremental ? std::move(fetch_->data)
                                               : std::string(reinterpret_cast<const char*>(data), size);
        if (text_type == XA_STRING) text = Latin1ToUtf8(reinterpret_cast<const unsigned char*>(text.data()), text.size());
        FinishFetch(std::move(text));
    }
    if (data) XFree(data);
}

// Needs a read in progress. Dropping the read afterwards makes later events for it be ignored.
void X11Clipboard::FinishFetch(std::optional<std::string> text) {
    fetch_->result.set_value(std::move(text));
    fetch_.reset();
}

// Appending zero bytes changes nothing but still makes the server send a PropertyNotify stamped
// with its time. XIfEvent blocks until that event arrives and leaves other events queued.
unsigned long X11Clipboard::ServerTime() {
    // Ownership wants a real server time; a property change brings one back.
    Display* display = connection_->Get();
    XChangeProperty(display, window_, atoms_->time_probe, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    XIfEvent(
        display, &event,
        [](Display*, XEvent* candidate, XPointer arg) -> Bool {
            return candidate->type == PropertyNotify &&
                   candidate->xproperty.atom == *reinterpret_cast<const Atom*>(arg);
        },
        reinterpret_cast<XPointer>(&atoms_->time_probe));
    return event.xproperty.time;
}

// The server may give the selection to someone else, so ownership is read back. owned_text_ and
// owned_since_ change only on success, and the time is later used to check requests and to give up
// ownership.
bool X11Clipboard::TakeOwnership(const std::string& text) {
    Display* display = connection_->Get();
    const unsigned long time = ServerTime();
    XSetSelectionOwner(display, atoms_->clipboard, window_, time);
    if (XGetSelectionOwner(display, atoms_->clipboard) != window_) return false;
    owned_text_ = text;
    owned_since_ = time;
    return true;
}

void X11Clipboard::GiveUpOwnership() {
    // Our ownership time, not the current time: a program that took the clipboard meanwhile keeps it.
    if (StillOwner()) XSetSelectionOwner(connection_->Get(), atoms_->clipboard, None, owned_since_);
    owned_text_.reset();
}

// Drops our text once another window owns the clipboard, so the next read asks the new owner.
bool X11Clipboard::StillOwner() {
    // The notice that another program took the clipboard may still be on its way.
    if (owned_text_ && XGetSelectionOwner(connection_->Get(), atoms_->clipboard) != window_) owned_text_.reset();
    return owned_text_.has_value();
}

}  // namespace tastrel
