#include "text/entry_store.h"

#include <algorithm>
#include <utility>

#include "text/line_splitter.h"
#include "text/utf8.h"

namespace zembrel::text {

namespace {

// No character of UTF-8 or of a code page takes more than four bytes, so this many bytes give at
// least units units whenever the entry holds that many; an even number, so that UTF-16 is cut
// between units.
constexpr std::size_t kMaxBytesPerUnit = 4;

} // namespace

EntryStore::EntryStore(std::unique_ptr<char[]> bytes, std::string_view text, const TextDecoder* decoder)
    : EntryStore(std::move(bytes), text, findLineStarts(text), decoder)
{
}

EntryStore::EntryStore(std::unique_ptr<char[]> bytes, std::string_view text, LineStarts starts,
                       const TextDecoder* decoder)
    : bytes_(std::move(bytes)), text_(text), decoder_(decoder), starts_(std::move(starts))
{
}

EntryStore::EntryStore(std::unique_ptr<char[]> bytes, std::string_view text, LineStarts starts, Utf16Order order)
    : bytes_(std::move(bytes)), text_(text), decoder_(&utf16Decoder(order)), utf16_(order), starts_(std::move(starts))
{
}

std::string_view EntryStore::bytes(std::size_t index) const noexcept
{
    if (utf16_)
        return utf16LineWithoutEnd(text_, *utf16_, static_cast<std::size_t>(starts_[index]),
                                   static_cast<std::size_t>(starts_[index + 1]));
    return lineWithoutEnd(text_, static_cast<std::size_t>(starts_[index]),
                          static_cast<std::size_t>(starts_[index + 1]));
}

void EntryStore::decode(std::string_view bytes, std::u16string& out) const
{
    const std::size_t from = out.size();
    if (decoder_ != nullptr)
        decoder_->decode(bytes, out);
    else
        decodeUtf8(bytes, out);
    std::replace(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), u'\0', kNulStandIn);
}

std::u16string EntryStore::at(std::size_t index) const
{
    std::u16string text;
    decode(bytes(index), text);
    return text;
}

std::u16string EntryStore::head(std::size_t index, std::size_t units) const
{
    const auto whole = bytes(index);
    // Bytes cut inside a character decode to U+FFFD where the whole line has that character, but
    // only after the units that come before it, which are all that is kept.
    const bool cut = units < whole.size() / kMaxBytesPerUnit;
    std::u16string text;
    decode(cut ? whole.substr(0, (units + 1) * kMaxBytesPerUnit) : whole, text);
    if (text.size() > units)
        text.resize(units);
    return text;
}

} // namespace zembrel::text
