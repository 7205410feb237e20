// Reads the resources back out of a built zembrel.exe, the way Windows and Explorer read them.
//
//   zembrel_win32_resource_tests <path of zembrel.exe> [gtest flags]
//
// A Unix absolute path (as CMake passes it under Wine) is opened through drive Z:.

#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "resource_ids.h"
#include "ui/app_icon.h"

namespace {

// Both tests of the icon use this one size. The row sizes worked out from it need no padding only
// because 32 is a multiple of 32: a mask row is then exactly 4 bytes.
constexpr int kIconSize = 32;

// Picks the first argument that is not a gtest flag. With no such argument, or if the command line
// cannot be split, the path stays empty and SetUp fails the test. "/build/zembrel.exe" comes back
// as "Z:\build\zembrel.exe"; a path that does not begin with a slash is returned unchanged.
std::wstring programPath()
{
    int argc = 0;
    // The wide command line keeps characters of the path that the ANSI code page could not hold.
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::wstring path;
    for (int i = 1; argv != nullptr && i < argc && path.empty(); ++i) {
        // gtest_main has read its own flags but cannot hand the rest on.
        if (std::wstring_view(argv[i]).starts_with(L"--gtest_"))
            continue;
        path = argv[i];
    }
    // The argument array and its strings are one block, so a single LocalFree releases them all.
    // The path was copied out above, so it outlives the block.
    LocalFree(argv);
    if (path.starts_with(L'/')) {
        for (auto& c : path)
            if (c == L'/')
                c = L'\\';
        path.insert(0, L"Z:");
    }
    return path;
}

// The span points into the opened module and owns nothing, so it must not be used after TearDown
// frees the module. Every failure gives an empty span, which callers have to test for.
std::span<const std::byte> resourceBytes(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    HRSRC found = FindResourceW(module, name, type);
    if (found == nullptr)
        return {};
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr)
        return {};
    return {static_cast<const std::byte*>(data), SizeofResource(module, found)};
}

