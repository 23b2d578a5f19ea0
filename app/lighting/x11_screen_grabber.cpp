#include "app/lighting/x11_screen_grabber.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <mutex>

namespace tastrel {
namespace {

constexpr unsigned long kRedMask = 0xFF0000;
constexpr unsigned long kGreenMask = 0x00FF00;
constexpr unsigned long kBlueMask = 0x0000FF;

// Xlib reports protocol errors through one process-wide handler whose default ends the process. While a
// request of ours may fail, the trap takes the errors of our connection and passes any other
// connection's errors on to the handler that was there before.
class XErrorTrap {
public:
    explicit XErrorTrap(Display* display) : lock_(Shared().mutex) {
        Shared().display = display;
        Shared().error = 0;
        Shared().previous = XSetErrorHandler(Handler);
    }
    ~XErrorTrap() {
        XSetErrorHandler(Shared().previous);
        Shared().display = nullptr;
    }
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits until the server has answered everything sent so far; true when none of it failed.
    bool Sync() {
        XSync(Shared().display, False);
        return Shared().error == 0;
    }

private:
    struct State {
        std::mutex mutex;
        Display* display = nullptr;
        int error = 0;
        XErrorHandler previous = nullptr;
    };
    static State& Shared() {
        static State state;
        return state;
    }
    static int Handler(Display* display, XErrorEvent* event) {
        if (display == Shared().display) {
            Shared().error = event->error_code;
            return 0;
        }
        return Shared().previous ? Shared().previous(display, event) : 0;
    }

    std::lock_guard<std::mutex> lock_;
};

bool IsPlainTrueColour(const XImage& image) {
    constexpr int kHostOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    return image.bits_per_pixel == 32 && image.byte_order == kHostOrder && image.red_mask == kRedMask &&
           image.green_mask == kGreenMask && image.blue_mask == kBlueMask;
}

// One channel of a pixel of any visual, widened or narrowed to 8 bits.
std::uint32_t Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const unsigned long maximum = mask >> shift;
    return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255 / maximum);
}

// Screens of other depths or byte orders go through Xlib's pixel reader first. Slow, and rare.
bool ShrinkOtherVisual(XImage& image, PixelImage& picture) {
    PixelImage converted(image.width, image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const unsigned long pixel = XGetPixel(&image, x, y);
            converted.pixels[static_cast<std::size_t>(y) * image.width + x] =
                (Channel(pixel, image.red_mask) << 16) | (Channel(pixel, image.green_mask) << 8) |
                Channel(pixel, image.blue_mask);
        }
    }
    BoxShrink(converted, picture);
    return true;
}

bool ShrinkImage(XImage& image, PixelImage& picture) {
    if (!IsPlainTrueColour(image)) return ShrinkOtherVisual(image, picture);
    BoxShrink(reinterpret_cast<const std::uint8_t*>(image.data), image.width, image.height,
              static_cast<std::size_t>(image.bytes_per_line), picture);
    return true;
}

}  // namespace

struct X11ScreenGrabber::State {
    Display* display = nullptr;
    Window root = 0;
    bool use_shared_memory = false;
    XShmSegmentInfo segment{};
    XImage* shared_image = nullptr;

    ~State() {
        DropSharedImage();
        if (display) XCloseDisplay(display);
    }

    void DropSharedImage() {
        if (!shared_image) return;
        XShmDetach(display, &segment);
        XSync(display, False);
        XDestroyImage(shared_image);  // frees the image record only; the segment is ours
        shmdt(segment.shmaddr);
        shared_image = nullptr;
        segment = {};
    }

    // A shared image of the screen's size, attached on the server's side.
    bool EnsureSharedImage(const XWindowAttributes& screen) {
        if (shared_image && shared_image->width == screen.width && shared_image->height == screen.height) return true;
        DropSharedImage();
        XImage* image = XShmCreateImage(display, screen.visual, static_cast<unsigned>(screen.depth), ZPixmap,
                                        nullptr, &segment, static_cast<unsigned>(screen.width),
                                        static_cast<unsigned>(screen.height));
        if (!image) return false;
        segment.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * image->height,
                               IPC_CREAT | 0600);
        if (segment.shmid < 0) {
            XDestroyImage(image);
            return false;
        }
        segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
        segment.readOnly = False;
        bool attached = segment.shmaddr != reinterpret_cast<char*>(-1);
        if (attached) {
            // A server in another IPC namespace (a container, a remote display) refuses the segment.
            XErrorTrap trap(display);
            attached = XShmAttach(display, &segment) && trap.Sync();
        }
        // Marked for removal now, the segment goes away by itself once both sides let go of it.
        shmctl(segment.shmid, IPC_RMID, nullptr);
        if (!attached) {
            if (segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment.shmaddr);
            XDestroyImage(image);
            segment = {};
            return false;
        }
        shared_image = image;
        return true;
    }

    // The screen through shared memory; nullptr (and shared memory given up) when that fails.
    XImage* ReadShared(const XWindowAttributes& screen) {
        if (EnsureSharedImage(screen)) {
            XErrorTrap trap(display);
            if (XShmGetImage(display, root, shared_image, 0, 0, AllPlanes) && trap.Sync()) return shared_image;
        }
        DropSharedImage();
        use_shared_memory = false;
        return nullptr;
    }
};

X11ScreenGrabber::X11ScreenGrabber(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11ScreenGrabber::~X11ScreenGrabber() = default;

std::unique_ptr<X11ScreenGrabber> X11ScreenGrabber::Open(const char* display_name, bool shared_memory) {
    auto state = std::make_unique<State>();
    state->display = XOpenDisplay(display_name);
    if (!state->display) return nullptr;
    state->root = DefaultRootWindow(state->display);
    state->use_shared_memory = shared_memory && XShmQueryExtension(state->display);
    return std::unique_ptr<X11ScreenGrabber>(new X11ScreenGrabber(std::move(state)));
}

bool X11ScreenGrabber::UsesSharedMemory() const {
    return state_->use_shared_memory;
}

bool X11ScreenGrabber::Grab(PixelImage& picture) {
    State& state = *state_;
    // Asked every time: the screen may have been resized or rearranged since the last capture.
    XWindowAttributes screen{};
    if (!XGetWindowAttributes(state.display, state.root, &screen) || screen.width <= 0 || screen.height <= 0) {
        return false;
    }
    if (state.use_shared_memory) {
        if (XImage* image = state.ReadShared(screen)) return ShrinkImage(*image, picture);
    }
    XImage* image = nullptr;
    bool read = false;
    {
        XErrorTrap trap(state.display);
        image = XGetImage(state.display, state.root, 0, 0, static_cast<unsigned>(screen.width),
                          static_cast<unsigned>(screen.height), AllPlanes, ZPixmap);
        read = trap.Sync() && image;
    }
    const bool shrunk = read && ShrinkImage(*image, picture);
    if (image) XDestroyImage(image);
    return shrunk;
}

}  // namespace tastrel
