#pragma once
// What one way of showing a file dialog gave: a file, a cancel by the user, or no dialog at all, in
// which case the next way is tried.

#include <string>

namespace tastrel {

struct ChooserAnswer {
    enum class Kind { Chosen, Cancelled, NoDialog };
    Kind kind = Kind::NoDialog;
    std::string path;  // for Chosen

    static ChooserAnswer Chosen(std::string path) { return {Kind::Chosen, std::move(path)}; }
    static ChooserAnswer Cancelled() { return {Kind::Cancelled, {}}; }
    static ChooserAnswer NoDialog() { return {Kind::NoDialog, {}}; }
};

}  // namespace tastrel
