#pragma once
// Music lighting on the lighting page. Keyboards that take streamed colours (device types below 200, and
// those beyond the feature family) show the music picture's settings: the bar and background schemes, the
// amplitude and the background brightness, kept in the music layer. Keyboards of types 200 to 299 run their
// own music effect: its effect, sensitivity, send interval and colour go to the sound capture that sends
// them the loudness. Either way the keyboard view shows the music live, and a sound capture that fails is
// said in the panel.

#include <vector>

#include "app/pages/control_lines.h"
#include "app/pages/page_host.h"
#include "app/pages/page_texts.h"
#include "app/pages/swatch_row.h"
#include "app/window/control_dispatch.h"

namespace quorvi {
class KeyboardCtrl;
class MComboBox;
class MControl;
class MSlider;
class MText;
}  // namespace quorvi

namespace tastrel {

class MusicPanel {
public:
    MusicPanel(PageHost& host, PageTexts& texts);

    void Build(quorvi::MControl& panel, quorvi::KeyboardCtrl& view);
    void Place(quorvi::CRect side);
    void AddRoutes(ControlDispatchTable& table);

    // Shows the controls of the keyboard's kind for a music mode and takes the keyboard's own effect from
    // them; hides them for any other mode.
    void ShowFor(const LightRecord& row, int device_type);
    // Makes the music layer when there is none, then shows it and gives it to the music picture.
    void LoadLayer(const LayoutState& layout);
    // Whether the shown mode is music made by the program's own picture; keyboards that run their own
    // effect take the loudness alone.
    bool ShowsPicture() const { return music_shown_ && !own_effect_; }
    bool ShowsOwnEffect() const { return music_shown_ && own_effect_; }
    // The music picture is rendered only while someone sees it.
    void SetPictureWanted(bool wanted);
    // Whether the sound capture the shown mode needs is failing: the notice shows or goes.
    void ShowCaptureState();
    // The loudness last sent to a keyboard with its own effect, 0..255: the view glows with it.
    void ShowLevel(int level);

private:
    std::vector<quorvi::MControl*> PictureControls() const;
    std::vector<quorvi::MControl*> EffectControls() const;
    // Stores one field of the music layer.
    void StoreLayer(int MusicLayerRecord::*field, int value);
    quorvi::LRESULT OnPictureSetting(quorvi::UINT id);
    quorvi::LRESULT OnEffectSetting(quorvi::UINT id);

    PageHost& host_;
    PageTexts& texts_;
    quorvi::KeyboardCtrl* view_ = nullptr;
    bool music_shown_ = false;
    bool own_effect_ = false;

    quorvi::MText* bar_scheme_label_ = nullptr;
    quorvi::MComboBox* bar_scheme_ = nullptr;
    quorvi::MText* amplitude_label_ = nullptr;
    quorvi::MSlider* amplitude_ = nullptr;
    quorvi::MText* background_label_ = nullptr;
    quorvi::MComboBox* background_ = nullptr;
    quorvi::MText* background_brightness_label_ = nullptr;
    quorvi::MSlider* background_brightness_ = nullptr;

    quorvi::MText* effect_label_ = nullptr;
    quorvi::MComboBox* effect_ = nullptr;
    quorvi::MText* sensitivity_label_ = nullptr;
    quorvi::MSlider* sensitivity_ = nullptr;
    quorvi::MText* interval_label_ = nullptr;
    quorvi::MComboBox* interval_ = nullptr;
    SwatchRow colours_;

    quorvi::MText* notice_ = nullptr;
};

}  // namespace tastrel
