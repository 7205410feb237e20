#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "platform/controls.h"

// The main window as the shared code describes and drives it. Controls are addressed by their
// position in WindowLayout::controls, which is also the tab order.
namespace zembrel::platform {

enum class ControlKind { DriveList, FolderList, FileList, EntryList, EntryBox, Button };

enum class ControlEvent { DriveChanged, PathChanged, FileSelected, EntrySelected, Pressed };

// A rectangle in twips (1440 to the inch) from the top-left corner of the client area.
struct TwipsRect {
    int left;
    int top;
    int width;
    int height;
};

// What a screen reader says of a control; nothing of it is shown in the window.
struct AccessibleText {
    std::u16string_view name;        // empty: the caption is the name
    std::u16string_view description; // what the control is for, in a short sentence
};

struct ControlLayout {
    ControlKind kind;
    TwipsRect rect;
    std::u16string_view caption;     // buttons only
    std::u16string_view namePattern; // file list only, as "*.txt"
    AccessibleText accessible;
};

// The name a screen reader gives the control: its own, or else its caption.
constexpr std::u16string_view accessibleName(const ControlLayout& control)
{
    return control.accessible.name.empty() ? control.caption : control.accessible.name;
}

// A square picture with a 16-colour palette: rows of hex digits indexing the palette.
struct Icon {
    std::span<const std::uint32_t, 16> palette; // 0xAARRGGBB
    std::span<const std::string_view> rows;
};

struct WindowLayout {
    std::u16string_view title; // also the window's accessible name
    int clientWidth; // twips
    int clientHeight;
    std::span<const ControlLayout> controls;
    // The window's icon where the backend draws it (Qt). The Win32 backend loads the icon
    // resource made from this same picture (scripts/make-icons), which Explorer shows too.
    Icon icon;
};

// Where the window sends what the user does.
class EventSink {
public:
    EventSink() = default;
    EventSink(const EventSink&) = delete;
    EventSink& operator=(const EventSink&) = delete;

    // Runs the handler bound to the event; nested calls run synchronously inside the outer one.
    virtual void raise(std::size_t control, ControlEvent event) = 0;
    // Runs a control's own answer to the user (opening a folder) so that a failure in it is
    // reported the way a handler's failure of that control's events is.
    virtual void guard(std::size_t control, const std::function<void()>& action) = 0;

protected:
    ~EventSink() = default;
};

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window() = default;

    // Typed access to the control at a layout position; the kind must match the layout.
    virtual DriveList& driveList(std::size_t control) = 0;
    virtual FolderList& folderList(std::size_t control) = 0;
    virtual FileList& fileList(std::size_t control) = 0;
    virtual EntryList& entryList(std::size_t control) = 0;
    virtual EntryBox& entryBox(std::size_t control) = 0;

    // Shows the window, focus on the first control; events go to sink from then on.
    virtual void show(EventSink& sink) = 0;
};

} // namespace zembrel::platform
