#pragma once
// A picture in a frame that is clicked like a button: the frame image (SetPhotoFrame, four state
// frames) is drawn by the nine-grid rule, the picture (SetImage) by its show mode inside the
// frame's border.

#include "quorviui/controls/mbutton.h"
#include "quorviui/controls/picture_layout.h"

namespace quorvi {

class CPhotoFrame : public MButton {
public:
    CPhotoFrame(MObject* parent, UINT id, CRect rect, BOOL visible = 1, BOOL enabled = 1);

    BOOL SetPhotoFrame(const char* path, int count = kStateCount);
    void SetShowMode(enumShowMode mode, int margin);
    void SetShowModeMID(int left, int top, int right, int bottom);

protected:
    void DrawSkin(DrawContext& cache, const CRect& slot, int frame, int margin) override;

private:
    PictureLayout m_layout;
    const ImgResInfo* m_frame = nullptr;
};

}  // namespace quorvi
