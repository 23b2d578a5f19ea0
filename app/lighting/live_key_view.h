#pragma once
// What the live lighting step needs of the on-screen keyboard: a colour per key and a repaint. The main
// window hands in its keyboard view behind this.

#include "quorviui/base/colour.h"

namespace tastrel {

class LiveKeyView {
public:
    virtual void SetKeyColor(int key_code, quorvi::ColorRef colour) = 0;
    virtual void Repaint() = 0;

protected:
    ~LiveKeyView() = default;
};

}  // namespace tastrel
