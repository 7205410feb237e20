#include "platform/qt/qt_row_text.h"

#include <QCache>
#include <QHash>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

#include "platform/qt/qt_emoji_bitmap.h"
#include "platform/qt/qt_list_fonts.h"

namespace zembrel::platform::qt {

namespace {

// The row's font with the colour font first, one for each row font: Qt keeps the fonts it
// found for a font with the font.
const QFont& emojiFontFor(const QFont& rowFont)
{
    static QHash<QString, QFont> fonts;
    const auto key = rowFont.key();
    auto found = fonts.find(key);
    if (found == fonts.end()) {
        auto font = rowFont;
        font.setFamilies(QStringList{colourEmojiFamily()} + rowFont.families() + QStringList{rowFont.family()});
        found = fonts.insert(key, font);
    }
    return *found;
}

} // namespace

// An emoji drawn once from the colour font. Qt decodes a colour glyph's bitmap (a PNG) each time
// it shapes or draws it at a size the font has no bitmaps for: a list of emoji would decode
// every one of them again on each paint. An emoji's picture comes from the font's bitmap of its
// glyph, decoded once (qt_emoji_bitmap.h); a sequence the font draws as several glyphs is drawn
// by Qt.
class EmojiPicture {
public:
    explicit EmojiPicture(ScaledEmoji made)
        : picture_(std::move(made.picture)), advance_(made.advance), ascent_(made.ascent)
    {
    }

    EmojiPicture(const QString& emoji, const QFont& rowFont, qreal pixelRatio)
    {
        QTextLayout layout(emoji, emojiFontFor(rowFont));
        layout.beginLayout();
        const auto line = layout.createLine();
        layout.endLayout();
        advance_ = line.naturalTextWidth();
        ascent_ = line.ascent();
        const QSize pixels(static_cast<int>(std::ceil(advance_ * pixelRatio)) + 1,
                           static_cast<int>(std::ceil(line.height() * pixelRatio)) + 1);
        picture_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        picture_.setDevicePixelRatio(pixelRatio);
        picture_.fill(Qt::transparent);
        QPainter painter(&picture_);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        layout.draw(&painter, QPointF());
    }

