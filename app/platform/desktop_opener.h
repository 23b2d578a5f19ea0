#pragma once
// Opening things the way the desktop does: a web address in the user's browser, a document in its
// application, a folder in the file manager, a program by running it. Everything goes through an
// argument vector (see process_launcher.h); no target is ever read by a shell.

#include <string>
#include <string_view>

namespace tastrel {

// Why a target was not opened.
enum class OpenResult {
    Started,          // the program or the desktop's opener is running
    Refused,          // empty, starts with "-" (it would be read as an option), or holds a NUL byte
    CouldNotStart,    // the opener (or the program) could not be started
};

class DesktopOpener {
public:
    // `opener` is the program that opens a target given as its one argument.
    explicit DesktopOpener(std::string opener = "xdg-open") : opener_(std::move(opener)) {}

    // Opens a program, file, folder or address. An absolute path to an executable file is run
    // directly, as the open verb does for programs; everything else goes to the opener.
    OpenResult Open(std::string_view target) const;

    // Opens a web address. An address without "scheme://" ("www.example.com") gets "http://", since
    // openers take a bare name for a file.
    OpenResult OpenWebAddress(std::string_view address) const;

private:
    std::string opener_;
};

// True for a target that may be handed to a program as an argument.
bool IsSafeOpenTarget(std::string_view target);

// True for an address that starts with "scheme://" by the URI rules for a scheme (a letter, then
// letters, digits, "+", "-" or "."). Only the "//" tells "https://host" from "host:8080/page".
bool HasScheme(std::string_view address);

// The shell's "open" verb with the desktop's own opener.
inline OpenResult OpenWithDesktop(std::string_view target) { return DesktopOpener().Open(target); }

}  // namespace tastrel
