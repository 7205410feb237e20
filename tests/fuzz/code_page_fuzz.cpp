// The code-page decoders against glibc's iconv and the decoding rule: every byte at which no
// character starts becomes one U+FFFD and decoding goes on at the byte after it; between such
// bytes the text is what iconv makes of the run as a whole (so letters and marks compose as
// iconv composes them, never across a U+FFFD). Where a table serves, it gives iconv's text.
#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "platform/posix/iconv_decoder.h"
#include "platform/posix/iconv_table.h"

using namespace zembrel;

namespace {

// Stateless ones with tables, ones left to iconv (three-byte and four-byte sequences), and two
// that compose.
constexpr const char* kCharsets[] = {"CP932", "CP1252", "BIG5", "EUC-KR", "EUC-JP", "GB18030", "CP1255", "CP1258"};
constexpr std::size_t kCharsetCount = std::size(kCharsets);

class Iconv {
public:
    explicit Iconv(const char* charset)
        : handle_(iconv_open(std::endian::native == std::endian::big ? "UCS-4BE" : "UCS-4LE", charset))
    {
        fuzz::check(handle_ != reinterpret_cast<iconv_t>(-1), "iconv_open failed");
    }
    ~Iconv() { iconv_close(handle_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    enum class Result { Complete, Incomplete, Invalid };

    // Converts bytes alone from the initial state, flushing what is held back.
    Result convert(std::string_view bytes, std::u32string& out)
    {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        std::u32string room(bytes.size() * 4 + 8, U'\0');
        char* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = bytes.size();
        char* outPtr = reinterpret_cast<char*>(room.data());
        std::size_t outLeft = room.size() * sizeof(char32_t);
        const std::size_t result = iconv(handle_, &in, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        if (result == static_cast<std::size_t>(-1))
            return error == EINVAL ? Result::Incomplete : Result::Invalid;
        iconv(handle_, nullptr, nullptr, &outPtr, &outLeft);
        room.resize(room.size() - outLeft / sizeof(char32_t));
        out += room;
        return Result::Complete;
    }

private:
    iconv_t handle_;
};

void appendUtf16(std::u32string_view codePoints, std::u16string& out)
{
    for (const char32_t c : codePoints) {
        if (c < 0xD800 || (c >= 0xE000 && c < 0x10000)) {
            out.push_back(static_cast<char16_t>(c));
        } else if (c < 0x10000 || c > 0x10FFFF) {
            out.push_back(u'\uFFFD');
        } else {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
}

// The rule, spelt out: find where characters start by converting each on its own, then let
// iconv convert each run between bad bytes whole.
std::u16string referenceDecode(Iconv& converter, std::string_view bytes)
{
    std::u16string out;
    std::size_t runStart = 0;
    std::size_t at = 0;
    const auto endRun = [&] {
        std::u32string run;
        fuzz::check(converter.convert(bytes.substr(runStart, at - runStart), run) == Iconv::Result::Complete,
                    "a run of characters does not convert as a whole");
        appendUtf16(run, out);
    };
    while (at < bytes.size()) {
        std::size_t length = 0;
        for (std::size_t n = 1; n <= 4 && at + n <= bytes.size(); ++n) {
            std::u32string ignored;
            const auto result = converter.convert(bytes.substr(at, n), ignored);
            if (result == Iconv::Result::Complete)
                length = n;
            if (result != Iconv::Result::Incomplete)
                break;
        }
        if (length != 0) {
            at += length;
            continue;
        }
        endRun();
        out.push_back(u'\uFFFD');
        runStart = ++at;
    }
    endRun();
    return out;
}

struct Decoders {
    explicit Decoders(const char* charset)
        : iconvDecoder(charset), table(platform::posix::createIconvTableDecoder(charset)), converter(charset)
    {
    }
    platform::posix::IconvDecoder iconvDecoder;
    std::unique_ptr<text::TableDecoder> table;
    Iconv converter;
};

Decoders& decodersFor(std::size_t index)
{
    static std::vector<std::unique_ptr<Decoders>> all(kCharsetCount);
    if (!all[index])
        all[index] = std::make_unique<Decoders>(kCharsets[index]);
    return *all[index];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput input(data, size);
    Decoders& decoders = decodersFor(input.byte() % kCharsetCount);
    const std::string_view bytes = input.rest();

    const std::u16string expected = u"<" + referenceDecode(decoders.converter, bytes);
    std::u16string viaIconv = u"<";
    decoders.iconvDecoder.decode(bytes, viaIconv);
    fuzz::check(viaIconv == expected, "IconvDecoder breaks the decoding rule");
    if (decoders.table) {
        std::u16string viaTable = u"<";
        decoders.table->decode(bytes, viaTable);
        fuzz::check(viaTable == expected, "the table decoder differs from iconv");
    }
    return 0;
}
