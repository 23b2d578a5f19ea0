#pragma once
// A button that counts down ten seconds once started, showing "title(Ns)", and then reports a click
// by itself (notification 2), as if the user had pressed it. A real click ends the countdown too.

#include "quorviui/controls/mbutton.h"

namespace quorvi {

class CTimerButton : public MButton {
public:
    static constexpr std::uint64_t kCountdownMs = 10000;
    static constexpr int kDefaultFrameSize = 4;

    CTimerButton(MObject* parent, UINT id, CRect rect, const char* title = nullptr, BOOL visible = 1, BOOL enabled = 1);

    void InitControl(PaintManager* manager) override;
    // Starts (1) or stops (0) the countdown; ignored while disabled. Returns whether it runs.
    BOOL SetRun(BOOL run);
    BOOL IsRun() const { return m_bRunning; }
    // Whole seconds left, as the caption shows them (0 when not running).
    int GetRemainingSeconds() const { return m_bRunning ? m_nShownSeconds : 0; }
    BOOL OnControlTimer() override;

protected:
    std::string GetCaptionText() const override;
    void OnClicked() override;

private:
    int SecondsLeftAt(std::uint64_t now) const;

    std::uint64_t m_startMs = 0;
    int m_nShownSeconds = 0;
};

}  // namespace quorvi