    qreal advance() const { return advance_; }
    qreal ascent() const { return ascent_; }
    const QImage& picture() const { return picture_; }

private:
    QImage picture_;
    qreal advance_ = 0;
    qreal ascent_ = 0;
};

namespace {

constexpr QChar kNoBreakSpace(0x00A0);
constexpr QChar kBox(0xE000);          // drawn as the font's box: no font of the row's has it
constexpr QChar kNothing(0x200B);      // draws nothing and needs no font

// Some thousands of emoji at a row's size, a few KiB each.
QCache<QString, EmojiPicture>& keptPictures()
{
    static QCache<QString, EmojiPicture> pictures(4000);
    return pictures;
}

QString pictureKey(const QString& emoji, const QFont& font, qreal pixelRatio)
{
    return emoji + QLatin1Char('\x1f') + font.key() + QString::number(pixelRatio);
}

// How the colour font's bitmaps scale to font's rows: its metrics scale with its size, its
// ascent at the row's size against the one at the bitmaps' size.
EmojiScale emojiScaleFor(const QFont& font, qreal pixelRatio)
{
    const QFontMetricsF metrics(emojiFontFor(font));
    const auto bitmapAscent = emojiBitmapAscent();
    return {metrics.ascent(), metrics.height(), bitmapAscent > 0 ? metrics.ascent() / bitmapAscent : 1.0, pixelRatio};
}

// The one glyph of the colour font Qt shapes emoji (a sequence) into, where it makes one: the
// font's rules join skin tones, ZWJ sequences, flags and keycaps, as far as Qt applies them.
std::optional<unsigned> joinedGlyph(const QString& emoji, const QFont& rowFont)
{
    QTextLayout layout(emoji, emojiFontFor(rowFont));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const auto runs = layout.glyphRuns();
    if (runs.size() != 1 || runs.front().glyphIndexes().size() != 1 ||
        runs.front().rawFont().familyName() != colourEmojiFamily())
        return std::nullopt;
    return runs.front().glyphIndexes().front();
}

const EmojiPicture& pictureOf(const QString& emoji, const QFont& font, qreal pixelRatio)
{
    auto& pictures = keptPictures();
    const auto key = pictureKey(emoji, font, pixelRatio);
    if (const auto* kept = pictures.object(key))
        return *kept;
    const auto scale = emojiScaleFor(font, pixelRatio);
    auto scaled = scaledEmoji(emoji, scale);
    if (!scaled) {
        if (const auto glyph = joinedGlyph(emoji, font))
            scaled = scaledEmojiGlyph(*glyph, scale);
    }
    auto* made = scaled ? new EmojiPicture(std::move(*scaled)) : new EmojiPicture(emoji, font, pixelRatio);
    pictures.insert(key, made);
    return *made;
}

} // namespace

void keepEmojiPictures(const QStringList& emoji, const QFont& font, qreal pixelRatio)
{
    for (const auto& one : emoji)
        pictureOf(one, font, pixelRatio);
}

EmojiPictureBatch::EmojiPictureBatch(QStringList emoji, const QFont& font, qreal pixelRatio)
    : font_(font), pixelRatio_(pixelRatio), stop_(std::make_shared<std::atomic<bool>>(false))
{
    const auto scale = emojiScaleFor(font, pixelRatio);
    made_ = std::async(std::launch::async | std::launch::deferred, [emoji = std::move(emoji), scale, stop = stop_] {
        std::vector<std::pair<QString, std::optional<ScaledEmoji>>> made;
        for (const auto& one : emoji) {
            if (stop->load())
                break;
            made.emplace_back(one, scaledEmoji(one, scale));
        }
        return made;
    });
}

EmojiPictureBatch::~EmojiPictureBatch()
{
    stop_->store(true);
}

bool EmojiPictureBatch::ready() const
{
    return !made_.valid() || made_.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

QStringList EmojiPictureBatch::keep()
{
    QStringList left;
    if (!made_.valid())
        return left;
    auto& pictures = keptPictures();
    for (auto& [emoji, picture] : made_.get()) {
        if (!picture) {
            left.append(emoji);
            continue;
        }
        const auto key = pictureKey(emoji, font_, pixelRatio_);
        if (!pictures.contains(key))
            pictures.insert(key, new EmojiPicture(std::move(*picture)));
    }
    return left;
}

RowText prepareRowText(const QString& text, const std::vector<FontRun>& runs, const QFont& font, qreal pixelRatio)
{
    RowText row;
    row.laidOut.reserve(text.size());
    const auto space = QFontMetricsF(font).horizontalAdvance(kNoBreakSpace);
    qsizetype done = 0;
    for (const auto& run : runs) {
        const auto start = static_cast<qsizetype>(run.start);
        const auto end = start + static_cast<qsizetype>(run.length);
        row.laidOut += QStringView(text).mid(done, start - done);
        if (run.font == RunFont::Missing) {
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(row.laidOut.size());
            range.length = static_cast<int>(run.length);
            range.format.setFontStyleStrategy(QFont::NoFontMerging);
            row.formats.append(range);
            for (auto at = start; at < end; ++at) {
                const bool pair = text.at(at).isHighSurrogate() && at + 1 < end && text.at(at + 1).isLowSurrogate();
                const char32_t c = pair ? QChar::surrogateToUcs4(text.at(at), text.at(at + 1)) : text.at(at).unicode();
                if (installedFontsHave(c)) {
                    row.laidOut += text.at(at);
                    continue;
                }
                row.laidOut += kBox;
                if (pair) {
                    row.laidOut += kNothing;
                    ++at;
                }
            }
        } else {
            // One picture for each emoji of the run, a grapheme cluster (a ZWJ sequence or a
            // flag is one).
            const auto emoji = text.mid(start, end - start);
            QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, emoji);
            qsizetype from = 0;
            for (auto to = clusters.toNextBoundary(); to > 0; from = to, to = clusters.toNextBoundary()) {
                const auto& picture = pictureOf(emoji.mid(from, to - from), font, pixelRatio);
                QTextLayout::FormatRange range;
                range.start = static_cast<int>(row.laidOut.size());
                range.length = 1;
                range.format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
                range.format.setFontLetterSpacing(picture.advance() - space);
                row.formats.append(range);
                row.pictures.emplace_back(row.laidOut.size(), &picture);
                row.laidOut += kNoBreakSpace;
            }
        }
        done = end;
    }
    row.laidOut += QStringView(text).mid(done);
    row.laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return row;
}

void drawRowText(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect, const RowText& text)
{
    QTextOption textOption(option.displayAlignment);
    textOption.setWrapMode(QTextOption::NoWrap);
    textOption.setTextDirection(option.direction);
    QTextLayout layout(text.laidOut, option.font);
    layout.setTextOption(textOption);
    const auto lay = [&layout](const QList<QTextLayout::FormatRange>& formats) {
        layout.setFormats(formats);
        layout.beginLayout();
        auto line = layout.createLine();
        line.setLineWidth(1e6);
        layout.endLayout();
        return line;
    };
    auto line = lay(text.formats);
    qsizetype shown = text.laidOut.size();
    if (line.naturalTextWidth() > rect.width() && option.textElideMode != Qt::ElideNone) {
        // Cut where the ellipsis still fits, between whole characters, as QFontMetrics elides.
        const QString ellipsis(QChar(0x2026));
        const auto room = rect.width() - QFontMetricsF(option.font).horizontalAdvance(ellipsis);
        int cut = line.xToCursor(std::max<qreal>(0, room), QTextLine::CursorBetweenCharacters);
        while (cut > 0 && line.cursorToX(cut) > room)
            cut = layout.previousCursorPosition(cut);
        shown = cut;
        layout.setText(text.laidOut.left(cut) + ellipsis);
        QList<QTextLayout::FormatRange> kept;
        for (auto range : text.formats) {
            range.length = std::min(range.length, cut - range.start);
            if (range.length > 0)
                kept.append(range);
        }
        line = lay(kept);
    }
    const QSizeF size(std::min<qreal>(line.naturalTextWidth(), rect.width()), line.height());
    const auto place = QStyle::alignedRect(option.direction, option.displayAlignment, size.toSize(), rect);
    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
    layout.draw(painter, QPointF(place.topLeft()));
    for (const auto& [at, picture] : text.pictures) {
        if (at >= shown)
            break;
        const QPointF corner(place.left() + line.cursorToX(static_cast<int>(at)),
                             place.top() + line.ascent() - picture->ascent());
        painter->drawImage(corner, picture->picture());
    }
    painter->restore();
}

} // namespace zembrel::platform::qt
