/*
 * Builds the main window from a WindowLayout and brings it up. The constructor makes one control
 * for each placement, in layout order, so a position in layout.controls is also the index in
 * controls_ and the place in the tab order. Construction leaves the event sink unconnected; show
 * connects it first, then makes the window visible and focuses the first control.
 */
#include "platform/qt/qt_window.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

#include "platform/qt/qt_accessibility.h"
#include "platform/qt/qt_focus_ring.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_translations.h"

namespace zembrel::platform::qt {

namespace {

// 15 twips to a device-independent pixel; Qt scales those on high-DPI screens.
constexpr int pixels(int twips)
{
    // Integer division drops the remainder: 1000 twips give 66 pixels.
    return twips / 15;
}

QIcon makeIcon(const Icon& icon)
{
    const auto size = static_cast<int>(icon.rows.size());
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        const auto row = icon.rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < size && static_cast<std::size_t>(x) < row.size(); ++x) {
            const char digit = row[static_cast<std::size_t>(x)];
            // Lowercase hexadecimal: '7' gives 7, 'c' gives 2 + 10 = 12. The mask below keeps the
            // index within 0 to 15.
            const auto index = digit <= '9' ? digit - '0' : digit - 'a' + 10;
            image.setPixel(x, y, icon.palette[static_cast<std::size_t>(index) & 15U]);
        }
    }
    return QIcon(QPixmap::fromImage(image));
}

QWidget* widgetOf(const QtControl& control)
{
    // std::visit needs the same return type from each alternative, hence the explicit QWidget*.
    return std::visit([](const auto& c) -> QWidget* { return c->widget(); }, control);
}

} // namespace

QtWindow::QtWindow(const WindowLayout& layout) : window_(std::make_unique<QWidget>())
{
    installAccessibleInterfaces();
    loadQtTranslations();
    window_->setWindowTitle(toQString(layout.title));
    window_->setWindowIcon(makeIcon(layout.icon));
    window_->resize(pixels(layout.clientWidth), pixels(layout.clientHeight));

    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        const auto& placement = layout.controls[i];
        auto* parent = window_.get();
        switch (placement.kind) {
        case ControlKind::DriveList: controls_.emplace_back(std::make_unique<QtDriveList>(i, parent)); break;
        case ControlKind::FolderList: controls_.emplace_back(std::make_unique<QtFolderList>(i, parent)); break;
        case ControlKind::FileList:
            controls_.emplace_back(std::make_unique<QtFileList>(i, toQString(placement.namePattern), parent));
            break;
        case ControlKind::EntryList: controls_.emplace_back(std::make_unique<QtEntryList>(i, parent)); break;
        case ControlKind::EntryBox: controls_.emplace_back(std::make_unique<QtEntryBox>(i, parent)); break;
        case ControlKind::Button:
            controls_.emplace_back(std::make_unique<QtButton>(i, toQString(placement.caption), parent));
            break;
        }
        // The control sits on the heap behind its unique_ptr, so its address holds when controls_
        // grows and moves its elements.
        std::visit([this](const auto& control) { list(*control); }, controls_.back());
        auto* widget = widgetOf(controls_.back());
        const auto& rect = placement.rect;
        widget->setGeometry(pixels(rect.left), pixels(rect.top), pixels(rect.width), pixels(rect.height));
        describeForScreenReaders(widget, placement);
        // Links each control to the one before it, which chains the tab order through the whole
        // layout; the first has no predecessor.
        if (i > 0)
            QWidget::setTabOrder(widgetOf(controls_[i - 1]), widget);
    }
}

// Defined here, where QWidget is a complete type, as deleting window_ requires. Members are
// destroyed in reverse order of declaration, so controls_ goes before the parent widget.
QtWindow::~QtWindow() = default;

void QtWindow::show(EventSink& sink)
{
    for (auto& c : controls_) {
        std::visit(
            [&sink](auto& control) {
                // Decided at compile time for each alternative, so a control type that is no
                // EventSource needs no connectSink.
                if constexpr (std::is_base_of_v<EventSource, std::decay_t<decltype(*control)>>)
                    control->connectSink(sink);
            },
            c);
    }
    window_->show();
    if (!controls_.empty()) {
        widgetOf(controls_.front())->setFocus(Qt::OtherFocusReason);
        keepFocusRing(window_.get(), widgetOf(controls_.front()));
    }
}

QWidget* QtWindow::controlWidget(std::size_t control) const
{
    // at() throws std::out_of_range for a position past the last control.
    return widgetOf(controls_.at(control));
}

} // namespace zembrel::platform::qt
