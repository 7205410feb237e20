#include "platform/win32/win32_system.h"

#include <cstring>
#include <string>

#include "platform/win32/code_page_decoder.h"
#include "platform/win32/win32_input_file.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/win_error.h"
#include "platform/win32/win_path.h"

namespace zembrel::platform::win32 {

namespace {

// Another program may hold the clipboard open for a moment (a clipboard viewer reading what was
// just copied): wait that long, not long enough for the window to seem to hang.
constexpr int kClipboardAttempts = 10;
constexpr DWORD kClipboardPauseMs = 30;

class OpenClipboardGuard {
public:
    ~OpenClipboardGuard() { CloseClipboard(); }
};

void showReport(HWND owner, long number, std::u16string_view description, std::u16string_view subject)
{
    std::wstring text = L"エラー " + std::to_wstring(number) + L"\n\n" + toWide(description);
    if (!subject.empty())
        text += L"\n\n対象: " + toWide(subject);
    MessageBoxW(owner, text.c_str(), L"Zembrel", MB_OK | MB_ICONERROR);
}

} // namespace

void reportFailure(HWND owner, const Failure& failure)
{
    showReport(owner, failure.number(), failure.description(), failure.subject());
}

Win32System::Win32System() = default;
Win32System::~Win32System() = default;

char16_t Win32System::separator() const
{
    return kSeparator;
}

std::unique_ptr<InputFile> Win32System::openInputFile(std::u16string_view path)
{
    return openWin32InputFile(path);
}

const TextDecoder& Win32System::legacyDecoder() const
{
    if (!legacy_) {
        const unsigned codePage = legacyCodePage(GetACP());
        legacy_ = createCodePageDecoder(codePage);
        if (!legacy_)
            legacy_ = createCodePageDecoder(legacyCodePage(CP_UTF8));
        if (!legacy_)
            throwSystemFailure(ERROR_NOT_SUPPORTED,
                               u"このシステムのコード ページ " +
                                   toU16(std::to_wstring(codePage)) + u" ではファイルを読めません。");
    }
    return *legacy_;
}

void Win32System::setClipboardText(std::u16string_view text)
{
    const std::wstring wide = toWideCrLf(text);
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr)
        throwSystemFailure(GetLastError(), u"クリップボードに渡すメモリが足りません。");
    void* target = GlobalLock(memory);
    std::memcpy(target, wide.c_str(), bytes);
    GlobalUnlock(memory);

    bool opened = false;
    for (int attempt = 0; attempt < kClipboardAttempts && !opened; ++attempt) {
        if (attempt > 0)
            Sleep(kClipboardPauseMs);
        opened = OpenClipboard(owner_) != FALSE;
    }
    if (!opened) {
        const DWORD error = GetLastError();
        GlobalFree(memory);
        throwSystemFailure(error != ERROR_SUCCESS ? error : ERROR_ACCESS_DENIED,
                           u"クリップボードを開けませんでした。ほかのプログラムが使っています。");
    }
    const OpenClipboardGuard close;
    if (!EmptyClipboard() || SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
        const DWORD error = GetLastError();
        GlobalFree(memory); // the clipboard owns it only once SetClipboardData succeeded
        throwSystemFailure(error, u"クリップボードに書き込めませんでした。");
    }
}

void Win32System::end()
{
    PostQuitMessage(0);
}

void Win32System::report(const Failure& failure)
{
    reportFailure(owner_, failure);
}

void Win32System::reportOutOfMemory()
{
    showReport(owner_, ERROR_NOT_ENOUGH_MEMORY,
               u"メモリが足りません。\n" + systemErrorText(ERROR_NOT_ENOUGH_MEMORY), {});
}

} // namespace zembrel::platform::win32
