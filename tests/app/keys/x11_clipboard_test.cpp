// The clipboard between programs on a real X server, and pasting a text through it.

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool ...) would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <future>

#include "app/keys/text_paster.h"
#include "app/keys/x11_clipboard.h"
#include "app/keys/xtest_virtual_device.h"
#include "tests/app/keys/x11_test_support.h"

namespace tastrel {
namespace {

// Another program asking for the clipboard in a given form, the way toolkits do. Nothing when the owner
// refused or did not answer.
std::optional<std::string> AskClipboard(const char* target_name) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return std::nullopt;
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom target = XInternAtom(display, target_name, False);
    const Atom property = XInternAtom(display, "ASKED", False);
    XConvertSelection(display, clipboard, target, property, window, CurrentTime);
    XFlush(display);
    std::optional<std::string> result;
    XEvent event;
    bool answered = testing::WaitUntil([&] { return XCheckTypedWindowEvent(display, window, SelectionNotify, &event); });
    if (answered && event.xselection.property != None) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, window, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &items,
                           &remaining, &data);
        if (format == 32) {
            for (unsigned long i = 0; i < items; ++i) {
                char* name = XGetAtomName(display, reinterpret_cast<Atom*>(data)[i]);
                result = result.value_or("") + name + " ";
                XFree(name);
            }
        } else {
            result = std::string(reinterpret_cast<char*>(data), items);
        }
        if (data) XFree(data);
    }
    XCloseDisplay(display);
    return result;
}

TEST(X11Clipboard, TextGoesFromOneProgramToAnother) {
    std::unique_ptr<X11Clipboard> ours = X11Clipboard::Open();
    std::unique_ptr<X11Clipboard> theirs = X11Clipboard::Open();
    ASSERT_TRUE(ours && theirs);

    const int before = ours->TransferCount();
    ASSERT_TRUE(ours->SetText("Gr\u00FC\u00DFe"));
    EXPECT_EQ(theirs->GetText(), "Gr\u00FC\u00DFe");
    EXPECT_TRUE(ours->WaitForTransfer(before, 1000));
    EXPECT_EQ(ours->GetText(), "Gr\u00FC\u00DFe");  // our own content, without asking the server

    ASSERT_TRUE(theirs->SetText("theirs"));
    EXPECT_EQ(ours->GetText(), "theirs");
    ours->Clear();  // not ours any more: nothing changes
    EXPECT_EQ(ours->GetText(), "theirs");
    theirs->Clear();
    EXPECT_EQ(ours->GetText(), std::nullopt);
}

TEST(X11Clipboard, AnswersTheFormsOtherProgramsAskFor) {
    std::unique_ptr<X11Clipboard> ours = X11Clipboard::Open();
    ASSERT_TRUE(ours);
    ASSERT_TRUE(ours->SetText("Gr\u00FC\u00DFe"));
    const std::optional<std::string> targets = AskClipboard("TARGETS");
    ASSERT_TRUE(targets);
    for (const char* form : {"UTF8_STRING ", "STRING ", "TEXT ", "TARGETS "}) {
        EXPECT_NE(targets->find(form), std::string::npos) << form;
    }
    EXPECT_EQ(AskClipboard("UTF8_STRING"), "Gr\u00FC\u00DFe");
    EXPECT_EQ(AskClipboard("STRING"), "Gr\xFC\xDF" "e");  // Latin-1
    EXPECT_EQ(AskClipboard("image/png"), std::nullopt);
    ASSERT_TRUE(ours->SetText("5 \u20AC"));  // the euro sign has no Latin-1 form
    EXPECT_EQ(AskClipboard("STRING"), std::nullopt);
    EXPECT_EQ(AskClipboard("UTF8_STRING"), "5 \u20AC");
}

// The focused program fetches the pasted text when it sees Ctrl + V; afterwards the user's own text is
// back on the clipboard.
TEST(X11Clipboard, PasteGivesTheUsersTextBackAfterTheFetch) {
    std::unique_ptr<X11Clipboard> user = X11Clipboard::Open();
    std::unique_ptr<X11Clipboard> ours = X11Clipboard::Open();
    ASSERT_TRUE(user && ours);
    ASSERT_TRUE(user->SetText("user's text"));
    VHidev vhidev(std::make_unique<XTestVirtualDeviceFinder>());
    TextPaster paster(*ours, vhidev, RealSleeper::Instance());

    std::future<bool> pasted = std::async(std::launch::async, [&] { return paster.Paste("pasted"); });
    std::optional<std::string> fetched;
    testing::WaitUntil([&] {
        fetched = AskClipboard("UTF8_STRING");
        return fetched == "pasted";
    });
    EXPECT_EQ(fetched, "pasted");
    EXPECT_TRUE(pasted.get());
    EXPECT_EQ(AskClipboard("UTF8_STRING"), "user's text");
}

}  // namespace
}  // namespace tastrel