// Copies the value out because resource bytes promise no alignment for T. A read that would pass
// the end leaves the value all zeros, so a short resource shows up as wrong fields instead of an
// overrun. T must be trivially copyable.
template <typename T>
T readAt(std::span<const std::byte> bytes, std::size_t offset)
{
    T value{};
    if (offset + sizeof(T) <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// The layout of RT_GROUP_ICON: a directory like an .ico file's, but naming RT_ICON resources.
#pragma pack(push, 2)
struct GroupIconHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
// Packing to 2 makes an entry 14 bytes, with id at offset 12. Natural alignment would pad it to
// 16, and each entry after the first would then be read from the wrong place.
struct GroupIconEntry {
    BYTE width;
    BYTE height;
    BYTE colorCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInRes;
    WORD id;
};
#pragma pack(pop)

// Drops the top byte, which the tests use only to tell transparent (zero) from opaque, so that
// colours compare as 0xRRGGBB.
std::uint32_t rgbOf(std::uint32_t argb) { return argb & 0xffffffU; }

// Turns a hex digit of a picture row into a palette index: '7' gives 7, 'c' gives 12. The mask
// keeps the result within 0 to 15 whatever the character is.
std::size_t paletteIndex(char digit)
{
    return static_cast<std::size_t>(digit <= '9' ? digit - '0' : digit - 'a' + 10) & 15U;
}

// Lists at most ten problems, so that an icon wrong throughout does not print 1024 lines. Twelve
// problems give ten lines and "... and 2 more".
std::string describe(const std::vector<std::string>& problems)
{
    std::string text;
    for (std::size_t i = 0; i < problems.size() && i < 10; ++i)
        text += problems[i] + "\n";
    if (problems.size() > 10)
        text += "... and " + std::to_string(problems.size() - 10) + " more\n";
    return text;
}

std::string at(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

class ProgramResources : public testing::Test {
protected:
    // A failed assertion here skips the test body, so the tests can rely on module_ being open.
    // TearDown still runs, which is why it checks for null.
    void SetUp() override
    {
        path_ = programPath();
        ASSERT_FALSE(path_.empty()) << "pass the path of zembrel.exe as the first argument";
        // Opened as data, the program is not run and its imports are not resolved; only its
        // resources are reachable.
        module_ = LoadLibraryExW(path_.c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module_, nullptr) << "cannot open the program, error " << GetLastError();
    }

    void TearDown() override
    {
        if (module_ != nullptr)
            FreeLibrary(module_);
    }

    // The RT_ICON bytes of the group's 32 x 32, 16-colour image.
    std::span<const std::byte> smallIcon()
    {
        // The group is only a directory. The pixels lie in a separate RT_ICON resource, which the
        // matching entry names by id.
        const auto group = resourceBytes(module_, MAKEINTRESOURCEW(IDI_ZEMBREL), RT_GROUP_ICON);
        if (group.empty()) {
            ADD_FAILURE() << "no icon group IDI_ZEMBREL";
            return {};
        }
        const auto header = readAt<GroupIconHeader>(group, 0);
        EXPECT_EQ(header.type, 1) << "IDI_ZEMBREL is not an icon group";
        // Entries follow the 6-byte header directly, so entry 0 is at offset 6 and entry 1 at 20.
        // If count promises more than the resource holds, readAt yields zeroed entries, which
        // match nothing.
        for (std::size_t i = 0; i < header.count; ++i) {
            const auto entry =
                readAt<GroupIconEntry>(group, sizeof(GroupIconHeader) + i * sizeof(GroupIconEntry));
            if (entry.width == kIconSize && entry.height == kIconSize && entry.colorCount == 16
                && entry.bitCount == 4)
                return resourceBytes(module_, MAKEINTRESOURCEW(entry.id), RT_ICON);
        }
        // The failure is recorded here, but the test goes on, so callers must still stop on the
        // empty span.
        ADD_FAILURE() << "the icon group has no 32 x 32, 16-colour image";
        return {};
    }

    // Takes the length from the resource, since the text need not end in a null character.
    std::string manifest()
    {
        const auto bytes =
            resourceBytes(module_, CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }

    // Kept for the tests that have the system open the program by name instead of going through
    // module_.
    std::wstring path_;
    HMODULE module_ = nullptr;
};

// Decodes the stored bitmap by hand: header, sixteen palette entries, colour rows, then mask rows.
// The size assertions come before the pixel loops because the loops index the image directly.
TEST_F(ProgramResources, IconIsTheAppIconPixelForPixel)
{
    const auto picture = zembrel::ui::appIcon();
    ASSERT_EQ(picture.rows.size(), static_cast<std::size_t>(kIconSize));

    const auto image = smallIcon();
    ASSERT_FALSE(image.empty());
    const auto info = readAt<BITMAPINFOHEADER>(image, 0);
    EXPECT_EQ(info.biSize, sizeof(BITMAPINFOHEADER));
    EXPECT_EQ(info.biWidth, kIconSize);
    EXPECT_EQ(info.biHeight, 2 * kIconSize) << "colour bitmap and mask, counted together";
    EXPECT_EQ(info.biPlanes, 1);
    EXPECT_EQ(info.biBitCount, 4);
    EXPECT_EQ(info.biCompression, static_cast<DWORD>(BI_RGB));
    // At 4 bits a pixel, 0 means the full sixteen entries, so both values put the colour rows at
    // the same offset.
    EXPECT_TRUE(info.biClrUsed == 0 || info.biClrUsed == 16) << info.biClrUsed;

    constexpr std::size_t colours = sizeof(BITMAPINFOHEADER);
    constexpr std::size_t xorRow = kIconSize / 2; // already a multiple of 4
    constexpr std::size_t andRow = kIconSize / 8;
    // The header is 40 bytes and the palette 64, so colour rows begin at 104. They take 32 * 16 =
    // 512 bytes, the mask begins at 616, and its 32 * 4 = 128 bytes bring the whole image to 744.
    constexpr std::size_t xorBits = colours + 16 * sizeof(RGBQUAD);
    constexpr std::size_t andBits = xorBits + kIconSize * xorRow;
    ASSERT_EQ(image.size(), andBits + kIconSize * andRow);

    std::vector<std::string> problems;
    for (int y = 0; y < kIconSize; ++y) {
        const auto row = picture.rows[static_cast<std::size_t>(y)];
        ASSERT_EQ(row.size(), static_cast<std::size_t>(kIconSize)) << "row " << y;
        // Picture row 0 is therefore stored row 31, whose colours start at 104 + 31 * 16 = 600.
        const auto stored = static_cast<std::size_t>(kIconSize - 1 - y); // bottom-up
        for (int x = 0; x < kIconSize; ++x) {
            const auto column = static_cast<std::size_t>(x);
            const auto wanted = picture.palette[paletteIndex(row[column])];
            // A byte holds two pixels with the left one in the high half: x = 5 reads byte 2 of
            // the row and takes its low four bits.
            const auto pair = std::to_integer<unsigned>(image[xorBits + stored * xorRow + column / 2]);
            const auto index = column % 2 == 0 ? pair >> 4 : pair & 15U;
            // RGBQUAD stores blue first, so the channels are put together by name to match the
            // order of the app icon's palette.
            const auto quad = readAt<RGBQUAD>(image, colours + index * sizeof(RGBQUAD));
            const auto colour = std::uint32_t{quad.rgbRed} << 16 | std::uint32_t{quad.rgbGreen} << 8
                | quad.rgbBlue;
            // The mask has one bit a pixel, leftmost in the highest bit: x = 10 is in byte 1,
            // shifted down by 5.
            const auto maskByte = std::to_integer<unsigned>(image[andBits + stored * andRow + column / 8]);
            const bool masked = (maskByte >> (7 - column % 8) & 1U) != 0;
            if (wanted >> 24 == 0) {
                // AND 1 keeps the background only where the colour bitmap adds nothing to it.
                if (!masked || colour != 0)
                    problems.push_back(at(x, y) + " should be transparent");
            } else if (masked || colour != rgbOf(wanted)) {
                char text[64];
                std::snprintf(text, sizeof text, " is %06x%s, not %06x", static_cast<unsigned>(colour),
                              masked ? " masked" : "", static_cast<unsigned>(rgbOf(wanted)));
                // Mismatches are gathered and reported once after the loops, where a separate
                // expectation for each pixel would flood the output.
                problems.push_back(at(x, y) + text);
            }
        }
    }
    EXPECT_TRUE(problems.empty()) << describe(problems);
}

// The same bits through the system's own icon code, drawn over a colour the palette lacks.
TEST_F(ProgramResources, SystemDrawsTheIconAsTheAppIcon)
{
    const auto picture = zembrel::ui::appIcon();
    const auto image = smallIcon();
    ASSERT_FALSE(image.empty());
    // TRUE asks for an icon, not a cursor. The cast drops const only because the parameter type
    // demands it.
    HICON icon = CreateIconFromResourceEx(
        reinterpret_cast<PBYTE>(const_cast<std::byte*>(image.data())),
        static_cast<DWORD>(image.size()), TRUE, 0x00030000, kIconSize, kIconSize, LR_DEFAULTCOLOR);
    ASSERT_NE(icon, nullptr) << "the system refuses the icon, error " << GetLastError();

    constexpr std::uint32_t background = 0xff00ff;
    BITMAPINFO target{};
    target.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    target.bmiHeader.biWidth = kIconSize;
    target.bmiHeader.biHeight = -kIconSize; // top-down, like the rows
    target.bmiHeader.biPlanes = 1;
    target.bmiHeader.biBitCount = 32;
    target.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    // The pixel memory belongs to the bitmap, so it has to be read before DeleteObject below.
    HBITMAP bitmap = CreateDIBSection(dc, &target, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    auto* pixels = static_cast<std::uint32_t*>(bits);
    // Must come before the drawing: transparent pixels are recognised by this colour still being
    // there afterwards.
    for (int i = 0; i < kIconSize * kIconSize; ++i)
        pixels[i] = background;
    EXPECT_TRUE(DrawIconEx(dc, 0, 0, icon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL));
    // GDI may queue drawing calls, so the queue is emptied before the pixels are read directly
    // from memory.
    GdiFlush();

    std::vector<std::string> problems;
    for (int y = 0; y < kIconSize; ++y) {
        const auto row = picture.rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < kIconSize; ++x) {
            const auto wanted = picture.palette[paletteIndex(row[static_cast<std::size_t>(x)])];
            const auto expected = wanted >> 24 == 0 ? background : rgbOf(wanted);
            // The top byte of a 32-bit pixel carries no colour here, so it is left out of the
            // comparison.
            const auto drawn = rgbOf(pixels[y * kIconSize + x]);
            if (drawn != expected) {
                char text[48];
                std::snprintf(text, sizeof text, " drawn %06x, not %06x", static_cast<unsigned>(drawn),
                              static_cast<unsigned>(expected));
                problems.push_back(at(x, y) + text);
            }
        }
    }
    EXPECT_TRUE(problems.empty()) << describe(problems);

    // A bitmap cannot be deleted while it is selected into a device context, so the earlier one
    // goes back first.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DestroyIcon(icon);
}

TEST_F(ProgramResources, VersionBlockIsJapaneseWithTheProjectVersion)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path_.c_str(), &ignored);
    ASSERT_NE(size, 0U) << "no version block, error " << GetLastError();
    std::vector<std::byte> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path_.c_str(), 0, size, block.data()));

    // Each query points value into block, so nothing read through it may outlive that vector.
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &value, &length));
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    const auto& fixed = *static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed.dwSignature, static_cast<DWORD>(VS_FFI_SIGNATURE));
    // major.minor.0.0, from the project version this build was configured with.
    constexpr DWORD kVersionMS = DWORD{ZEMBREL_VERSION_MAJOR} << 16 | DWORD{ZEMBREL_VERSION_MINOR};
    // The major number is in the high word and the minor in the low one: 1.2 would be 0x00010002.
    EXPECT_EQ(fixed.dwFileVersionMS, kVersionMS);
    EXPECT_EQ(fixed.dwFileVersionLS, 0U);
    EXPECT_EQ(fixed.dwProductVersionMS, kVersionMS);
    EXPECT_EQ(fixed.dwProductVersionLS, 0U);
    EXPECT_EQ(fixed.dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
    EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_APP));

    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length));
    ASSERT_EQ(length, 2 * sizeof(WORD)) << "one translation";
    const auto* translation = static_cast<const WORD*>(value);
    // Language 0x0411 is Japanese and code page 1200 is UTF-16, or 04B0 in hex. Together they
    // spell the "041104B0" key used for the strings below, so the two have to change together.
    EXPECT_EQ(translation[0], 0x0411);
    EXPECT_EQ(translation[1], 1200);

    struct Field {
        const wchar_t* name;
        std::wstring_view expected;
    };
    const Field fields[] = {
        {L"ProductName", L"Zembrel"},
        {L"ProductVersion", ZEMBREL_VERSION_TEXT},
        {L"FileVersion", ZEMBREL_VERSION_TEXT},
        {L"OriginalFilename", L"zembrel.exe"},
    };
    for (const auto& field : fields) {
        const std::wstring query = std::wstring(L"\\StringFileInfo\\041104B0\\") + field.name;
        ASSERT_TRUE(VerQueryValueW(block.data(), query.c_str(), &value, &length))
            << "no " << testing::PrintToString(std::wstring(field.name));
        EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(value)), field.expected)
            << testing::PrintToString(std::wstring(field.name));
    }
}

