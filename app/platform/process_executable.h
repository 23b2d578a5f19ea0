#pragma once
// Which program a process of this machine runs, by its process id.

#include <string>

namespace tastrel {

// The file name of the process's executable ("firefox-esr" for /usr/lib/firefox-esr/firefox-esr).
// A process of another user hides its executable; its command name (the kernel's first 15 bytes
// of the name it started with) stands in then. Empty when there is no such process.
std::string ExecutableNameOf(int pid);

}  // namespace tastrel
