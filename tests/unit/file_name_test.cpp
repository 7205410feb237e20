// File names reach the program as bytes and must open the very file they came from.
#include "platform/qt/file_name_codec.h"
#include "platform/posix/legacy_charset.h"
#include "text/file_name.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace zembrel {
namespace {

// Bytes that do not decode are kept inside the decoded name, so encoding gives them back, while
// displayName turns them into U+FFFD. For "caf\xE9.txt" the E9 comes back as E9 but shows as
// U+FFFD.
TEST(FileName, Utf8NamesRoundTripAndShowReplacementsOnlyOnScreen)
{
    // C0 AF must stay two undecoded bytes: read as a slash, it would come back as 2F and name
    // another path.
    const struct {
        const char* name;
        std::string bytes;
        std::u16string shown;
    } cases[] = {
        {"ascii", "list.txt", u"list.txt"},
        {"japanese", "\xE9\xA1\x94.txt", u"顔.txt"},
        {"emoji whose low half looks like a carried byte", "\xF0\x9F\x92\x80", u"\U0001F480"},
        {"latin-1", "caf\xE9.txt", u"caf\uFFFD.txt"},
        {"shift_jis under utf-8", "d_\x83\x5C.txt", u"d_\uFFFD\\.txt"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"cut sequence", "a\xE3\x81", u"a\uFFFD\uFFFD"},
        {"every high byte", "\x80\xBF\xC1\xF5\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto name = text::decodeUtf8Name(c.bytes);
        EXPECT_EQ(text::encodeUtf8Name(name), c.bytes);
        EXPECT_EQ(text::displayName(name), c.shown);
    }
    // Two names that differ only in bytes that do not decode stay two names.
    EXPECT_NE(text::decodeUtf8Name("a\xFE"), text::decodeUtf8Name("a\xFF"));
}

TEST(FileName, LegacyNamesRoundTripWhateverTheirBytes)
{
    const platform::qt::FileNameCodec cp932("CP932");
    // Here 5C is the second byte of one character, where the UTF-8 reading above shows a
    // backslash. A lead byte without its second, as in "a\x83", is carried like other bytes that
    // do not decode.
    const struct {
        const char* name;
        std::string bytes;
        std::u16string shown;
    } cases[] = {
        {"trail byte 5C", "d_\x83\x5C.txt", u"d_ソ.txt"},
        {"halfwidth katakana", "\xB1\xB2", u"\uFF71\uFF72"},
        // NEC's 87 90 and JIS's 81 E0 are both U+2252: only the one that encodes back is read
        // as the character, the other keeps its bytes.
        {"duplicate mapping, canonical", "\x81\xE0", u"\u2252"},
        {"duplicate mapping, other", "\x87\x90", u"\uFFFD\uFFFD"},
        {"lead byte cut", "a\x83", u"a\uFFFD"},
        {"no character", "\xA0\xFD", u"\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto name = cp932.decode(c.bytes);
        EXPECT_EQ(cp932.encode(name), c.bytes);
        EXPECT_EQ(text::displayName(name), c.shown);
    }
    std::mt19937 random(42);
    // Zero is left out, as a POSIX file name cannot hold a NUL.
    std::uniform_int_distribution<int> byte(1, 255);
    for (const char* charset : {"CP932", "EUC-JP", "GB18030", "CP1258", ""}) {
        SCOPED_TRACE(charset);
        const platform::qt::FileNameCodec codec(charset);
        for (int i = 0; i < 2000; ++i) {
            // Lengths run from 1 to 12 and start over, i = 11 giving 12 and i = 12 giving 1, so
            // that sequences get cut at the end of a name too.
            std::string bytes(static_cast<std::size_t>(i % 12 + 1), '\0');
            for (auto& b : bytes)
                b = static_cast<char>(byte(random));
            EXPECT_EQ(codec.encode(codec.decode(bytes)), bytes);
        }
    }
}

TEST(FileName, NamesAreUtf8UnlessTheLocaleIsLegacy)
{
    using platform::posix::nameCharsetFor;
    for (const char* codeset : {"UTF-8", "utf8", "", "ANSI_X3.4-1968"})
        EXPECT_EQ(nameCharsetFor(codeset), "") << codeset;
    // SHIFT_JIS is taken as CP932, the Windows form, in which 5C is a backslash and not a yen
    // sign.
    EXPECT_EQ(nameCharsetFor("SHIFT_JIS"), "CP932");
    EXPECT_EQ(nameCharsetFor("EUC-JP"), "EUC-JP");
}

} // namespace
} // namespace zembrel