// The text of the first <name ...>text</name>, whatever namespace attributes it carries; nothing
// when there is no such element (a mere mention of the name in a comment does not count).
std::optional<std::string> elementText(const std::string& xml, const std::string& name)
{
    for (auto at = xml.find("<" + name); at != std::string::npos; at = xml.find("<" + name, at + 1)) {
        const auto after = at + 1 + name.size();
        // The character after the name must end it. Searching for dpiAware in "<dpiAwareness>"
        // finds an 'e' there, and the search moves on to the next match.
        if (after >= xml.size() || std::string_view(" \t\r\n/>").find(xml[after]) == std::string_view::npos)
            continue; // a longer name, such as dpiAwareness
        const auto open = xml.find('>', after);
        if (open == std::string::npos)
            break;
        // An element closed in its own tag gives an empty string, which callers can tell from the
        // nullopt of a missing element.
        if (xml[open - 1] == '/')
            return std::string();
        const auto close = xml.find('<', open);
        if (close == std::string::npos)
            break;
        // In "<dpiAware>true</dpiAware>" open is 9 and close is 14, so four characters are taken
        // from 10. The text is not trimmed, and a nested element would cut it short.
        return xml.substr(open + 1, close - open - 1);
    }
    return std::nullopt;
}

TEST_F(ProgramResources, ManifestAsksForCommonControls6AndSystemDpi)
{
    const auto xml = manifest();
    ASSERT_FALSE(xml.empty()) << "no RT_MANIFEST resource 1";

    const auto name = xml.find("name=\"Microsoft.Windows.Common-Controls\"");
    ASSERT_NE(name, std::string::npos);
    // Cuts out the one element around the name, from the '<' before it to the "/>" after it. The
    // version and token are then checked on that element, in whatever order its attributes come,
    // and not found on another.
    const auto identity = xml.substr(xml.rfind('<', name), xml.find("/>", name) - xml.rfind('<', name));
    EXPECT_NE(identity.find("version=\"6.0.0.0\""), std::string::npos) << identity;
    EXPECT_NE(identity.find("publicKeyToken=\"6595b64144ccf1df\""), std::string::npos) << identity;

    // The substitute text makes a missing element readable in the failure message and distinct
    // from an empty one.
    EXPECT_EQ(elementText(xml, "dpiAware").value_or("(no element)"), "true");
    EXPECT_EQ(elementText(xml, "longPathAware").value_or("(no element)"), "true");
    // The program reads list files in the system's ANSI code page.
    EXPECT_EQ(elementText(xml, "activeCodePage"), std::nullopt);

    // The program's own identity carries the project version.
    const auto own = xml.find("name=\"Zembrel\"");
    ASSERT_NE(own, std::string::npos) << "no assemblyIdentity of Zembrel";
    const auto ownIdentity = xml.substr(xml.rfind('<', own), xml.find("/>", own) - xml.rfind('<', own));
    EXPECT_NE(ownIdentity.find("version=\"" ZEMBREL_VERSION_DOTTED "\""), std::string::npos) << ownIdentity;
}

// The loader's own reading: a manifest it cannot parse or resolve stops the program starting.
TEST_F(ProgramResources, ManifestMakesAnActivationContext)
{
    ACTCTXW request{};
    request.cbSize = sizeof request;
    // Without this flag the system ignores lpResourceName.
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = path_.c_str();
    request.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
    HANDLE context = CreateActCtxW(&request);
    // Failure is reported as INVALID_HANDLE_VALUE, so a check for null would miss it.
    ASSERT_NE(context, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    ReleaseActCtx(context);
}

} // namespace
