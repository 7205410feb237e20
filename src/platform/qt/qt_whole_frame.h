#pragma once

#include <QMargins>
#include <QPalette>
#include <QTreeWidget>
#include <QWidget>

namespace zembrel::platform::qt {

// Scroll areas (the lists, the folder tree, the entry box) whose frame stays whole at fractional
// scale factors. At 125 % or 150 % the frame's last logical pixel row and the viewport's last
// one meet on the same device pixel row, and the viewport, drawn above the frame, hides the
// frame's bottom line. A viewport that stops one pixel short of the bottom and the right edge
// leaves that row to the frame; the pixel between them takes the viewport's own colour, so at
// whole factors nothing shows.
inline constexpr QMargins kWholeFrameViewportMargins{0, 0, 1, 1};

template <class ScrollArea>
class WholeFrame : public ScrollArea {
public:
    explicit WholeFrame(QWidget* parent) : ScrollArea(parent)
    {
        this->setViewportMargins(kWholeFrameViewportMargins);
        this->setBackgroundRole(QPalette::Base);
        this->setAutoFillBackground(true);
    }
};

// The tree sets its viewport's margins again, for its header (hidden here), each time it lays
// itself out.
template <>
class WholeFrame<QTreeWidget> final : public QTreeWidget {
public:
    explicit WholeFrame(QWidget* parent) : QTreeWidget(parent)
    {
        setViewportMargins(kWholeFrameViewportMargins);
        setBackgroundRole(QPalette::Base);
        setAutoFillBackground(true);
    }

protected:
    void updateGeometries() override
    {
        QTreeWidget::updateGeometries();
        if (viewportMargins() != kWholeFrameViewportMargins)
            setViewportMargins(kWholeFrameViewportMargins);
    }
};

} // namespace zembrel::platform::qt
