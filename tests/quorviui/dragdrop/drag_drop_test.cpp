/*
 * Tests two drag-and-drop paths that both end with the dialog receiving a bitmap by STM_SETIMAGE.
 * One drops picture files from outside through input::DropFiles. The other drags a control whose
 * drag switch is on, and drops it as a picture of itself. The fixture opens one dialog with a
 * single filled RecordingControl and renders it. The tests then inspect the pictures PictureDialog
 * has kept, together with the state of the manager's DragDrop object.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "quorviui/dragdrop/drag_drop.h"
#include "quorviui/os/input_injection.h"
#include "quorviui/os/virtual_keys.h"
#include "tests/quorviui/support/headless_ui.h"
#include "tests/quorviui/support/test_controls.h"

namespace quorvi {
namespace {

using testing::HeadlessUi;
using testing::RecordingControl;
using testing::RecordingDialog;

// A dialog that keeps a copy of every picture handed to it with STM_SETIMAGE.
class PictureDialog : public RecordingDialog {
public:
    using RecordingDialog::RecordingDialog;
    // Takes only bitmap STM_SETIMAGE: the surface behind lparam is copied into pictures and 0
    // returned. Every other message goes on to RecordingDialog.
    LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) override {
        if (msg == STM_SETIMAGE && wparam == IMAGE_BITMAP) {
            pictures.push_back(reinterpret_cast<const Surface*>(lparam)->Copy());
            return 0;
        }
        return RecordingDialog::OnWindowMessage(msg, wparam, lparam);
    }
    std::vector<Surface> pictures;
};

// The colour the control fills its rect with; the dragged picture's centre pixel is checked
// against it.
constexpr Argb kFill{0xFF3366CC};

class DragDropTest : public ::testing::Test {
protected:
    // Builds the dialog with control 5 at (20, 20)-(80, 60), so 60 x 40, and the drag switch as
    // given. The reference is taken before the unique_ptr moves into ui. Pump and Render run
    // before returning, so the control is painted before any input.
    PictureDialog& Open(bool drag_switch) {
        auto dialog = std::make_unique<PictureDialog>([this, drag_switch](RecordingDialog& d, CRect) {
            control = new RecordingControl(&d, 5, {20, 20, 80, 60});
            control->fill = kFill;
            control->SetDragDrop(drag_switch);
            control->SetManager(&d.GetPaintManager());
            d.GetPaintManager().AppendControl(control, kControlList);
        });
        PictureDialog& result = *dialog;
        EXPECT_NE(dialog->Create(0, "Drops", 0x96020000, 0, {100, 100, 400, 300}), 0u);
        ui.Adopt(std::move(dialog));
        ui.Pump();
        ui.Render(result);
        return result;
    }
    // The manager's DragDrop object, whose armed and dragging state the tests query.
    DragDrop& Drags(PictureDialog& dlg) { return *dlg.GetPaintManager().GetDragDrop(); }
    // Writes a PNG of the given size, filled with one colour, into the program folder and returns
    // its path.
    std::string WritePicture(const std::string& name, CSize size, Argb colour) {
        Surface picture(size);
        DrawContext(picture).FillRectReplace(CRect(CPoint(), size), colour);
        const std::string path = ui.ProgramFolder() + name;
        picture.WritePng(path);
        return path;
    }
    // Injects a file drop on the dialog's window, then pumps so the drop is handled before the
    // test checks.
    void Drop(PictureDialog& dlg, const std::vector<std::string>& paths) {
        input::DropFiles(dlg.GetSafeHwnd(), paths);
        ui.Pump();
    }

    HeadlessUi ui;
    RecordingControl* control = nullptr;
};

TEST_F(DragDropTest, ADroppedPictureFileReachesTheWindowOnce) {
    auto& dlg = Open(false);
    const Argb colour(0xFF20A040);
    const std::string picture = WritePicture("drop.png", {30, 20}, colour);
    // Two files are dropped, but only the first, 30 x 20, becomes a picture; the 5 x 5 white one
    // is not delivered.
    Drop(dlg, {picture, WritePicture("second.png", {5, 5}, Argb(0xFFFFFFFF))});
    ASSERT_EQ(dlg.pictures.size(), 1u);
    EXPECT_EQ(dlg.pictures[0].Size(), CSize(30, 20)) << "the first dropped file is the picture";
    EXPECT_EQ(dlg.pictures[0].GetPixel(10, 10), colour);
}

TEST_F(DragDropTest, FilesThatAreNoPicturesAreIgnored) {
    auto& dlg = Open(false);
    const std::string text = ui.ProgramFolder() + "notes.txt";
    std::ofstream(text) << "not a picture";
    // A text file and a path that does not exist both leave pictures empty.
    for (const std::vector<std::string>& drop : {std::vector<std::string>{text}, {ui.ProgramFolder() + "missing.png"}}) {
        Drop(dlg, drop);
        EXPECT_TRUE(dlg.pictures.empty()) << drop[0];
    }
}

TEST_F(DragDropTest, ADraggableControlIsDroppedAsItsPicture) {
    auto& dlg = Open(true);
    ui.MoveTo(dlg, {30, 30});
    // A press on a control with the switch on arms the drag without starting it.
    ui.Press(dlg, {30, 30});
    EXPECT_TRUE(Drags(dlg).IsArmed());
    // A move of (3, 4) from the press stays within the threshold. The move to (60, 80) goes past
    // it and starts the drag.
    ui.MoveTo(dlg, {33, 34});
    EXPECT_FALSE(Drags(dlg).IsDragging()) << "within the drag threshold";
    ui.MoveTo(dlg, {60, 80});
    ASSERT_TRUE(Drags(dlg).IsDragging());
    const CDragSourceHelper* image = Drags(dlg).GetDragImage();
    ASSERT_NE(image, nullptr);
    // The drag image has the control's size of 60 x 40.
    EXPECT_EQ(image->GetScreenRect().Size(), CSize(60, 40));
    ui.MoveTo(dlg, {150, 120});
    // The pointer is converted to screen coordinates, because the drag image's rect is given on
    // screen.
    const CPoint pointer = WindowSystem::Instance().ClientToScreen(dlg.GetSafeHwnd(), {150, 120});
    EXPECT_EQ(image->GetScreenRect().CenterPoint(), pointer) << "the picture follows the pointer";
    // Release ends the drag and delivers one picture of the control; its centre pixel (30, 20)
    // carries kFill.
    ui.Release(dlg, {150, 120});
    EXPECT_FALSE(Drags(dlg).IsDragging());
    EXPECT_EQ(Drags(dlg).GetDragImage(), nullptr);
    ASSERT_EQ(dlg.pictures.size(), 1u);
    EXPECT_EQ(dlg.pictures[0].Size(), CSize(60, 40));
    EXPECT_EQ(dlg.pictures[0].GetPixel(30, 20), kFill);
    EXPECT_EQ(control->calls.back(), "lup") << "the dragged control is released";
}

TEST_F(DragDropTest, EscapeCancelsADrag) {
    auto& dlg = Open(true);
    ui.MoveTo(dlg, {30, 30});
    ui.Press(dlg, {30, 30});
    ui.MoveTo(dlg, {90, 90});
    ASSERT_TRUE(Drags(dlg).IsDragging());
    // Escape ends the drag before the release, so the later release delivers no picture.
    ui.Key(dlg, VK_ESCAPE);
    EXPECT_FALSE(Drags(dlg).IsDragging());
    ui.Release(dlg, {90, 90});
    EXPECT_TRUE(dlg.pictures.empty());
}

TEST_F(DragDropTest, NothingDragsWithoutTheDragSwitch) {
    auto& dlg = Open(false);
    ui.MoveTo(dlg, {30, 30});
    ui.Press(dlg, {30, 30});
    // Without the switch the press does not arm, and no move starts dragging, however far it goes.
    EXPECT_FALSE(Drags(dlg).IsArmed());
    for (CPoint p : {CPoint(60, 50), CPoint(150, 150), CPoint(250, 180)}) {
        ui.MoveTo(dlg, p);
        EXPECT_FALSE(Drags(dlg).IsDragging());
    }
    ui.Release(dlg, {250, 180});
    EXPECT_TRUE(dlg.pictures.empty());
    // A disabled control with the switch on does not drag either.
    control->SetDragDrop(1);
    control->SetEnabled(0);
    ui.MoveTo(dlg, {30, 30});
    ui.Press(dlg, {30, 30});
    EXPECT_FALSE(Drags(dlg).IsArmed());
}

}  // namespace
}  // namespace quorvi
