#pragma once
// What every page has: its host, its panel and navigation item, and its texts, which a change of
// language sets again.

#include "app/pages/page.h"
#include "app/pages/page_host.h"
#include "app/pages/page_texts.h"

namespace tastrel {

class BasicPage : public Page {
public:
    BasicPage(PageHost& host, quorvi::UINT panel_id, int navigation_index)
        : host_(host), texts_([&host](int number) { return host.Text(number); }), panel_id_(panel_id),
          navigation_index_(navigation_index) {}

    quorvi::UINT PanelId() const override { return panel_id_; }
    int NavigationIndex() const override { return navigation_index_; }
    void OnLanguageChanged() override { texts_.Apply(); }

protected:
    PageHost& host_;
    PageTexts texts_;

private:
    quorvi::UINT panel_id_;
    int navigation_index_;
};

}  // namespace tastrel
