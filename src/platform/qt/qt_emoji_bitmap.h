#pragma once

#include <QImage>
#include <QString>

#include <optional>

// A colour emoji drawn straight from the colour font's bitmaps, decoded once. Qt decodes a colour
// glyph's bitmap (a PNG) each time it shapes, measures or draws it at a size the font has no
// bitmaps for, five times for one emoji drawn once.
namespace zembrel::platform::qt {

struct EmojiBitmap {
    QImage glyph; // the font's bitmap
    int left = 0; // from the pen to the bitmap's left edge, in pixels at the bitmaps' size
    int top = 0; // from the baseline up to its top edge
    qreal advance = 0;
    qreal ascent = 0; // the font's, at the bitmaps' size
};

// The picture of emoji in the colour emoji family at the size of its bitmaps, where emoji is one
// character (with or without the emoji presentation selector) the family has a bitmap for;
// nothing otherwise (a sequence, a font of outlines or layers), and the caller draws it another
// way.
// May be called from any thread.
std::optional<EmojiBitmap> emojiBitmap(const QString& emoji);

// As emojiBitmap, for the colour emoji family's glyph numbered glyph: the one its rules join a
// sequence into, as Qt's shaping finds it.
std::optional<EmojiBitmap> emojiGlyphBitmap(unsigned glyph);

// An emoji's picture and metrics at a row's size.
struct ScaledEmoji {
    QImage picture; // for the device's pixel ratio
    qreal advance = 0;
    qreal ascent = 0;
};

// What scales emojiBitmap's pictures to a row's size: the colour emoji font's ascent and height
// there, against its ascent at the bitmaps' size. Made on the user interface thread.
struct EmojiScale {
    qreal ascent = 0;
    qreal height = 0;
    qreal scale = 1;
    qreal pixelRatio = 1;
};

// emojiBitmap's picture scaled as Qt scales a colour glyph's bitmap; nothing where emojiBitmap
// gives nothing. May be called from any thread.
std::optional<ScaledEmoji> scaledEmoji(const QString& emoji, const EmojiScale& scale);
// The same for emojiGlyphBitmap's picture.
std::optional<ScaledEmoji> scaledEmojiGlyph(unsigned glyph, const EmojiScale& scale);

// The ascent of the colour emoji family's bitmaps, or 0 where it has none.
qreal emojiBitmapAscent();

} // namespace zembrel::platform::qt
