/*
 * Loads colour glyphs through FreeType from the family colourEmojiFamily names and turns them into
 * QImages, at the font's own bitmap size or scaled to a row. Callers share one face, opened on
 * first use, and hold faceInUse while they touch it, as each glyph load overwrites the face's
 * slot. What leaves the lock is a copy, so scaling runs outside it. Without a usable face the
 * pictures come back as nullopt and the ascent as 0.
 */
#include "platform/qt/qt_emoji_bitmap.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <QPainter>
#include <QSysInfo>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/qt/qt_list_fonts.h"

namespace zembrel::platform::qt {

namespace {

// The colour emoji family's face at its largest bitmaps, opened once, for the program's life.
class BitmapFace {
public:
    // Every failure leaves face_ null, so callers need test only that pointer; a face left open
    // has colour, fixed sizes and one of them selected.
    BitmapFace()
    {
        if (colourEmojiFamily().isEmpty() || FT_Init_FreeType(&library_) != 0)
            return;
        const auto file = fileOf(colourEmojiFamily());
        if (file.first.isEmpty() ||
            FT_New_Face(library_, file.first.toLocal8Bit().constData(), file.second, &face_) != 0) {
            face_ = nullptr;
            return;
        }
        if (!FT_HAS_COLOR(face_) || !FT_HAS_FIXED_SIZES(face_) || face_->num_fixed_sizes < 1) {
            close();
            return;
        }
        // The tallest bitmaps keep the most detail when scaled: with y_ppem of 32, 109 and 64,
        // index 1 is taken.
        int largest = 0;
        for (int i = 1; i < face_->num_fixed_sizes; ++i) {
            if (face_->available_sizes[i].y_ppem > face_->available_sizes[largest].y_ppem)
                largest = i;
        }
        // Selecting a size also fills face->size->metrics, from which the ascent is read later.
        if (FT_Select_Size(face_, largest) != 0)
            close();
    }
    ~BitmapFace()
    {
        // The face goes before its library, which would free it too and leave face_ dangling.
        close();
        if (library_ != nullptr)
            FT_Done_FreeType(library_);
    }
    BitmapFace(const BitmapFace&) = delete;
    BitmapFace& operator=(const BitmapFace&) = delete;

    FT_Face face() const { return face_; }

private:
    // The file and face index fontconfig has for family.
    static std::pair<QString, int> fileOf(const QString& family)
    {
        std::pair<QString, int> found{QString(), 0};
        const QByteArray name = family.toUtf8();
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
        // Lists installed fonts rather than matching one, so an absent family gives an empty set
        // and not a substitute; the first entry is used.
        FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
        FcChar8* file = nullptr;
        int index = 0;
        if (fonts != nullptr && fonts->nfont > 0 &&
            FcPatternGetString(fonts->fonts[0], FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(fonts->fonts[0], FC_INDEX, 0, &index);
            // file points into the font set's pattern, so it is copied before the set is
            // destroyed.
            found = {QString::fromLocal8Bit(reinterpret_cast<const char*>(file)), index};
        }
        if (fonts != nullptr)
            FcFontSetDestroy(fonts);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        return found;
    }

    void close()
    {
        if (face_ != nullptr)
            FT_Done_Face(face_);
        face_ = nullptr;
    }

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

const BitmapFace& bitmapFace()
{
    static const BitmapFace face;
    return face;
}

// The one character of emoji, or 0.
char32_t onlyCharacter(const QString& emoji)
{
    // In UTF-32 a surrogate pair counts as one: U+2764 U+FE0F gives U+2764, while U+1F44D U+1F3FD
    // stays two characters and gives 0.
    auto characters = emoji.toUcs4();
    if (!characters.isEmpty() && characters.back() == 0xFE0F)
        characters.removeLast();
    return characters.size() == 1 ? characters.front() : 0;
}

// FreeType's face is for one thread at a time.
std::mutex& faceInUse()
{
    static std::mutex inUse;
    return inUse;
}

// The bitmap of the face's glyph; face is in use by this thread.
std::optional<EmojiBitmap> bitmapOfGlyph(FT_Face face, FT_UInt glyph)
{
    // Glyph 0 is the font's missing glyph, which FT_Get_Char_Index returns for an unmapped
    // character.
    if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_COLOR) != 0)
        return std::nullopt;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA || bitmap.pitch <= 0)
        return std::nullopt;
    EmojiBitmap result;
    // As Qt measures a colour glyph: its advance rounded to whole pixels, the size's ascent.
    result.advance = std::round(static_cast<qreal>(slot->metrics.horiAdvance) / 64);
    // FreeType gives these metrics in 64ths of a pixel: an ascender of 6080 is 95 pixels.
    result.ascent = static_cast<qreal>(face->size->metrics.ascender) / 64;
    result.left = slot->bitmap_left;
    result.top = slot->bitmap_top;
    // This QImage constructor only wraps the slot's buffer, which the next load overwrites; copy()
    // gives the result its own pixels.
    result.glyph = QImage(bitmap.buffer, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), bitmap.pitch,
                          QImage::Format_ARGB32_Premultiplied)
                       .copy();
    return result;
}

} // namespace

