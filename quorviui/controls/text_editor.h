#pragma once
// The text of an editor and what editing does to it, without any drawing: the caret and the
// selection, typing and deleting by whole characters (never half of one), the character limit, the
// digits-only and single-line filters, undo and redo, and the modified flag. Indexes are byte
// offsets into the UTF-8 text and always lie on a character boundary.

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "quorviui/render/text_breaks.h"

namespace quorvi {

class TextEditor {
public:
    static constexpr std::size_t kDefaultUndoLimit = 100;

    // Replaces the text (made valid UTF-8; line breaks kept only for multi-line text), puts the
    // caret at its start, forgets the undo history and clears the modified flag. The character
    // limit does not cut it: it only stops typing.
    void SetText(const std::string& text);
    const std::string& Text() const { return text_; }
    std::size_t Length() const { return Utf8Length(text_); }

    // Character positions (code points counted from the start) and byte offsets; a position past
    // the end is the end.
    std::size_t ByteOfChar(std::size_t char_index) const;
    std::size_t CharOfByte(std::size_t byte) const;

    // Options. The limit counts characters; 0 = none.
    void SetMultiLine(bool multi_line) { multi_line_ = multi_line; }
    bool IsMultiLine() const { return multi_line_; }
    void SetNumberOnly(bool number_only) { number_only_ = number_only; }
    bool IsNumberOnly() const { return number_only_; }
    void SetLimit(std::size_t limit) { limit_ = limit; }
    std::size_t GetLimit() const { return limit_; }

    // Caret and selection. The anchor is the end of the selection the caret does not move.
    std::size_t Caret() const { return caret_; }
    std::size_t Anchor() const { return anchor_; }
    bool HasSelection() const { return caret_ != anchor_; }
    // The selection as (start, end), start <= end.
    std::pair<std::size_t, std::size_t> Selection() const;
    std::string SelectedText() const;
    // Selects from `anchor` to `caret`, both moved to the nearest character boundary at or before.
    void SetSelection(std::size_t anchor, std::size_t caret);
    void SelectAll() { SetSelection(0, text_.size()); }
    // Moves the caret; with `extend` the selection grows from its anchor, else it collapses.
    void MoveCaret(std::size_t index, bool extend);

    // Character and word boundaries around an index.
    std::size_t NextStop(std::size_t index) const;
    std::size_t PreviousStop(std::size_t index) const;
    std::size_t NextWordEnd(std::size_t index) const;
    std::size_t PreviousWordStart(std::size_t index) const;
    // The word around the index (for a double click); empty range when there is none.
    std::pair<std::size_t, std::size_t> WordAt(std::size_t index) const;
    // Where the index is, moved to the boundary at or before it.
    std::size_t Snap(std::size_t index) const;
    // Every caret position of the text, ascending (0 and the end included).
    const std::vector<std::size_t>& CursorStops() const { return Breaks().cursor_stops; }

    // Editing. Each returns whether the text changed.
    // Replaces the selection with `text` as the user types or pastes it: filtered by the options
    // and cut to the character limit. Consecutive typing is undone in one step.
    bool Insert(const std::string& text, bool typing = false);
    // Deletes the selection, else the character (or with `word` the rest of the word) before or
    // after the caret.
    bool DeleteBackward(bool word = false);
    bool DeleteForward(bool word = false);
    bool DeleteSelection();

    bool Undo();
    bool Redo();
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    void EmptyUndoBuffer();
    // The number of steps kept; older steps are forgotten.
    void SetUndoLimit(std::size_t limit);
    std::size_t GetUndoLimit() const { return undo_limit_; }

    bool IsModified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

private:
    struct Edit {
        std::size_t position;
        std::string removed;
        std::string inserted;
        std::size_t caret_before;
        std::size_t anchor_before;
    };

    const TextBreaks& Breaks() const;
    std::string Filter(const std::string& text) const;
    // Replaces [start, end) with `inserted` and records the step.
    void Apply(std::size_t start, std::size_t end, const std::string& inserted, bool typing);
    void ChangeText(std::size_t start, std::size_t length, const std::string& inserted);

    std::string text_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    bool multi_line_ = false;
    bool number_only_ = false;
    std::size_t limit_ = 0;
    bool modified_ = false;
    std::deque<Edit> undo_;
    std::deque<Edit> redo_;
    std::size_t undo_limit_ = kDefaultUndoLimit;
    // The last step was typing and nothing moved the caret since: more typing joins that step.
    bool typing_continues_ = false;
    mutable TextBreaks breaks_;
    mutable bool breaks_valid_ = false;
};

}  // namespace quorvi
