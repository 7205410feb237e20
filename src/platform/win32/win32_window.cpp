#include "platform/win32/win32_window.h"

#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/messages.h"
#include "platform/waiting.h"
#include "platform/win32/res/resource_ids.h"
#include "platform/win32/win32_button.h"
#include "platform/win32/win32_control_ids.h"
#include "platform/win32/win32_drive_list.h"
#include "platform/win32/win32_entry_box.h"
#include "platform/win32/win32_entry_list.h"
#include "platform/win32/win32_error.h"
#include "platform/win32/win32_file_list.h"
#include "platform/win32/win32_folder_list.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_text.h"

namespace zembrel::platform::win32 {

namespace {

constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW;
// Tab and the arrow keys move into the controls, as in a dialog box.
constexpr DWORD kWindowExStyle = WS_EX_CONTROLPARENT;

int systemDpi()
{
    const HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen != nullptr)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

int pixels(int twips, int dpi)
{
    return MulDiv(twips, dpi, 1440);
}

PixelRect pixels(const TwipsRect& rect, int dpi)
{
    return {pixels(rect.left, dpi), pixels(rect.top, dpi), pixels(rect.width, dpi), pixels(rect.height, dpi)};
}

// The font the system uses for message boxes and dialogs, at the system DPI.
HFONT createUiFont()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return CreateFontIndirectW(&metrics.lfMessageFont);
    return nullptr;
}

HICON loadIcon(HINSTANCE instance, int sizeMetric)
{
    const int size = GetSystemMetrics(sizeMetric);
    return static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(IDI_ZEMBREL), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

void registerWindowClass(HINSTANCE instance, HICON icon, HICON smallIcon, WNDPROC procedure)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hIconSm = smallIcon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = kMainWindowClass;
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throwSystemFailure(GetLastError(), message::kCannotCreateWindow);
}

} // namespace

Win32Window::Win32Window(HINSTANCE instance, const WindowLayout& layout)
    : icon_(loadIcon(instance, SM_CXICON)), smallIcon_(loadIcon(instance, SM_CXSMICON))
{
    registerWindowClass(instance, icon_, smallIcon_, &Win32Window::windowProc);
    const int dpi = systemDpi();
    dpi_ = dpi;
    RECT frame{0, 0, pixels(layout.clientWidth, dpi), pixels(layout.clientHeight, dpi)};
    AdjustWindowRectEx(&frame, kWindowStyle, FALSE, kWindowExStyle);
    const std::wstring title = toWide(layout.title);
    // The window procedure stores this in the window as WM_NCCREATE arrives.
    CreateWindowExW(kWindowExStyle, kMainWindowClass, title.c_str(), kWindowStyle, CW_USEDEFAULT,
                    CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                    instance, this);
    if (handle_ == nullptr)
        throwSystemFailure(GetLastError(), message::kCannotCreateWindow);
    SendMessageW(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageW(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));

    font_ = createUiFont();
    createControls(layout, dpi);
}

Win32Window::~Win32Window()
{
    routing_ = false;
    accessibility_.clear();
    if (handle_ != nullptr)
        DestroyWindow(handle_);
    if (font_ != nullptr)
        DeleteObject(font_);
    if (icon_ != nullptr)
        DestroyIcon(icon_);
    if (smallIcon_ != nullptr)
        DestroyIcon(smallIcon_);
}

void Win32Window::createControls(const WindowLayout& layout, int dpi)
{
    const HFONT font = font_ != nullptr ? font_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const auto add = [this](auto control) {
        list(*control);
        controls_.push_back(std::move(control));
    };
    // The folder list reads each folder for the file list's pattern.
    std::u16string filePattern;
    for (const auto& placement : layout.controls) {
        if (placement.kind == ControlKind::FileList)
            filePattern = placement.namePattern;
    }
    // Created in layout order, which is the tab order.
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        const auto& placement = layout.controls[i];
        const auto rect = pixels(placement.rect, dpi);
        // A button is named by its caption; every other control by a label right before it.
        if (placement.kind != ControlKind::Button)
            createReaderLabel(handle_, accessibleName(placement));
        switch (placement.kind) {
        case ControlKind::DriveList: add(std::make_unique<Win32DriveList>(i, handle_, rect)); break;
        case ControlKind::FolderList: add(std::make_unique<Win32FolderList>(i, filePattern, handle_, rect)); break;
        case ControlKind::FileList:
            add(std::make_unique<Win32FileList>(i, std::u16string(placement.namePattern), handle_, rect));
            break;
        case ControlKind::EntryList: add(std::make_unique<Win32EntryList>(i, handle_, rect)); break;
        case ControlKind::EntryBox: add(std::make_unique<Win32EntryBox>(i, handle_, rect)); break;
        case ControlKind::Button:
            add(std::make_unique<Win32Button>(i, placement.caption, handle_, rect));
            break;
        }
        controls_.back()->setFont(font);
        const bool list = placement.kind == ControlKind::FolderList || placement.kind == ControlKind::FileList ||
                          placement.kind == ControlKind::EntryList;
        if (list)
            nameByWindowText(controls_.back()->handle(), accessibleName(placement));
        accessibility_.describe(controls_.back()->handle(), accessibleName(placement),
                                placement.accessible.description);
    }
}

