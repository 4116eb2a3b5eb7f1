// Twips, the unit windows and controls are laid out in: 1440 to the inch at the screen's logical DPI.
#pragma once

namespace kestov {

// Converts twips to whole pixels at `dotsPerInch` (rounded to the nearest pixel), and back.
int TwipsToPixels(double twips, double dotsPerInch);
double PixelsToTwips(int pixels, double dotsPerInch);

}  // namespace kestov
