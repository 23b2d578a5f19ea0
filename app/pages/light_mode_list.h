#pragma once
// The list of the keyboard's light modes on the lighting page: one entry per stored light row that the
// keyboard is offered on its connection, named by the row's text, in the layout's order. A click on an
// entry chooses its mode; filling and selecting from the program send nothing.

#include <functional>
#include <vector>

#include "app/core/keyboard_layout.h"
#include "app/pages/page_host.h"
#include "app/pages/page_texts.h"
#include "app/window/control_dispatch.h"

namespace quorvi {
class DListBox;
class MControl;
}  // namespace quorvi

namespace tastrel {

class LightModeList {
public:
    LightModeList(PageHost& host, PageTexts& texts, std::function<void(int mode)> on_chosen)
        : host_(host), texts_(texts), on_chosen_(std::move(on_chosen)) {}

    void Build(quorvi::MControl& panel);
    void Place(quorvi::CRect area);
    void AddRoutes(ControlDispatchTable& table);

    // Makes the rows the layout's modes need, then lists those the keyboard is offered on this connection
    // (-1: not known, listed as by cable).
    void Fill(const LayoutState& layout, int connection_mode);
    bool Lists(int mode) const;
    // The first mode listed; 0 for an empty list.
    int FirstMode() const;
    // Marks the mode's entry as chosen and brings it into view; nothing is reported.
    void Select(int mode);

private:
    struct Entry {
        int mode = 0;
        int text = 0;
        std::string name;  // shown when the name is not a text number of the language file
    };
    std::string EntryText(const Entry& entry, const TextSource& texts) const;

    PageHost& host_;
    PageTexts& texts_;
    std::function<void(int mode)> on_chosen_;
    quorvi::DListBox* list_ = nullptr;
    std::vector<Entry> entries_;
};

}  // namespace tastrel
