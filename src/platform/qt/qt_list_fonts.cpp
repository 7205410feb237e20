#include "platform/qt/qt_list_fonts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QElapsedTimer>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRawFont>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextLayout>
#include <QTimer>

#include <fontconfig/fontconfig.h>
#include <unicode/ulocdata.h>
#include <unicode/uset.h>

#include "platform/qt/qt_list_rows.h"
#include "platform/qt/qt_row_text.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <utility>

namespace zembrel::platform::qt {

namespace {

struct LoadState {
    bool loaded = false;
    std::vector<QPointer<QAbstractItemView>> views;
};

LoadState& loadState()
{
    static LoadState state;
    return state;
}

// Every character some installed font has, from fontconfig's cache: one union of the fonts'
// character sets, made on first use.
class Coverage {
public:
    Coverage()
    {
        all_ = FcCharSetCreate();
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* objects = FcObjectSetBuild(FC_CHARSET, nullptr);
        FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
        for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
            FcCharSet* set = nullptr;
            if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &set) == FcResultMatch)
                FcCharSetMerge(all_, set, nullptr);
        }
        if (fonts != nullptr)
            FcFontSetDestroy(fonts);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
    }
    ~Coverage() { FcCharSetDestroy(all_); }
    Coverage(const Coverage&) = delete;
    Coverage& operator=(const Coverage&) = delete;

    bool has(char32_t c) const { return FcCharSetHasChar(all_, c) != FcFalse; }

private:
    FcCharSet* all_;
};

const Coverage& coverage()
{
    static const Coverage all;
    return all;
}

// A colour font keeps its pictures in tables of its own: bitmaps (CBLC, sbix) or layers (COLR).
bool isColourFont(const QString& family)
{
    const auto raw = QRawFont::fromFont(QFont(family));
    return raw.isValid() && raw.familyName() == family &&
           (!raw.fontTable("CBLC").isEmpty() || !raw.fontTable("COLR").isEmpty());
}

// Kana, kanji and the half-width forms; the scripts and marks emoticons borrow; emoji; Latin
// with accents and descenders. With each writing system some installed font covers, the text a
// list file may hold, piece by piece.
QStringList samplePieces()
{
    QStringList pieces{QStringLiteral("ÅÉgjÿ漢字かなカナｶﾀｶﾅ"), QStringLiteral("( ͡° ͜ʖ ͡°)(｡･ω･｡)ಠ_ಠ(๑•̀ㅂ•́)و✧ᕕ( ᐛ )ᕗ"),
                       QStringLiteral("🐢👍🎉😀❤️☕👍🏽👨‍👩‍👧🇯🇵")};
    for (int system = QFontDatabase::Latin; system < QFontDatabase::WritingSystemsCount; ++system) {
        const auto writingSystem = static_cast<QFontDatabase::WritingSystem>(system);
        if (!QFontDatabase::families(writingSystem).isEmpty())
            pieces.append(QFontDatabase::writingSystemSample(writingSystem));
    }
    return pieces;
}

// Pieces of text short enough to be drawn whole in drawOnce's width, of the characters first to
// last (those of them in only where given).
void appendPieces(QStringList& pieces, char32_t first, char32_t last, const USet* only = nullptr)
{
    constexpr qsizetype kPiece = 24;
    QString piece;
    for (char32_t c = first; c <= last; ++c) {
        if (only == nullptr || uset_contains(only, static_cast<UChar32>(c)) != 0)
            piece += QString::fromUcs4(&c, 1);
        if (piece.size() >= kPiece || (c == last && !piece.isEmpty())) {
            pieces.append(piece);
            piece.clear();
        }
    }
}

// What lists hold besides, drawn once after the first paint so that Qt keeps their glyphs, but
// left out of the rows' height: the kana and the half-width forms whole, and kaomoji that borrow
// from scripts the writing systems' samples leave out (Tibetan, Oriya, Gurmukhi, Yi, Armenian).
QStringList warmUpPieces()
{
    QStringList pieces;
    appendPieces(pieces, 0x3041, 0x3096); // hiragana
    appendPieces(pieces, 0x30A1, 0x30FA); // katakana
    appendPieces(pieces, 0xFF61, 0xFF9F); // the half-width forms
    pieces.append(QStringLiteral("༼ つ ◕_◕ ༽つ ଘ(੭ˊᵕˋ)੭ (ꈍᴗꈍ) (ᗒᗣᗕ)՞ ٩(◕‿◕｡)۶ (っ˘ڡ˘ς) ฅ^•ﻌ•^ฅ"));
    pieces.append(QStringLiteral("ƪ(˘⌣˘)ʃ Σ(ﾟДﾟ) (≧▽≦) ( ̄▽ ̄) ヽ(°〇°)ﾉ ┐(￣ヘ￣)┌ (╬ಠ益ಠ) ＼(＾o＾)／"));
    return pieces;
}

