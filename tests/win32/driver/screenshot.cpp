/*
 * Copies the primary display into a bitmap, fetches its pixels as 24-bit rows and writes them
 * behind the two BMP headers. GDI objects are released before the result is checked, because
 * fail() throws.
 */
#include "screenshot.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "text.h"

namespace zembrel::win32_driver {

void saveScreenshot(const std::wstring& path)
{
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // Made from the screen DC: a new memory DC holds a monochrome bitmap, and one compatible with
    // it would be monochrome too.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    const bool copied = BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY) != FALSE;
    // GetDIBits needs the bitmap deselected from any DC, and so does DeleteObject.
    SelectObject(memory, previous);

    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height; // bottom-up, as a BMP file stores its rows
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    // BMP rows are padded to multiples of 4 bytes: a width of 1366 gives 4098 bytes of pixels and
    // a row of 4100.
    const auto rowBytes = static_cast<std::size_t>((width * 3 + 3) / 4 * 4);
    std::vector<unsigned char> pixels(rowBytes * static_cast<std::size_t>(height));
    // 24-bit pixels have no colour table, so the bare header can stand in for a BITMAPINFO. A
    // failed copy counts as 0 rows.
    const int rows = copied ? GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(),
                                        reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS)
                            : 0;
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (rows != height)
        fail(L"could not capture the screen");

    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42; // "BM"
    // The pixels follow both headers directly, at 14 + 40 = 54.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size());
    std::FILE* out = _wfopen(path.c_str(), L"wb");
    if (out == nullptr)
        fail(L"could not write " + path);
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&info, sizeof info, 1, out);
    std::fwrite(pixels.data(), 1, pixels.size(), out);
    std::fclose(out);
}

} // namespace zembrel::win32_driver
