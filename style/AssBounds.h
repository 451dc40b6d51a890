#pragma once

#include <QString>

// Event text bounded for the preview's renderer: whatever a cue asks for, libass draws it with what
// fits the 384 x 288 frame. Sizes (the more text, the smaller: see GlyphArea), scales, spacing, borders,
// shadows, blurs, shears, drawing levels and the points of drawings and clips are clamped to the limits
// below (values within them, and everything else, pass unchanged), a font size relative to the current
// one becomes the style's (repeated, it would grow without end), and the text is cut after
// MaxEventLength characters. Only what the preview draws is bounded; the files keep the user's text.
QString BoundedEventText(QStringView event);

namespace AssLimits {
constexpr double FontSize = 144;   // at twice its scale, a glyph the frame's height
constexpr double Scale = 200;      // per cent, across and up
constexpr double GlyphArea = 4e6;  // frame points squared: all glyphs of an event at their largest
constexpr double Spacing = 384;    // the frame's width
constexpr double Border = 8;
constexpr double Shadow = 288;
constexpr double Blur = 8;  // \blur and \be alike
constexpr double Shear = 2;
constexpr double DrawingLevel = 16;
constexpr double DrawingExtent = 768;  // twice the frame's width, in frame points
constexpr double Acceleration = 16;    // of \t: from 0 (a jump) to a steep curve, never past its ends
constexpr qsizetype MaxEventLength = 4096;
}  // namespace AssLimits
