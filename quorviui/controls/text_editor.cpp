/*
 * Implements the editor model: every change to the text goes through Apply, which records an undo
 * step, and then ChangeText, which writes the bytes, sets the modified flag and marks the cached
 * break analysis stale. Undo and Redo replay recorded steps through ChangeText as well. Caret
 * moves and deletions read cursor stops and word boundaries from Breaks, which computes them from
 * the text on first use and reuses them until the next change. Incoming text is made valid UTF-8
 * and has its line breaks unified before use. Setting the caret or the selection ends a typing
 * run, so the next keystroke starts a new undo step.
 */
#include "quorviui/controls/text_editor.h"

#include <algorithm>

namespace quorvi {
namespace {

// Line breaks become "\n" whichever convention the text came with.
std::string NormaliseLineBreaks(const std::string& text) {
    // Both "\r\n" and a lone "\r" become one "\n": "a\r\nb\rc" gives "a\nb\nc".
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            result += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

bool IsDroppedControl(char c) {
    // The cast keeps the bytes of multi-byte UTF-8 characters (0x80 and up) from comparing below
    // 0x20 as negative chars would.
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\n' && c != '\t') || u == 0x7F;
}

// The first `count` code points of valid UTF-8, cut back so no character is split.
std::string FirstCharacters(const std::string& text, std::size_t count) {
    // Utf8Offset gives the byte where character `count` begins; the result is then moved back to
    // the last cursor stop at or before that byte, so a stop spanning several code points is kept
    // whole or dropped.
    const std::size_t bytes = Utf8Offset(text, count);
    const TextBreaks breaks = AnalyseTextBreaks(text);
    auto stop = std::upper_bound(breaks.cursor_stops.begin(), breaks.cursor_stops.end(), bytes);
    return text.substr(0, stop == breaks.cursor_stops.begin() ? 0 : *std::prev(stop));
}

}  // namespace

void TextEditor::SetText(const std::string& text) {
    // Unlike Filter, control characters are kept, and a single-line text gets a space for each
    // line break rather than being cut at the first one.
    std::string clean = NormaliseLineBreaks(MakeValidUtf8(text));
    if (!multi_line_) std::replace(clean.begin(), clean.end(), '\n', ' ');
    // The text is assigned directly, not through ChangeText, so neither an undo step nor the
    // modified flag results.
    text_ = std::move(clean);
    breaks_valid_ = false;
    caret_ = anchor_ = 0;
    typing_continues_ = false;
    EmptyUndoBuffer();
    modified_ = false;
}

std::pair<std::size_t, std::size_t> TextEditor::Selection() const {
    return {std::min(caret_, anchor_), std::max(caret_, anchor_)};
}

std::string TextEditor::SelectedText() const {
    const auto [start, end] = Selection();
    // The range holds byte offsets, so the substring is taken in bytes.
    return text_.substr(start, end - start);
}

std::size_t TextEditor::ByteOfChar(std::size_t char_index) const { return Utf8Offset(text_, char_index); }

// Counts the code points in the first `byte` bytes.
std::size_t TextEditor::CharOfByte(std::size_t byte) const { return Utf8Length(text_.substr(0, std::min(byte, text_.size()))); }

void TextEditor::SetSelection(std::size_t anchor, std::size_t caret) {
    typing_continues_ = false;
    anchor_ = Snap(anchor);
    caret_ = Snap(caret);
}

void TextEditor::MoveCaret(std::size_t index, bool extend) {
    typing_continues_ = false;
    caret_ = Snap(index);
    if (!extend) anchor_ = caret_;
}

// Breaks and its validity flag are mutable, so const queries can fill the cache; a reference taken
// from it lasts only until the next change of the text.
const TextBreaks& TextEditor::Breaks() const {
    if (!breaks_valid_) {
        breaks_ = AnalyseTextBreaks(text_);
        breaks_valid_ = true;
    }
    return breaks_;
}

std::size_t TextEditor::Snap(std::size_t index) const {
    const auto& stops = Breaks().cursor_stops;
    // upper_bound finds the first stop after the index, and the one before it is the last stop at
    // or before it: with stops {0,1,3,4}, index 2 gives 1.
    auto it = std::upper_bound(stops.begin(), stops.end(), index);
    return it == stops.begin() ? 0 : *std::prev(it);
}

std::size_t TextEditor::NextStop(std::size_t index) const {
    const auto& stops = Breaks().cursor_stops;
    auto it = std::upper_bound(stops.begin(), stops.end(), index);
    // The first stop strictly after the index: with stops {0,1,3,4}, index 1 gives 3; past the
    // last stop, the end of the text.
    return it == stops.end() ? text_.size() : *it;
}

std::size_t TextEditor::PreviousStop(std::size_t index) const {
    const auto& stops = Breaks().cursor_stops;
    // lower_bound makes this strictly before: with stops {0,1,3,4}, index 3 gives 1, and index 0
    // gives 0.
    auto it = std::lower_bound(stops.begin(), stops.end(), index);
    return it == stops.begin() ? 0 : *std::prev(it);
}

std::size_t TextEditor::NextWordEnd(std::size_t index) const {
    const auto& ends = Breaks().word_ends;
    auto it = std::upper_bound(ends.begin(), ends.end(), index);
    return it == ends.end() ? text_.size() : *it;
}

std::size_t TextEditor::PreviousWordStart(std::size_t index) const {
    const auto& starts = Breaks().word_starts;
    auto it = std::lower_bound(starts.begin(), starts.end(), index);
    return it == starts.begin() ? 0 : *std::prev(it);
}

std::pair<std::size_t, std::size_t> TextEditor::WordAt(std::size_t index) const {
    const auto& starts = Breaks().word_starts;
    // If word_starts were {0,4} and word_ends {2,6}, index 3 takes start 0 and end 2, and since 3
    // > 2 it lies between words and gives {3,3}; index 2 gives {0,2}.
    auto start = std::upper_bound(starts.begin(), starts.end(), index);
    if (start == starts.begin()) return {index, index};
    const std::size_t word_start = *std::prev(start);
    const std::size_t word_end = NextWordEnd(word_start);
    if (index > word_end) return {index, index};
    return {word_start, word_end};
}

std::string TextEditor::Filter(const std::string& text) const {
    std::string clean = NormaliseLineBreaks(MakeValidUtf8(text));
    if (!multi_line_) {
        // A single line takes the first line of what is pasted into it.
        if (const auto br = clean.find('\n'); br != std::string::npos) clean.erase(br);
    }
    // In digits-only mode every byte outside '0' to '9' goes, line breaks and multi-byte
    // characters included, even in multi-line text.
    std::erase_if(clean, [this](char c) { return IsDroppedControl(c) || (number_only_ && (c < '0' || c > '9')); });
    return clean;
}

bool TextEditor::Insert(const std::string& text, bool typing) {
    std::string inserted = Filter(text);
    const auto [start, end] = Selection();
    if (limit_ > 0) {
        // Characters that stay are those outside the selection. With limit 10, 8 characters and 2
        // selected, 6 stay, and a paste of "abcdef" keeps "abcd".
        const std::size_t kept = Length() - Utf8Length(text_.substr(start, end - start));
        inserted = kept >= limit_ ? std::string() : FirstCharacters(inserted, limit_ - kept);
    }
    // Input that is refused entirely leaves the selection alone, as a rejected key does.
    if (inserted.empty()) return false;
    Apply(start, end, inserted, typing);
    return true;
}

bool TextEditor::DeleteSelection() {
    if (!HasSelection()) return false;
    const auto [start, end] = Selection();
    Apply(start, end, std::string(), false);
    return true;
}

bool TextEditor::DeleteBackward(bool word) {
    if (HasSelection()) return DeleteSelection();
    if (caret_ == 0) return false;
    Apply(word ? PreviousWordStart(caret_) : PreviousStop(caret_), caret_, std::string(), false);
    return true;
}

bool TextEditor::DeleteForward(bool word) {
    if (HasSelection()) return DeleteSelection();
    if (caret_ >= text_.size()) return false;
    Apply(caret_, word ? NextWordEnd(caret_) : NextStop(caret_), std::string(), false);
    return true;
}

void TextEditor::ChangeText(std::size_t start, std::size_t length, const std::string& inserted) {
    // Undo and Redo also pass through here, so undoing back to the saved text still leaves the
    // text marked as modified.
    text_.replace(start, length, inserted);
    breaks_valid_ = false;
    modified_ = true;
}

void TextEditor::Apply(std::size_t start, std::size_t end, const std::string& inserted, bool typing) {
    // The step keeps the removed bytes and the caret and anchor from before the change, which Undo
    // restores.
    Edit edit{start, text_.substr(start, end - start), inserted, caret_, anchor_};
    // Any new edit drops the redo history.
    redo_.clear();
    if (undo_limit_ > 0) {
        Edit* last = undo_.empty() ? nullptr : &undo_.back();
        // Typing "a" at 5 and then "b" at 6 merges, because 5 + 1 == 6. The merged step keeps its
        // first removed text and caret, so one undo reverts the whole run. A keystroke that
        // replaces a selection starts a new step.
        if (typing && typing_continues_ && last && edit.removed.empty() &&
            last->position + last->inserted.size() == start) {
            last->inserted += inserted;
        } else {
            undo_.push_back(edit);
            while (undo_.size() > undo_limit_) undo_.pop_front();
        }
    }
    ChangeText(start, end - start, inserted);
    caret_ = anchor_ = start + inserted.size();
    // Only typing keeps the run going; a paste or a deletion ends it.
    typing_continues_ = typing;
}

bool TextEditor::Undo() {
    if (undo_.empty()) return false;
    Edit edit = std::move(undo_.back());
    undo_.pop_back();
    // Removes the inserted bytes at the step's position and puts back the removed ones.
    ChangeText(edit.position, edit.inserted.size(), edit.removed);
    caret_ = edit.caret_before;
    anchor_ = edit.anchor_before;
    typing_continues_ = false;
    redo_.push_back(std::move(edit));
    return true;
}

bool TextEditor::Redo() {
    if (redo_.empty()) return false;
    Edit edit = std::move(redo_.back());
    redo_.pop_back();
    ChangeText(edit.position, edit.removed.size(), edit.inserted);
    // Redo leaves the caret collapsed after the insertion, not at its position before the edit.
    caret_ = anchor_ = edit.position + edit.inserted.size();
    typing_continues_ = false;
    undo_.push_back(std::move(edit));
    return true;
}

void TextEditor::EmptyUndoBuffer() {
    undo_.clear();
    redo_.clear();
}

void TextEditor::SetUndoLimit(std::size_t limit) {
    undo_limit_ = limit;
    while (undo_.size() > undo_limit_) undo_.pop_front();
    // A limit of 0 keeps no history at all, so the redo list goes too; raising the limit again
    // brings nothing back.
    if (undo_limit_ == 0) redo_.clear();
}

}  // namespace quorvi
