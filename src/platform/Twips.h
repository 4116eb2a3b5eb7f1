// Twips, the unit windows and controls are laid out in, and the scale that turns them into pixels.
// Kestov's window geometry was drawn for an 8-point system font with narrow letters and controls
// that need no room beyond their text; a fixed 1440 twips to the inch cuts the text of wider
// fonts and of styles with margins. So each window takes its scale from its own font: across, a
// letter of the font's average width takes DesignLetterWidthTwips; down, a one-line control as tall
// as the style draws it in that font takes the height the window's design gives such controls.
#pragma once

namespace kestov {

// The width in twips that the geometry allows an average letter (of the 52 letters A-Z, a-z).
constexpr double DesignLetterWidthTwips = 75;
// The height in twips the designs give a one-line text box, check box or command button, unless a
// window's design packs them tighter.
constexpr double DesignOneLineControlTwips = 285;

// How many pixels a twip takes across and down; conversions round to the nearest pixel.
struct TwipScale {
    double PixelsPerTwipX = 1.0 / 15, PixelsPerTwipY = 1.0 / 15;

    int PixelsX(double twips) const;
    int PixelsY(double twips) const;
    double TwipsX(int pixels) const;
    double TwipsY(int pixels) const;
};

// The scale for a font whose letters average `letterWidthPixels` and whose one-line controls the
// style draws `oneLineControlPixels` tall, in a window whose one-line controls are
// `oneLineControlTwips` tall in its design.
TwipScale ScaleForFont(double letterWidthPixels, double oneLineControlPixels,
                       double oneLineControlTwips = DesignOneLineControlTwips);

}  // namespace kestov
