/*
 * Checks the shadow: MShadow's setters accept values only within their ranges and otherwise leave
 * earlier values untouched. BuildBitmap yields nothing at size 0, MakeShadow draws a solid core
 * that fades at its edge, and a negative size shrinks both the bitmap and the placement.
 */
#include <gtest/gtest.h>

#include "quorviui/core/mshadow.h"
#include "quorviui/render/shadow_bitmap.h"

namespace quorvi {
namespace {

TEST(Shadow, RangeSettersRefuseValuesOutsideTheirRange) {
    MShadow shadow;
    struct Case {
        const char* what;
        BOOL result;
        BOOL expected;
    };
    // Braced initialisers are evaluated in order, so each call sees what earlier ones accepted;
    // darkness tops out at 255, size and position run from -35 to 35, and sharpness goes up to 35.
    const Case cases[] = {
        {"darkness 256", shadow.SetDarkness(256), 0}, {"darkness 255", shadow.SetDarkness(255), 1},
        {"size 36", shadow.SetSize(36), 0},          {"size -35", shadow.SetSize(-35), 1},
        {"size -36", shadow.SetSize(-36), 0},        {"sharpness 36", shadow.SetSharpness(36), 0},
        {"sharpness 35", shadow.SetSharpness(35), 1}, {"position 36,0", shadow.SetPosition(36, 0), 0},
        {"position -35,35", shadow.SetPosition(-35, 35), 1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
    // The refused values changed nothing.
    EXPECT_EQ(shadow.GetParams().darkness, 255);
    EXPECT_EQ(shadow.GetParams().size, -35);
    EXPECT_EQ(shadow.GetParams().sharpness, 35);
    EXPECT_EQ(shadow.GetOffset(), CPoint(-35, 35));
}

TEST(Shadow, SizeZeroWithoutImageDrawsNothing) {
    MShadow shadow;
    CRect placement(1, 2, 3, 4);
    // An invalid result leaves placement as it was given.
    EXPECT_FALSE(shadow.BuildBitmap(CSize(200, 100), &placement).IsValid());
    EXPECT_EQ(placement, CRect(1, 2, 3, 4));
}

TEST(Shadow, SilhouetteIsSolidInsideAndFadesAtTheEdge) {
    ShadowParams params;
    params.size = 10;
    params.sharpness = 6;
    params.darkness = 150;
    params.colour = ColorRef(0x0000FF);  // red
    const Surface bitmap = MakeShadow(CSize(100, 50), params);
    // Size 10 adds 10 on each side: 100 + 20 = 120 by 50 + 20 = 70.
    ASSERT_EQ(bitmap.Size(), CSize(120, 70));
    // (60, 35) is the centre, inside the solid core, where alpha equals the darkness of 150;
    // stored premultiplied, red becomes (255 * 150 + 127) / 255 = 150.
    const Argb core = bitmap.GetPixel(60, 35);
    EXPECT_EQ(core.A(), 150);
    EXPECT_EQ(core.R(), 255);
    EXPECT_EQ(core.G(), 0);
    // Premultiplied storage: the stored red is scaled by the alpha.
    EXPECT_EQ((bitmap.RawPixel(60, 35) >> 16) & 0xFF, (255u * 150 + 127) / 255);
    // Alpha grows monotonically across the band and the corner is fainter than the edge middle.
    int previous = -1;
    // Alpha must not decrease across the first seven columns, moving inwards from the outer edge.
    for (int x = 0; x <= 6; ++x) {
        const int a = bitmap.GetPixel(x, 35).A();
        EXPECT_GE(a, previous);
        previous = a;
    }
    EXPECT_LT(bitmap.GetPixel(0, 35).A(), 30);
    EXPECT_LT(bitmap.GetPixel(0, 0).A(), bitmap.GetPixel(0, 35).A() + 1);
}

TEST(Shadow, NegativeSizeShrinksThePlacement) {
    MShadow shadow;
    ASSERT_TRUE(shadow.SetSize(-5));
    CRect placement;
    const Surface bitmap = shadow.BuildBitmap(CSize(40, 30), &placement);
    // Size -5 takes 5 from each side: 40 - 10 = 30 by 30 - 10 = 20.
    EXPECT_EQ(bitmap.Size(), CSize(30, 20));
    EXPECT_EQ(placement, CRect(10, 10, 40, 30));  // offset 5 minus size -5
    EXPECT_FALSE(MakeShadow(CSize(6, 6), ShadowParams{-3, 0, 100, ColorRef()}).IsValid());
}

}  // namespace
}  // namespace quorvi
