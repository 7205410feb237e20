#pragma once

#include <QList>
#include <QStringList>
#include <QString>
#include <QTextLayout>

#include <utility>
#include <vector>

#include "platform/qt/font_runs.h"

class QFont;
class QPainter;
class QRect;
class QStyleOptionViewItem;

// A row's text drawn with the fonts of its runs (font_runs.h): what Qt would draw otherwise,
// but every emoji from the colour font and no search for what no font has.
namespace zembrel::platform::qt {

class EmojiPicture;

struct RowText {
    // The text laid out: each emoji replaced by a space as wide as its picture, each character
    // no font has by one that draws the font's box.
    QString laidOut;
    QList<QTextLayout::FormatRange> formats;
    // Where each emoji's picture goes, by its space in laidOut.
    std::vector<std::pair<qsizetype, const EmojiPicture*>> pictures;
};

RowText prepareRowText(const QString& text, const std::vector<FontRun>& runs, const QFont& font, qreal pixelRatio);

// Makes the pictures of emoji (each one emoji) for rows in font ahead of their first row.
void keepEmojiPictures(const QStringList& emoji, const QFont& font, qreal pixelRatio);

// Draws text, one line, elided as option asks, in the painter's pen, placed in rect as option
// aligns it.
void drawRowText(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect, const RowText& text);

} // namespace zembrel::platform::qt
