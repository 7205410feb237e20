#pragma once

#include <string>
#include <vector>

#include "app_window.h"
#include "text.h"

// Checks shared by the steps: each waits for the program to reach the wanted state, then says
// what it saw, or fails showing what it saw instead.
namespace zembrel::win32_driver {

// ["a", "b"], each quoted as quoted() does.
std::wstring listed(const std::vector<std::wstring>& items);

// Polls until the items read by READ equal WANT; fails with both lists when they never do.
template <class Read>
void expectItems(const wchar_t* what, const std::vector<std::wstring>& want, Read read)
{
    std::vector<std::wstring> got;
    if (!pollUntil([&] { return (got = read()) == want; })) {
        std::wstring detail;
        for (std::size_t i = 0; i < want.size() && i < got.size(); ++i) {
            if (want[i] != got[i]) {
                detail = L"; item " + std::to_wstring(i) + L": " + mismatch(want[i], got[i]);
                break;
            }
        }
        fail(std::wstring(what) + L": want " + listed(want) + L", got " + listed(got) + detail);
    }
    say(std::wstring(what) + L" ok: " + listed(got));
}

void expectText(const App& app, const std::wstring& want);
void expectClipboard(const std::wstring& want);

// Presses a button, by layout position.
void press(const App& app, std::size_t button);

} // namespace zembrel::win32_driver
