#pragma once
// The root of every control, dialog and popup window: a class name for run-time identification and
// the two ways a child reaches its owner, notifications and repaint requests.

#include <cstring>

#include "quorviui/base/geometry.h"
#include "quorviui/os/messages.h"

namespace quorvi {

class MControl;

class MObject {
public:
    virtual ~MObject() = default;

    // 1 when GetClassName() equals `name` exactly, else 0.
    virtual int IsClass(const char* name) {
        const char* own = GetClassName();
        return own && name && std::strcmp(own, name) == 0 ? 1 : 0;
    }
    virtual const char* GetClassName() const { return nullptr; }
    virtual const char* GetObjectClass() { return nullptr; }
    virtual const char* BaseObjectClassName() { return nullptr; }
    // A notification from a child control.
    virtual LRESULT OnBaseMessage(UINT /*id*/, UINT /*code*/, WPARAM /*wparam*/, LPARAM /*lparam*/) { return 0; }
    // A child asks its owner to repaint `rect` (window coordinates); `reset` drops cached drawings.
    virtual LRESULT OnControlUpdate(CRect /*rect*/, BOOL /*reset*/, MControl* /*control*/) { return 0; }
};

}  // namespace quorvi
