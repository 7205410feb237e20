#pragma once

#include <algorithm>

#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QString>
#include <QTextLayout>

namespace zembrel::tests {

// The tallest line spacing among the fonts that draw line and a sample of every writing system
// some installed font covers (hangul, say, which falls back to a font of its own): what a row must
// leave room for whichever of them it shows.
inline qreal tallestFallbackSpacing(const QFont& font, QString line)
{
    for (int system = QFontDatabase::Latin; system < QFontDatabase::WritingSystemsCount; ++system) {
        const auto writingSystem = static_cast<QFontDatabase::WritingSystem>(system);
        if (!QFontDatabase::families(writingSystem).isEmpty())
            line += QFontDatabase::writingSystemSample(writingSystem);
    }
    QTextLayout layout(line, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    qreal tallest = 0;
    for (const auto& run : layout.glyphRuns()) {
        const auto raw = run.rawFont();
        tallest = std::max(tallest, raw.ascent() + raw.descent() + raw.leading());
    }
    return tallest;
}

} // namespace zembrel::tests
