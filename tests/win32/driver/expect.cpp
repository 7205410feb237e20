/*
 * Compares the entry box and the clipboard with a wanted text, polling until they match or the
 * time runs out, and formats lists for messages.
 */
#include "expect.h"

#include <optional>

#include "clipboard.h"
#include "ui/form1.h"

namespace zembrel::win32_driver {

std::wstring listed(const std::vector<std::wstring>& items)
{
    std::wstring out = L"[";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i == 0 ? L"" : L", ") + quoted(items[i]);
    return out + L"]";
}

void expectText(const App& app, const std::wstring& want)
{
    // GOT outlives the polling, so a failure shows the last text read.
    HWND box = control(app, ui::control::Text1);
    std::wstring got;
    if (!pollUntil([&] { return (got = windowText(box)) == want; }))
        fail(L"entry box: " + mismatch(want, got));
    say(L"entry box ok: " + quoted(got));
}

void expectClipboard(const std::wstring& want)
{
    std::optional<std::wstring> got;
    // An empty optional equals no string, so wanting "" still requires text of length zero to be
    // present.
    if (!pollUntil([&] { return (got = clipboardText()) == want; }))
        fail(L"clipboard: " + (got ? mismatch(want, *got) : L"want " + quoted(want) + L", it holds no text"));
    say(L"clipboard ok: " + quoted(*got));
}

void press(const App& app, std::size_t button)
{
    // Posted: a failure opens a modal report, and a sent click would wait for it to be closed.
    if (!PostMessageW(control(app, button), BM_CLICK, 0, 0))
        fail(L"could not post BM_CLICK");
}

} // namespace zembrel::win32_driver
