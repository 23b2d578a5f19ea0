/*
 * Keeps a folder of numbered step pictures and rewrites an HTML index after each one. The
 * constructor empties and recreates the folder, Add writes the next PNG and records the step, and
 * WriteIndex lists every recorded step in order, with its picture or a note that none was written.
 */
#include "tests/app/program/journey_album.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace tastrel::testing {
namespace {

// Escapes the four characters that would break element text or a double-quoted attribute; single
// quotes pass through.
std::string HtmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

JourneyAlbum::JourneyAlbum(std::string folder) : folder_(std::move(folder)) {
    // Errors are ignored; if the folder cannot be made, later writes fail and Add returns an empty
    // path.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    std::filesystem::create_directories(folder_, ignored);
}

std::string JourneyAlbum::Add(const std::string& step, const quorvi::Surface& picture) {
    char number[8];
    // Numbering counts entries, starting at 01: the third picture becomes "03-step.png", and a
    // hundredth would widen to "100".
    std::snprintf(number, sizeof number, "%02zu", entries_.size() + 1);
    const std::string file = std::string(number) + "-" + step + ".png";
    const bool written = picture.IsValid() && picture.WritePng(folder_ + "/" + file);
    // A picture that was not written still gets an entry, so the numbers that follow stay in step
    // with the page.
    entries_.push_back({step, written ? file : std::string()});
    WriteIndex();
    return written ? folder_ + "/" + file : std::string();
}

void JourneyAlbum::WriteIndex() const {
    // Opening truncates the file, so the whole page is rewritten from entries_ each time.
    std::ofstream page(folder_ + "/index.html");
    page << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>A user's day</title>\n"
            "<style>body{font-family:sans-serif;background:#222;color:#eee}img{max-width:100%;border:1px solid #555}"
            "</style></head><body>\n<h1>A user's day</h1>\n<ol>\n";
    for (const Entry& entry : entries_) {
        page << "<li><h2>" << HtmlEscaped(entry.step) << "</h2>\n";
        if (entry.file.empty()) {
            page << "<p>No picture: the window was not shown.</p>";
        } else {
            page << "<img src=\"" << HtmlEscaped(entry.file) << "\" alt=\"" << HtmlEscaped(entry.step) << "\">";
        }
        page << "</li>\n";
    }
    page << "</ol>\n</body></html>\n";
}

}  // namespace tastrel::testing