// The rest of what a first list would meet for the first time, drawn once after the fonts are
// loaded, a few pieces at a time: the blocks of letters and symbols kaomoji are made of, then the
// kanji in everyday use (the Japanese exemplar characters of Unicode's locale data).
QStringList glyphPieces()
{
    QStringList pieces;
    constexpr std::pair<char32_t, char32_t> kBlocks[] = {
        {0x00A1, 0x00FF}, // Latin-1's symbols and letters
        {0x0250, 0x036F}, // IPA, the modifier letters and the combining marks
        {0x0391, 0x03C9}, // Greek
        {0x0410, 0x044F}, // Cyrillic
        {0x0600, 0x06FF}, // Arabic
        {0x0E01, 0x0E5B}, // Thai
        {0x0C80, 0x0CFF}, // Kannada
        {0x1400, 0x167F}, // Canadian syllabics
        {0x1D00, 0x1DBF}, // phonetic extensions
        {0x2010, 0x205E}, // punctuation
        {0x2190, 0x23FF}, // arrows, mathematical and technical symbols
        {0x2500, 0x27BF}, // box drawing, blocks, shapes, symbols and dingbats
        {0x3000, 0x303F}, // CJK symbols and punctuation
        {0x3131, 0x318E}, // Hangul letters
        {0xFF01, 0xFF60}, // the full-width forms
    };
    for (const auto& [first, last] : kBlocks)
        appendPieces(pieces, first, last);
    UErrorCode status = U_ZERO_ERROR;
    if (ULocaleData* japanese = ulocdata_open("ja", &status); U_SUCCESS(status)) {
        if (USet* everyday = ulocdata_getExemplarSet(japanese, nullptr, USET_IGNORE_SPACE, ULOCDATA_ES_STANDARD, &status);
            U_SUCCESS(status)) {
            appendPieces(pieces, 0x4E00, 0x9FFF, everyday);
            uset_close(everyday);
        }
        ulocdata_close(japanese);
    }
    return pieces;
}

// Shapes and draws text once in font as a row would: Qt then keeps the fonts it fell back to
// and their shaping plans, the emoji their pictures, and the glyphs' pictures at each quarter of
// a pixel a glyph may start at (where Qt places glyphs between pixels, it keeps one for each).
void drawOnce(const QString& text, const QFont& font, qreal pixelRatio)
{
    QImage image(1024, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.font = font;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.textElideMode = Qt::ElideRight;
    const auto row = prepareRowText(text, rowFontRuns(text), font, pixelRatio);
    drawRowText(&painter, option, image.rect(), row);
    QTextLayout layout(row.laidOut, font);
    layout.setFormats(row.formats);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const auto& run : layout.glyphRuns()) {
        for (const qreal quarter : {0.25, 0.5, 0.75})
            painter.drawGlyphRun(QPointF(quarter, 32), run);
    }
}

