/*
 * Decides whether an update source address may be used: https to any host, or plain http only to a
 * loopback host. The scheme is cut at "://" and lowercased. An address without that separator, or
 * one whose host comes out empty, is refused.
 */
#include "app/update/download_source.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace tastrel {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

// The host of "scheme://[user@]host[:port][/path...]", without user, port or path.
std::string_view HostOf(std::string_view rest) {
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
    // A bracketed IPv6 host keeps its brackets and ignores the colons inside them. A missing ']'
    // gives an empty host, which IsRunnableSource refuses.
    if (host.starts_with('[')) {
        const std::size_t end = host.find(']');
        return end == std::string_view::npos ? std::string_view() : host.substr(0, end + 1);
    }
    return host.substr(0, host.find(':'));
}

bool IsLoopbackHost(std::string_view host) {
    const std::string name = Lower(host);
    if (name == "localhost" || name == "[::1]") return true;
    // A dotted IPv4 address in 127.0.0.0/8: four numbers, the first 127.
    if (!name.starts_with("127.")) return false;
    int dots = 0;
    for (char c : name) {
        if (c == '.') {
            ++dots;
        } else if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    // Rejects "127.1" (one dot), "127.0.0." and "127..0.1", so only four non-empty numbers pass.
    return dots == 3 && !name.ends_with('.') && name.find("..") == std::string::npos;
}

}  // namespace

bool IsRunnableSource(std::string_view address) {
    const std::size_t separator = address.find("://");
    if (separator == std::string_view::npos) return false;
    const std::string scheme = Lower(address.substr(0, separator));
    const std::string_view host = HostOf(address.substr(separator + 3));
    if (host.empty()) return false;
    if (scheme == "https") return true;
    return scheme == "http" && IsLoopbackHost(host);
}

}  // namespace tastrel
