/*
 * Reads window properties through ReadProperty, which returns the type, format and data, the data
 * freed with XFree. ReadText and ReadCardinals build on it for 8-bit strings and 32-bit lists. The
 * constructor interns every atom once and records the host name, so later reads need no further
 * lookups. ApplicationOf combines the class hint, the process id and the title. ClientWindowIn
 * searches a window tree breadth-first for the client.
 */
#include "app/platform/x11_window_properties.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <limits.h>
#include <unistd.h>

#include <deque>
#include <memory>
#include <optional>

#include "app/platform/process_executable.h"
#include "app/platform/utf8_text.h"

namespace tastrel {
namespace {

// Titles longer than this are cut; no list shows more.
constexpr std::size_t kMaxTitleCharacters = 200;
// Enough for every icon size a program offers up to 512 pixels; a larger property is read in part.
constexpr long kMaxIconItems = 1L << 20;
// A window manager's frame holds the client a level or two down; a search stops after this many
// windows, whatever a window tree looks like.
constexpr std::size_t kMaxSearchedWindows = 256;

// Lets XPointer release memory Xlib allocated with XFree rather than delete.
struct XFreeDeleter {
    void operator()(void* data) const {
        if (data != nullptr) XFree(data);
    }
};
template <class T>
using XPointer = std::unique_ptr<T, XFreeDeleter>;

// format is the bits per item (8, 16 or 32); items counts items of that format, not bytes.
struct Property {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    XPointer<unsigned char> data;
};

// Gives nullopt for window None, for a failed request, or for a missing property, which Xlib
// reports as type None. A property of another type than `type` comes back with its real type and
// no items.
std::optional<Property> ReadProperty(Display* display, Window window, Atom property, Atom type, long max_items) {
    Property read;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (window == None || XGetWindowProperty(display, window, property, 0, max_items, False, type, &read.type,
                                             &read.format, &read.items, &remaining, &data) != Success) {
        return std::nullopt;
    }
    // Taken into ownership before any early return, so whatever buffer Xlib handed back is freed
    // on every path.
    read.data.reset(data);
    if (read.type == None) return std::nullopt;
    // Items count only with data behind them, so callers can index the items without another null
    // check.
    if (data == nullptr) read.items = 0;
    return read;
}

std::optional<std::string> ReadText(Display* display, Window window, Atom property, Atom type) {
    // The length is counted in 32-bit units, so this asks for the whole property.
    std::optional<Property> read = ReadProperty(display, window, property, type, LONG_MAX / 4);
    // Only 8-bit items are text; an empty property reads the same as a missing one.
    if (!read || read->format != 8 || read->items == 0) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(read->data.get()), read->items);
}

std::string HostName() {
    char name[256] = {};
    // The last byte of the buffer stays zero, so the name is terminated even when gethostname cuts
    // it short.
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

}  // namespace

// Interns with only_if_exists False, so each member holds a real atom even before any client has
// set that property.
X11WindowProperties::X11WindowProperties(Display* display)
    : display_(display),
      root_(DefaultRootWindow(display)),
      net_active_window_(XInternAtom(display, "_NET_ACTIVE_WINDOW", False)),
      net_client_list_(XInternAtom(display, "_NET_CLIENT_LIST", False)),
      net_wm_pid_(XInternAtom(display, "_NET_WM_PID", False)),
      net_wm_name_(XInternAtom(display, "_NET_WM_NAME", False)),
      net_wm_icon_(XInternAtom(display, "_NET_WM_ICON", False)),
      utf8_string_(XInternAtom(display, "UTF8_STRING", False)),
      wm_state_(XInternAtom(display, "WM_STATE", False)),
      host_name_(HostName()) {}

std::vector<unsigned long> X11WindowProperties::ReadCardinals(unsigned long window, unsigned long property,
                                                              unsigned long type, long max_items) const {
    std::optional<Property> read = ReadProperty(display_, window, property, type, max_items);
    // A property of another format, or of another type than asked (read with no items), gives an
    // empty list.
    if (!read || read->format != 32 || read->items == 0) return {};
    // Xlib hands 32-bit items over as longs.
    const auto* items = reinterpret_cast<const unsigned long*>(read->data.get());
    return std::vector<unsigned long>(items, items + read->items);
}

bool X11WindowProperties::HasProperty(unsigned long window, unsigned long property) const {
    // Asks for zero items: only existence matters, and the type comes back even though no data
    // does.
    return ReadProperty(display_, window, property, AnyPropertyType, 0).has_value();
}

unsigned long X11WindowProperties::ActiveWindow() const {
    // The active window is the property's first item, so one item is enough.
    const std::vector<unsigned long> active = ReadCardinals(root_, net_active_window_, XA_WINDOW, 1);
    return active.empty() ? 0 : active.front();
}

std::vector<unsigned long> X11WindowProperties::ClientWindows() const {
    return ReadCardinals(root_, net_client_list_, XA_WINDOW, LONG_MAX / 4);
}

bool X11WindowProperties::IsOnThisMachine(unsigned long window) const {
    const std::optional<std::string> machine = ReadText(display_, window, XA_WM_CLIENT_MACHINE, AnyPropertyType);
    // A window naming no machine counts as local; only a non-empty name that differs from this
    // host makes it remote.
    return !machine || machine->empty() || *machine == host_name_;
}

std::string X11WindowProperties::TitleOf(unsigned long window) const {
    std::optional<std::string> title = ReadText(display_, window, net_wm_name_, utf8_string_);
    // _NET_WM_NAME in UTF8_STRING comes first; WM_NAME is used only when that is missing or empty.
    if (!title) {
        // The older WM_NAME may be Latin-1 or compound text; Xlib turns either into UTF-8.
        XTextProperty text{};
        if (XGetWMName(display_, window, &text) != 0) {
            XPointer<unsigned char> value(text.value);
            char** list = nullptr;
            int count = 0;
            // A negative result is a failed conversion; a positive one counts characters that
            // could not be converted, and the list is still used.
            if (Xutf8TextPropertyToTextList(display_, &text, &list, &count) >= Success && list != nullptr) {
                if (count > 0) title = list[0];
                XFreeStringList(list);
            }
        }
    }
    // A window with neither title gets an empty string.
    return CutToCharacters(title.value_or(""), kMaxTitleCharacters);
}

WindowApplication X11WindowProperties::ApplicationOf(unsigned long window) const {
    WindowApplication application;
    application.window = window;
    // Window 0 (nothing in front, or a click on nothing) yields an application with nothing read
    // into it.
    if (window == 0) return application;
    XClassHint hint{};
    if (XGetClassHint(display_, window, &hint) != 0) {
        // Both strings are owned at once, so each is freed even when the other is missing.
        XPointer<char> name(hint.res_name);
        XPointer<char> class_name(hint.res_class);
        if (name) application.instance = ValidUtf8(name.get());
        if (class_name) application.class_name = ValidUtf8(class_name.get());
    }
    if (IsOnThisMachine(window)) {
        const std::vector<unsigned long> pid = ReadCardinals(window, net_wm_pid_, XA_CARDINAL, 1);
        // The pid must be positive and fit an int; 0 or a value above INT_MAX leaves pid and
        // executable unset.
        if (!pid.empty() && pid.front() > 0 && pid.front() <= static_cast<unsigned long>(INT_MAX)) {
            application.pid = static_cast<int>(pid.front());
            application.executable = ValidUtf8(ExecutableNameOf(application.pid));
        }
    }
    application.title = TitleOf(window);
    return application;
}

WindowIcon X11WindowProperties::IconOf(unsigned long window, int wanted_size) const {
    return ChooseWindowIcon(ReadCardinals(window, net_wm_icon_, XA_CARDINAL, kMaxIconItems), wanted_size);
}

unsigned long X11WindowProperties::FirstDescendantWith(unsigned long top, unsigned long property) const {
    // Breadth-first, so a client one level below the frame is found before anything deeper.
    std::deque<Window> waiting{top};
    // Counts windows taken from the queue, not windows queued, so at most 256 windows have their
    // property read, however wide the tree.
    for (std::size_t searched = 0; !waiting.empty() && searched < kMaxSearchedWindows; ++searched) {
        const Window window = waiting.front();
        waiting.pop_front();
        if (HasProperty(window, property)) return window;
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        // A window gone meanwhile fails the query and is skipped, but it still counts toward the
        // limit.
        if (XQueryTree(display_, window, &root, &parent, &children, &count) == 0) continue;
        XPointer<Window> owned(children);
        waiting.insert(waiting.end(), children, children + count);
    }
    return 0;
}

unsigned long X11WindowProperties::ClientWindowIn(unsigned long top) const {
    if (top == 0) return 0;
    if (const unsigned long client = FirstDescendantWith(top, wm_state_)) return client;
    if (const unsigned long client = FirstDescendantWith(top, XA_WM_CLASS)) return client;
    // With neither property found within the search limit, the window itself is used.
    return top;
}

}  // namespace tastrel