void Win32Window::show(EventSink& sink)
{
    for (auto& c : controls_)
        c->connectSink(sink);
    ShowWindow(handle_, SW_SHOWNORMAL);
    UpdateWindow(handle_);
    // Focus marks show from the start, not only once the keyboard has been used.
    SendMessageW(handle_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    if (!controls_.empty())
        SetFocus(controls_.front()->handle());
    followFocus();
}

// A ring in the gap the layout leaves around each control: the controls' own marks are a
// dotted line at best, and an empty list shows none.
RECT Win32Window::ringAround(HWND control) const
{
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, handle_, reinterpret_cast<POINT*>(&rect), 2);
    const int gap = MulDiv(3, dpi_, 96);
    InflateRect(&rect, gap, gap);
    return rect;
}

void Win32Window::paintRing(HDC dc) const
{
    if (ringed_ == nullptr)
        return;
    const RECT outer = ringAround(ringed_);
    const int width = MulDiv(2, dpi_, 96);
    const HBRUSH brush = GetSysColorBrush(COLOR_HIGHLIGHT);
    const RECT sides[] = {{outer.left, outer.top, outer.right, outer.top + width},
                          {outer.left, outer.bottom - width, outer.right, outer.bottom},
                          {outer.left, outer.top, outer.left + width, outer.bottom},
                          {outer.right - width, outer.top, outer.right, outer.bottom}};
    for (const auto& side : sides)
        FillRect(dc, &side, brush);
}

void Win32Window::endAtOnce()
{
    DestroyWindow(handle_);
    // Not ExitProcess, which would wait for the thread the file system holds.
    TerminateProcess(GetCurrentProcess(), 0);
    std::abort(); // TerminateProcess of the process itself does not return
}

void Win32Window::followFocus()
{
    const HWND focus = GetFocus();
    // While a report or the drive list's drop-down has the focus the ring stays where it returns.
    if (focus == nullptr || focus == ringed_ || controlByHandle(focus) == nullptr)
        return;
    if (ringed_ != nullptr) {
        const RECT old = ringAround(ringed_);
        InvalidateRect(handle_, &old, TRUE);
    }
    ringed_ = focus;
    const RECT now = ringAround(ringed_);
    InvalidateRect(handle_, &now, TRUE);
}

void Win32Window::rethrowEscaped()
{
    if (escaped_)
        std::rethrow_exception(std::exchange(escaped_, nullptr));
}

Win32Control* Win32Window::controlById(WPARAM id) const
{
    const auto index = static_cast<std::size_t>(id) - static_cast<std::size_t>(kFirstControlId);
    return id >= static_cast<WPARAM>(kFirstControlId) && index < controls_.size() ? controls_[index].get()
                                                                                 : nullptr;
}

Win32Control* Win32Window::controlByHandle(HWND window) const
{
    for (const auto& c : controls_) {
        if (c->handle() == window)
            return c.get();
    }
    return nullptr;
}

LRESULT CALLBACK Win32Window::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->handle_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    try {
        return self->handleMessage(message, wParam, lParam);
    } catch (...) {
        if (!self->escaped_)
            self->escaped_ = std::current_exception();
        PostQuitMessage(1);
        return 0;
    }
}

LRESULT Win32Window::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (!routing_)
            break;
        if (lParam != 0) {
            if (auto* control = controlById(LOWORD(wParam)))
                control->onCommand(HIWORD(wParam));
        } else if (LOWORD(wParam) == IDOK) {
            // Enter, as the dialog manager reports it: the focused control decides what it means.
            if (auto* control = controlByHandle(GetFocus()))
                control->onEnter();
        }
        return 0;
    case WM_NOTIFY:
        if (routing_) {
            // Some notifications are questions the control answers in the structure it sent.
            auto& header = *reinterpret_cast<NMHDR*>(lParam);
            if (auto* control = controlByHandle(header.hwndFrom))
                return control->onNotify(header);
        }
        return 0;
    case WM_VKEYTOITEM:
        if (auto* control = routing_ ? controlByHandle(reinterpret_cast<HWND>(lParam)) : nullptr)
            return control->onKeyToItem(LOWORD(wParam));
        return -1;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        if (const HDC dc = BeginPaint(handle_, &paint); dc != nullptr) {
            paintRing(dc);
            EndPaint(handle_, &paint);
        }
        return 0;
    }
    case WM_DRAWITEM:
        if (auto* control = controlById(wParam)) {
            control->onDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        break;
    case WM_ACTIVATE:
        // Coming back to the window puts the focus back where the user left it.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus != nullptr && IsChild(handle_, focus))
                lastFocus_ = focus;
        } else if (lastFocus_ != nullptr && IsWindow(lastFocus_)) {
            SetFocus(lastFocus_);
            return 0;
        }
        break;
    case WM_SETCURSOR:
        if (busyPointerShown()) {
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
        break;
    case WM_ENDSESSION:
        if (wParam != FALSE && isWaiting())
            endAtOnce();
        return 0;
    case WM_CLOSE:
        // While a handler waits on the file system, the program ends at once: leaving the
        // handler would free what the waiting call reads into, and the call may never return.
        // Windows keeps the clipboard's text itself.
        if (isWaiting())
            endAtOnce();
        // The window is disabled while an error report stands over it: the close box, or the
        // end of the session, then waits for the report to be answered instead of taking the
        // report down unread.
        if (!IsWindowEnabled(handle_)) {
            closeWhenEnabled_ = true;
            return 0;
        }
        break;
    case WM_ENABLE:
        // Posted, so it comes once the handler behind the report has finished too.
        if (wParam != FALSE && std::exchange(closeWhenEnabled_, false))
            PostMessageW(handle_, WM_CLOSE, 0, 0);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_NCDESTROY: {
        const HWND window = std::exchange(handle_, nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    default: break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}

} // namespace zembrel::platform::win32