qreal emojiBitmapAscent()
{
    const std::lock_guard lock(faceInUse());
    FT_Face face = bitmapFace().face();
    return face != nullptr ? static_cast<qreal>(face->size->metrics.ascender) / 64 : 0;
}

std::optional<EmojiBitmap> emojiBitmap(const QString& emoji)
{
    // FreeType's colour pixels are premultiplied BGRA bytes: Qt's ARGB32 on a little-endian
    // machine only.
    if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        return std::nullopt;
    const char32_t c = onlyCharacter(emoji);
    if (c == 0)
        return std::nullopt;
    const std::lock_guard lock(faceInUse());
    FT_Face face = bitmapFace().face();
    if (face == nullptr)
        return std::nullopt;
    return bitmapOfGlyph(face, FT_Get_Char_Index(face, c));
}

std::optional<EmojiBitmap> emojiGlyphBitmap(unsigned glyph)
{
    // As above.
    if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        return std::nullopt;
    const std::lock_guard lock(faceInUse());
    FT_Face face = bitmapFace().face();
    if (face == nullptr)
        return std::nullopt;
    return bitmapOfGlyph(face, glyph);
}

namespace {

std::optional<ScaledEmoji> scaled(const std::optional<EmojiBitmap>& bitmap, const EmojiScale& scale)
{
    if (!bitmap)
        return std::nullopt;
    ScaledEmoji scaled;
    scaled.advance = bitmap->advance * scale.scale;
    scaled.ascent = scale.ascent;
    // The spare pixel each way leaves room for rounding the corner: an advance of 17 at a ratio of
    // 1.5 is 25.5, so 26 + 1 = 27 pixels wide.
    scaled.picture = QImage(static_cast<int>(std::ceil(scaled.advance * scale.pixelRatio)) + 1,
                            static_cast<int>(std::ceil(scale.height * scale.pixelRatio)) + 1,
                            QImage::Format_ARGB32_Premultiplied);
    scaled.picture.fill(Qt::transparent);
    // As Qt draws a colour glyph at a size its font has no bitmaps for: the bitmap scaled alone,
    // averaged over its pixels, and placed at whole pixels.
    const qreal factor = scale.scale * scale.pixelRatio;
    const auto size = (QSizeF(bitmap->glyph.size()) * factor).toSize();
    // top counts up from the baseline while y grows downwards: with ascent 15, ratio 2, top 101
    // and factor 0.25, y is 30 - 25.25, rounded to 5.
    const QPointF corner(std::round(bitmap->left * factor), std::round(scale.ascent * scale.pixelRatio - bitmap->top * factor));
    QPainter(&scaled.picture)
        .drawImage(corner, bitmap->glyph.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // Set only after drawing, since a painter on an image with a ratio would scale these
    // device-pixel coordinates once more.
    scaled.picture.setDevicePixelRatio(scale.pixelRatio);
    return scaled;
}

} // namespace

std::optional<ScaledEmoji> scaledEmoji(const QString& emoji, const EmojiScale& scale)
{
    return scaled(emojiBitmap(emoji), scale);
}

std::optional<ScaledEmoji> scaledEmojiGlyph(unsigned glyph, const EmojiScale& scale)
{
    return scaled(emojiGlyphBitmap(glyph), scale);
}

} // namespace zembrel::platform::qt
