#pragma once
// A short-lived top-level window of the library (a drop-down, a menu, a balloon, a busy window). It
// handles its window exactly like a dialog (background, controls, routing, painting) but is not run
// modally: it reports to an owner object instead, may close itself when it loses activation, and
// may delete itself once its window is gone.

#include "quorviui/core/mdialog.h"

namespace quorvi {

class MPopupWnd : public MDialog {
public:
    explicit MPopupWnd(MObject* owner = nullptr);
    ~MPopupWnd() override;

    // The object the popup reports to.
    virtual MObject* GetParent() const { return m_pOwner; }
    // Asks the window to close; posted, so a handler running inside the popup may call it.
    virtual void CloseWindow();
    // Forwards a notification to the owner; 0 without one.
    LRESULT SendMessageToParent(UINT id, UINT code, WPARAM wparam, LPARAM lparam);

    // The popup deletes itself once its window is destroyed (the object must come from new).
    void SetAutoDelete(bool auto_delete) { m_bAutoDelete = auto_delete; }
    // The popup closes when another window becomes active.
    void SetCloseOnDeactivate(bool close) { m_bCloseOnDeactivate = close; }

    BOOL OnNcActivate(BOOL active) override;
    BOOL PostNcDestroy() override;

protected:
    // Called when the window has gone, before an auto-deleting popup deletes itself.
    virtual void OnWindowGone() {}

    MObject* m_pOwner;

private:
    bool m_bAutoDelete = false;
    bool m_bCloseOnDeactivate = false;
};

}  // namespace quorvi