// Whether event is the user's asking for something: a click, a key, the wheel, a touch.
bool isRequest(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

// Which step of the loading comes next; each runs from the event loop of its own, none while
// the user has just asked for something (its answer, a list's first paint say, comes first).
class FontLoader final : public QObject {
public:
    FontLoader(QWidget* window, QFont font, std::function<void()> more)
        : QObject(window), window_(window), font_(std::move(font)), more_(std::move(more))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (isRequest(event)) {
            lastRequest_.start();
        } else if (watched == window_ && event->type() == QEvent::Paint && step_ == 0) {
            // Queued behind the paint, which ends before any timer fires.
            step_ = 1;
            QTimer::singleShot(0, this, [this] { next(); });
        }
        return false;
    }

private:
    // How long after a request the steps wait.
    static constexpr qint64 kAfterRequestMs = 300;

    qint64 waitForRequest() const
    {
        return lastRequest_.isValid() ? std::max<qint64>(0, kAfterRequestMs - lastRequest_.elapsed()) : 0;
    }

    void next()
    {
        if (waitForRequest() > 0)
            return again();
        if (step_ == 1) {
            coverage();
            if (more_)
                more_();
            pieces_ = samplePieces() + warmUpPieces();
            if (!colourEmojiFamily().isEmpty())
                emoji_ = commonEmoji();
        } else if (step_ - 2 < pieces_.size()) {
            drawOnce(pieces_[step_ - 2], font_, window_->devicePixelRatioF());
        } else if (!emoji_.empty() || batch_) {
            // The emoji's pictures on a thread of their own, kept once made; those not made from
            // one character's bitmap (sequences) in steps of a few milliseconds.
            if (!batch_) {
                QStringList emoji;
                for (const auto& one : emoji_)
                    emoji.append(QString::fromUcs4(one.data(), static_cast<qsizetype>(one.size())));
                emoji_.clear();
                batch_ = std::make_unique<EmojiPictureBatch>(emoji, font_, window_->devicePixelRatioF());
            }
            if (!batch_->ready()) {
                QTimer::singleShot(10, this, [this] { next(); });
                return;
            }
            left_ += batch_->keep();
            batch_.reset();
            return again();
        } else if (!left_.isEmpty()) {
            QElapsedTimer spent;
            spent.start();
            while (!left_.isEmpty() && !spent.hasExpired(4))
                keepEmojiPictures({left_.takeFirst()}, font_, window_->devicePixelRatioF());
            return again();
        } else if (!loaded_) {
            loaded_ = true;
            auto& state = loadState();
            state.loaded = true;
            for (const auto& view : state.views) {
                if (!view)
                    continue;
                view->doItemsLayout();
                measureRowsAhead(view);
                // Rows as the list paints them, then the glyphs a list would meet first. All of a
                // list's sample rows in one step: one row a step was measured not to spare the
                // first list's paint its font lookups (why, not found).
                later_.emplace_back([view, pieces = pieces_] {
                    if (view)
                        paintRowsAhead(view, pieces);
                });
            }
            state.views.clear();
            for (const auto& piece : glyphPieces())
                later_.emplace_back([this, piece] { drawOnce(piece, font_, window_->devicePixelRatioF()); });
            return again();
        } else if (!later_.empty()) {
            QElapsedTimer spent;
            spent.start();
            while (!later_.empty() && !spent.hasExpired(2) && waitForRequest() == 0) {
                const auto work = std::move(later_.front());
                later_.pop_front();
                work();
            }
            return again();
        } else {
            deleteLater();
            return;
        }
        ++step_;
        again();
    }

    void again()
    {
        QTimer::singleShot(static_cast<int>(waitForRequest()), this, [this] { next(); });
    }

    QWidget* window_;
    QFont font_;
    std::function<void()> more_;
    QStringList pieces_;
    qsizetype step_ = 0;
    std::vector<std::u32string> emoji_;
    std::unique_ptr<EmojiPictureBatch> batch_;
    QStringList left_;
    bool loaded_ = false;
    std::deque<std::function<void()>> later_;
    QElapsedTimer lastRequest_;
};

} // namespace

const QString& colourEmojiFamily()
{
    static const QString family = [] {
        const auto named = QFontInfo(QFont(QStringLiteral("emoji"))).family();
        return isColourFont(named) ? named : QString();
    }();
    return family;
}

bool installedFontsHave(char32_t c)
{
    return coverage().has(c);
}

std::vector<FontRun> rowFontRuns(const QString& text)
{
    // Most rows hold no character beyond the fonts' reach and no emoji: nothing to look up.
    const auto plain = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x2000; });
    if (plain && std::all_of(text.begin(), text.end(), [](QChar c) { return installedFontsHave(c.unicode()); }))
        return {};
    auto runs = findFontRuns(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                 static_cast<std::size_t>(text.size())),
                             installedFontsHave);
    if (colourEmojiFamily().isEmpty())
        std::erase_if(runs, [](const FontRun& run) { return run.font == RunFont::ColourEmoji; });
    return runs;
}

QString fallbackSample(const QFont& font)
{
    if (!listFontsLoaded())
        return QStringLiteral("ÅÉgjÿ漢字");
    // Writing systems the font draws whole by itself are left out: a line in them is as tall as
    // the font's own, which the Latin letters bring, and shaping each would cost for nothing.
    const auto own = QRawFont::fromFont(font);
    QString sample;
    for (const auto& piece : samplePieces()) {
        const auto characters = piece.toUcs4();
        const bool drawnByItself = own.isValid() && std::all_of(characters.begin(), characters.end(), [&own](char32_t c) {
                                       return own.supportsCharacter(c);
                                   });
        if (!drawnByItself)
            sample += piece;
    }
    return sample;
}

bool listFontsLoaded()
{
    return loadState().loaded;
}

void relayoutWhenFontsLoaded(QAbstractItemView* view)
{
    if (!listFontsLoaded())
        loadState().views.emplace_back(view);
}

void loadListFontsAfterFirstPaint(QWidget* window, const QFont& font, std::function<void()> more)
{
    new FontLoader(window, font, std::move(more));
}

} // namespace zembrel::platform::qt
