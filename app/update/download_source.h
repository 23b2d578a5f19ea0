#pragma once
// Where a program we are going to run may be downloaded from. Anything that will be started must come
// over https, so nobody on the way can swap it; plain http is accepted only from this machine itself
// (loopback addresses), which is what a local test server is.

#include <string_view>

namespace tastrel {

// True for an https address, and for an http address whose host is "localhost", an IPv4 loopback
// address (127.x.x.x) or the IPv6 loopback address ([::1]). Scheme and host compare without case.
bool IsRunnableSource(std::string_view address);

}  // namespace tastrel
