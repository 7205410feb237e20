#pragma once

#include <QFont>
#include <QList>
#include <QStringList>
#include <QString>
#include <QTextLayout>

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/qt/font_runs.h"
#include "platform/qt/qt_emoji_bitmap.h"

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

// Makes the pictures of emoji (each one emoji) for rows in font on a thread of its own, ahead of
// their first row; its made pictures are kept once keep() is called, on the user interface
// thread. Ends its work early when destroyed first.
class EmojiPictureBatch {
public:
    EmojiPictureBatch(QStringList emoji, const QFont& font, qreal pixelRatio);
    ~EmojiPictureBatch();
    EmojiPictureBatch(const EmojiPictureBatch&) = delete;
    EmojiPictureBatch& operator=(const EmojiPictureBatch&) = delete;

    // Whether keep() would not wait.
    bool ready() const;
    // Keeps the pictures made; the emoji not made from one character's bitmap (sequences), which
    // keepEmojiPictures makes.
    QStringList keep();

private:
    QFont font_;
    qreal pixelRatio_;
    std::shared_ptr<std::atomic<bool>> stop_;
    std::future<std::vector<std::pair<QString, std::optional<ScaledEmoji>>>> made_;
};

// Draws text, one line, elided as option asks, in the painter's pen, placed in rect as option
// aligns it.
void drawRowText(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect, const RowText& text);

} // namespace zembrel::platform::qt
