// Twips to pixels and back, and the scale a window font gives.
#include "platform/Twips.h"

#include <cmath>

namespace kestov {

int TwipScale::PixelsX(double twips) const { return static_cast<int>(std::lround(twips * PixelsPerTwipX)); }

int TwipScale::PixelsY(double twips) const { return static_cast<int>(std::lround(twips * PixelsPerTwipY)); }

double TwipScale::TwipsX(int pixels) const { return pixels / PixelsPerTwipX; }

double TwipScale::TwipsY(int pixels) const { return pixels / PixelsPerTwipY; }

TwipScale ScaleForFont(double letterWidthPixels, double oneLineControlPixels, double oneLineControlTwips) {
    TwipScale scale;  // a font without measures keeps 15 twips to the pixel
    if (letterWidthPixels > 0) scale.PixelsPerTwipX = letterWidthPixels / DesignLetterWidthTwips;
    if (oneLineControlPixels > 0 && oneLineControlTwips > 0)
        scale.PixelsPerTwipY = oneLineControlPixels / oneLineControlTwips;
    return scale;
}

}  // namespace kestov
