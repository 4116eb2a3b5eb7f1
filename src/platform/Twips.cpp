// Twips to pixels and back.
#include "platform/Twips.h"

#include <cmath>

namespace kestov {

int TwipsToPixels(double twips, double dotsPerInch) {
    return static_cast<int>(std::lround(twips * dotsPerInch / 1440.0));
}

double PixelsToTwips(int pixels, double dotsPerInch) { return pixels * 1440.0 / dotsPerInch; }

}  // namespace kestov
