// The twips scale a window font gives, and the conversions at that scale.
#include <gtest/gtest.h>

#include "platform/Twips.h"

namespace kestov {
namespace {

TEST(TwipScale, ALetterAndAOneLineControlTakeTheirDesignTwips) {
    // Letters of 7.5 pixels and one-line controls of 22: a letter is 75 twips wide, a control 285 high.
    const TwipScale scale = ScaleForFont(7.5, 22);
    EXPECT_EQ(scale.PixelsX(DesignLetterWidthTwips), 8);  // 7.5 rounds to the nearest pixel
    EXPECT_EQ(scale.PixelsX(10 * DesignLetterWidthTwips), 75);
    EXPECT_EQ(scale.PixelsY(DesignOneLineControlTwips), 22);
    EXPECT_DOUBLE_EQ(scale.TwipsX(75), 750);
    EXPECT_DOUBLE_EQ(scale.TwipsY(22), 285);
}

TEST(TwipScale, AWiderFontOrATallerStyleGivesMorePixelsToATwip) {
    const TwipScale narrow = ScaleForFont(5, 19), wide = ScaleForFont(7, 22);
    EXPECT_LT(narrow.PixelsX(4560), wide.PixelsX(4560));
    EXPECT_LT(narrow.PixelsY(615), wide.PixelsY(615));
}

TEST(TwipScale, AWindowThatPacksItsControlsTighterTakesMorePixelsDown) {
    // The same font, one design with one-line controls of 195 twips: they still get their 21 pixels.
    const TwipScale tight = ScaleForFont(6, 21, 195), usual = ScaleForFont(6, 21);
    EXPECT_EQ(tight.PixelsY(195), 21);
    EXPECT_EQ(usual.PixelsY(285), 21);
    EXPECT_DOUBLE_EQ(tight.PixelsPerTwipX, usual.PixelsPerTwipX);
}

TEST(TwipScale, PixelsAndTwipsGoBackAndForthAtOneScale) {
    const TwipScale scale = ScaleForFont(6.79, 21, 195);
    for (int pixels : {0, 1, 88, 1100}) EXPECT_EQ(scale.PixelsX(scale.TwipsX(pixels)), pixels) << pixels;
    for (int pixels : {0, 1, 60, 700}) EXPECT_EQ(scale.PixelsY(scale.TwipsY(pixels)), pixels) << pixels;
}

TEST(TwipScale, AFontWithoutMeasuresKeepsFifteenTwipsToThePixel) {
    const TwipScale scale = ScaleForFont(0, 0);
    EXPECT_EQ(scale.PixelsX(1440), 96);
    EXPECT_EQ(scale.PixelsY(1440), 96);
}

}  // namespace
}  // namespace kestov
