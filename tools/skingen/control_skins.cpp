/*
 * Paints the skin pictures of the clickable controls into Canvas strips with the painters and
 * theme colours of paint.h. Most functions hand RenderStrip a frame size, a frame count and a
 * lambda. The lambda turns its frame index into a State with StateOfFrame, picks colours for that
 * state (mostly through NeutralLook or AccentLook) and draws in coordinates that start at 0,0.
 * Check-type controls ask for eight frames and use IsCheckedFrame to choose the checked look.
 * PaintProgressBar and PaintSliderTrack draw one picture straight onto a Canvas instead of a
 * strip.
 */
#include "tools/skingen/control_skins.h"

#include <cmath>

#include "tools/skingen/paint.h"

namespace tastrel::skingen {
namespace {

// Unchecked frames of check-type controls use the field look, checked frames the accent look.
StateLook ChoiceLook(int frame) {
    const State state = StateOfFrame(frame);
    if (IsCheckedFrame(frame)) return AccentLook(state);
    StateLook look = NeutralLook(state);
    // Only the unchecked Normal and Hover frames get kField for both gradient stops, so they paint
    // flat; Pressed and Disabled keep NeutralLook's colours unchanged.
    if (state == State::Normal || state == State::Hover) look.top = look.bottom = theme::kField;
    return look;
}

}  // namespace

Canvas PaintPushButton() {
    return RenderStrip(100, 30, 4, [](cairo_t* cr, int frame) {
        const State state = StateOfFrame(frame);
        // The state goes both to AccentLook for the colours and to PaintRaised itself, with corner
        // radius 4.
        PaintRaised(cr, {0, 0, 100, 30}, 4, state, AccentLook(state));
    });
}

Canvas PaintEditField() {
    return RenderStrip(60, 28, 4, [](cairo_t* cr, int frame) {
        const Box box{0, 0, 60, 28};
        const State state = StateOfFrame(frame);
        // Each state matches at most one of the ifs below, so Normal keeps kField with kEdge and
        // every other state replaces one or both colours; Pressed takes the kFieldEditing fill
        // with an accent edge.
        Rgb fill = theme::kField, edge = theme::kEdge;
        if (state == State::Hover) edge = theme::kEdgeHover;
        if (state == State::Pressed) fill = theme::kFieldEditing, edge = theme::kAccent;
        if (state == State::Disabled) fill = theme::kControlDisabled, edge = theme::kEdgeDisabled;
        FillRounded(cr, box, 3, fill);
        // A faint shadow under the top edge makes the field read as sunk into the panel.
        if (state != State::Disabled) {
            // The shadow is one pixel tall at y 1 and runs from x 3 to 57, so it stops 3 pixels
            // short of each side, where the radius-3 corners curve.
            cairo_rectangle(cr, 3, 1, 54, 1);
            SetColour(cr, Rgb{}, 0.4);
            cairo_fill(cr);
        }
        // The edge is stroked last so it lies over both the fill and the ends of the shadow.
        StrokeRoundedInside(cr, box, 3, edge);
    });
}

Canvas PaintComboBox() {
    return RenderStrip(120, 30, 4, [](cairo_t* cr, int frame) {
        const State state = StateOfFrame(frame);
        const StateLook look = NeutralLook(state);
        PaintRaised(cr, {0, 0, 120, 30}, 4, state, look);
        // The drop-down part lives inside the right 30 pixels so it survives stretching.
        cairo_rectangle(cr, 120 - 29, 7, 1, 16);
        SetColour(cr, look.edge, 0.8);
        cairo_fill(cr);
        // The separator sits at x 91 and runs from y 7 to 23, centred in the 30-pixel height; the
        // 14-pixel chevron spans x 97 to 111, so both stay within x 90 to 120.
        DrawGlyph(cr, glyph::ChevronDown, 120 - 23, 8, 14, look.glyph);
    });
}

Canvas PaintCheckBox() {
    return RenderStrip(18, 18, 8, [](cairo_t* cr, int frame) {
        // The box is inset one pixel in the 18×18 frame; the 14-pixel check at 2,2 spans 2 to 16,
        // so it is centred the same way.
        const Box box{1, 1, 16, 16};
        const StateLook look = ChoiceLook(frame);
        FillRoundedGradient(cr, box, 3, look.top, look.bottom);
        StrokeRoundedInside(cr, box, 3, look.edge);
        if (IsCheckedFrame(frame)) {
            const bool disabled = StateOfFrame(frame) == State::Disabled;
            DrawGlyph(cr, glyph::Check, 2, 2, 14, disabled ? theme::kGlyphDisabled : theme::kGlyphBright);
        }
    });
}

Canvas PaintRadioBox() {
    return RenderStrip(18, 18, 8, [](cairo_t* cr, int frame) {
        const StateLook look = ChoiceLook(frame);
        // The radius-7.5 circle around 9,9 spans 1.5 to 16.5, and the 1-pixel stroke centred on it
        // reaches 1 and 17, matching the check box's box; fill_preserve keeps the path so the same
        // circle can then be stroked.
        cairo_arc(cr, 9, 9, 7.5, 0, 2 * M_PI);
        SetColour(cr, look.bottom);
        cairo_fill_preserve(cr);
        SetColour(cr, look.edge);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        if (IsCheckedFrame(frame)) {
            const bool disabled = StateOfFrame(frame) == State::Disabled;
            // The checked dot has radius 3.5; disabled frames draw it in kGlyphDisabled instead of
            // kGlyphBright.
            cairo_arc(cr, 9, 9, 3.5, 0, 2 * M_PI);
            SetColour(cr, disabled ? theme::kGlyphDisabled : theme::kGlyphBright);
            cairo_fill(cr);
        }
    });
}

Canvas PaintDirectionButton(Glyph arrow) {
    return RenderStrip(32, 32, 8, [arrow](cairo_t* cr, int frame) {
        const State state = StateOfFrame(frame);
        const StateLook look = IsCheckedFrame(frame) ? AccentLook(state) : NeutralLook(state);
        PaintRaised(cr, {0, 0, 32, 32}, 5, state, look);
        // An 18-pixel glyph at 7,7 leaves 7 pixels on each side of the 32-pixel frame.
        DrawGlyph(cr, arrow, 7, 7, 18, look.glyph);
    });
}

Canvas PaintIconButton(Glyph glyph, int frame_size, int glyph_size, IconTone tone) {
    // Per state: the plate behind the glyph (none when `plate` is false), its edge and the glyph.
    struct Look {
        bool plate;
        Rgb fill, edge, glyph;
    };
    const Rgb hover_glyph = tone == IconTone::Destructive ? theme::kDanger : theme::kGlyphBright;
    const Rgb pressed_glyph = tone == IconTone::Destructive ? theme::kDanger : theme::kAccent;
    // Indexed by frame % 4 in the order normal, hover, pressed, disabled; the normal and disabled
    // entries have no plate, so those frames draw the glyph alone. The pressed close plate and its
    // edge both use kDanger mixed with Rgb{} at 0.3.
    const Look looks[4] = {
        {false, {}, {}, theme::kGlyph},
        tone == IconTone::Close ? Look{true, theme::kDanger, theme::kDanger, theme::kGlyphBright}
                                : Look{true, theme::kControlHover, theme::kEdge, hover_glyph},
        tone == IconTone::Close ? Look{true, theme::kDanger.Mix(Rgb{}, 0.3), theme::kDanger.Mix(Rgb{}, 0.3),
                                       theme::kGlyphBright}
                                : Look{true, theme::kControlPressed, theme::kAccentDeep, pressed_glyph},
        {false, {}, {}, theme::kGlyphDisabled},
    };
    // The [=] capture copies looks, glyph and the sizes into the lambda, so nothing refers to
    // locals that end when this function returns.
    return RenderStrip(frame_size, frame_size, 4, [=](cairo_t* cr, int frame) {
        const Look& look = looks[frame % 4];
        const Box box{0, 0, double(frame_size), double(frame_size)};
        if (look.plate) {
            FillRounded(cr, box, 5, look.fill);
            StrokeRoundedInside(cr, box, 5, look.edge);
        }
        // Centres the glyph: a 28-pixel frame with a 16-pixel glyph gives offset 6, while an odd
        // difference such as 28 and 15 gives 6.5.
        const double offset = (frame_size - glyph_size) / 2.0;
        DrawGlyph(cr, glyph, offset, offset, glyph_size, look.glyph);
    });
}

Canvas PaintKeyCap() {
    return RenderStrip(40, 28, 4, [](cairo_t* cr, int frame) {
        const State state = StateOfFrame(frame);
        const Box box{0, 0, 40, 28};
        // Pressed borrows the accent resting look rather than AccentLook(Pressed); every other
        // state uses the neutral look.
        StateLook look = state == State::Pressed ? AccentLook(State::Normal) : NeutralLook(state);
        // The darker skirt shows two pixels below the cap's face.
        FillRounded(cr, box, 4, look.bottom.Mix(Rgb{}, 0.45));
        // The face {1,1,38,25} ends at y 26, so the skirt filled under it shows in rows 26 to 28
        // and in a one-pixel band at the top and sides.
        FillRoundedGradient(cr, {1, 1, 38, 25}, 3.5, look.top, look.bottom);
        StrokeRoundedInside(cr, box, 4, look.edge);
    });
}

Canvas PaintSpinArrow(Glyph chevron) {
    return RenderStrip(16, 12, 4, [chevron](cairo_t* cr, int frame) {
        const State state = StateOfFrame(frame);
        // Normal draws only the dim chevron; hover and pressed first paint a radius-2 plate over
        // the whole frame.
        Rgb colour = theme::kGlyphDim;
        if (state == State::Hover) {
            FillRounded(cr, {0, 0, 16, 12}, 2, theme::kControlHover);
            colour = theme::kGlyphBright;
        } else if (state == State::Pressed) {
            FillRounded(cr, {0, 0, 16, 12}, 2, theme::kControlPressed);
            colour = theme::kAccent;
        } else if (state == State::Disabled) {
            colour = theme::kGlyphDisabled;
        }
        // The 14-pixel glyph at x 1 spans 1 to 15, centring it across the 16-pixel width.
        DrawGlyph(cr, chevron, 1, -3, 14, colour);
    });
}

Canvas PaintPaletteThumb() {
    return RenderStrip(10, 12, 4, [](cairo_t* cr, int frame) {
        const Rgb colours[] = {theme::kGlyph, theme::kGlyphBright, theme::kAccent, theme::kGlyphDisabled};
        // A left-pointing triangle with its tip at 1,6 and its base at x 9 from 1.5 to 10.5,
        // symmetric about y 6; frame % 4 picks the fill in normal, hover, pressed, disabled order.
        cairo_move_to(cr, 1, 6);
        cairo_line_to(cr, 9, 1.5);
        cairo_line_to(cr, 9, 10.5);
        cairo_close_path(cr);
        SetColour(cr, colours[frame % 4]);
        cairo_fill(cr);
    });
}

Canvas PaintListBullet() {
    return RenderStrip(12, 12, 2, [](cairo_t* cr, int frame) {
        // Frame 0 is a hollow dim ring. Frame 1 is an accent dot of radius 3.5 inside a faint halo
        // of radius 5.5, and the halo's fill clears the path so the two arcs are not joined.
        if (frame == 0) {
            cairo_arc(cr, 6, 6, 3.5, 0, 2 * M_PI);
            SetColour(cr, theme::kGlyphDim);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            return;
        }
        cairo_arc(cr, 6, 6, 5.5, 0, 2 * M_PI);
        SetColour(cr, theme::kAccent, 0.28);
        cairo_fill(cr);
        cairo_arc(cr, 6, 6, 3.5, 0, 2 * M_PI);
        SetColour(cr, theme::kAccent);
        cairo_fill(cr);
    });
}

Canvas PaintDeviceEntry() {
    return RenderStrip(80, 56, 4, [](cairo_t* cr, int frame) {
        const Box box{0, 0, 80, 56};
        const State state = StateOfFrame(frame);
        Rgb fill = theme::kPanel, edge = theme::kEdge;
        // Pressed fills with kFrameBorder mixed with kPanel at 0.45 and takes an accent edge; all
        // states share radius 6.
        if (state == State::Hover) fill = theme::kControlHover, edge = theme::kEdgeHover;
        if (state == State::Pressed) fill = theme::kFrameBorder.Mix(theme::kPanel, 0.45), edge = theme::kAccent;
        if (state == State::Disabled) fill = theme::kControlDisabled, edge = theme::kEdgeDisabled;
        FillRounded(cr, box, 6, fill);
        StrokeRoundedInside(cr, box, 6, edge);
    });
}

Canvas PaintScrollBar(bool vertical) {
    // The bar is 7 pixels thick and drawn nine-grid with margin 3, so the long axis may be any length;
    // 30 leaves the rounded ends room and a plain middle to stretch.
    constexpr int kThick = 7, kLong = 30;
    // Vertical gives 7×30 frames and horizontal 30×7; radius 3.5 is half the thickness, so both
    // ends are full semicircles.
    const int w = vertical ? kThick : kLong, h = vertical ? kLong : kThick;
    return RenderStrip(w, h, 2, [w, h](cairo_t* cr, int frame) {
        const Box box{0, 0, double(w), double(h)};
        if (frame == 0) {
            // The track is only a faint groove so the content, not the bar, holds the eye.
            FillRounded(cr, box, kThick / 2.0, theme::kField.Mix(theme::kGlyphBright, 0.04));
            // The track edge is drawn at 0.55 alpha.
            StrokeRoundedInside(cr, box, kThick / 2.0, theme::kEdge, 0.55);
            return;
        }
        // Frame 1 is the thumb: the fill is inset one pixel with radius 2.5 so its curve follows
        // the 3.5 outer radius, then an edge at 0.8 alpha goes over the full box.
        FillRounded(cr, box.Inset(1), kThick / 2.0 - 1, theme::kGlyphDim);
        StrokeRoundedInside(cr, box, kThick / 2.0, theme::kEdgeHover, 0.8);
    });
}

Canvas PaintSwitch(bool on) {
    return RenderStrip(36, 20, 4, [on](cairo_t* cr, int frame) {
        const State state = StateOfFrame(frame);
        const Box box{0, 0, 36, 20};
        if (on) {
            const StateLook look = AccentLook(state);
            FillRoundedGradient(cr, box, 10, look.top, look.bottom);
            StrokeRoundedInside(cr, box, 10, look.edge);
        } else {
            const StateLook look = NeutralLook(state);
            // Off frames fill flat, with kControlDisabled when disabled and kField otherwise, and
            // take only the edge from NeutralLook.
            FillRounded(cr, box, 10, state == State::Disabled ? theme::kControlDisabled : theme::kField);
            StrokeRoundedInside(cr, box, 10, look.edge);
        }
        // The knob sits at the end the switch points to; pressed, it swells towards the middle.
        const double radius = state == State::Pressed ? 7.5 : 7;
        // Resting, the knob centre is at 26 (on) or 10 (off) with radius 7, so its outer side is
        // at 33 or 3. Pressed moves the centre half a pixel inward and grows the radius to 7.5,
        // which keeps that outer side fixed.
        const double cx = on ? 36 - 10 - (state == State::Pressed ? 0.5 : 0) : 10 + (state == State::Pressed ? 0.5 : 0);
        Rgb knob = on ? theme::kGlyphBright : theme::kGlyph;
        // Hover brightens the knob in both positions, and the disabled check comes last so it
        // overrides the colour.
        if (state == State::Hover) knob = theme::kGlyphBright;
        if (state == State::Disabled) knob = theme::kGlyphDisabled;
        cairo_arc(cr, cx, 10, radius, 0, 2 * M_PI);
        SetColour(cr, knob);
        cairo_fill(cr);
    });
}

Canvas PaintProgressBar(bool done) {
    // The bar keeps caps of half the control's height (at most half the picture's width) and
    // stretches the rest, so the picture is wide enough to leave a middle for any usual height.
    Canvas canvas(60, 10);
    const Box box{0, 0, 60, 10};
    if (done) {
        FillRoundedGradient(canvas.Cr(), box, 5, theme::kAccentBright, theme::kAccent);
    } else {
        FillRounded(canvas.Cr(), box, 5, theme::kField);
        StrokeRoundedInside(canvas.Cr(), box, 5, theme::kEdge);
    }
    return canvas;
}

Canvas PaintSliderTrack() {
    // A 20×4 bar with radius 2, half its height, filled with the edge colour.
    Canvas canvas(20, 4);
    FillRounded(canvas.Cr(), {0, 0, 20, 4}, 2, theme::kEdge);
    return canvas;
}

Canvas PaintSliderThumb() {
    return RenderStrip(14, 14, 4, [](cairo_t* cr, int frame) {
        const State state = StateOfFrame(frame);
        // Both arrays are indexed by int(state), so their entries must follow the order of State's
        // enumerators.
        const Rgb fill[] = {theme::kGlyph, theme::kGlyphBright, theme::kAccentBright, theme::kGlyphDisabled};
        const Rgb ring[] = {theme::kEdge, theme::kAccent, theme::kAccent, theme::kEdgeDisabled};
        cairo_arc(cr, 7, 7, 6.5, 0, 2 * M_PI);
        SetColour(cr, ring[int(state)]);
        cairo_fill(cr);
        // Pressed shrinks the inner fill from radius 5 to 4, widening the ring around it from 1.5
        // to 2.5 pixels.
        cairo_arc(cr, 7, 7, state == State::Pressed ? 4 : 5, 0, 2 * M_PI);
        SetColour(cr, fill[int(state)]);
        cairo_fill(cr);
    });
}

}  // namespace tastrel::skingen
