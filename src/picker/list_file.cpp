#include "picker/list_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "text/line_splitter.h"
#include "text/utf8.h"

namespace zembrel::picker {

namespace {

// Large enough that reading and decoding run in long stretches, small enough to stay out of the
// way of memory use.
constexpr std::size_t kPieceSize = std::size_t{1} << 20;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Bytes read from the file; the part after the last line end stays at the front for the next
// read. Not a std::string, which would clear every piece before it is read into.
class ByteBuffer {
public:
    ByteBuffer() : data_(std::make_unique<char[]>(2 * kPieceSize)), capacity_(2 * kPieceSize) {}

    // Reads the next piece after the bytes held; false at the end of the file.
    bool readMore(platform::InputFile& file)
    {
        if (capacity_ - size_ < kPieceSize)
            grow(std::max(capacity_ * 2, size_ + kPieceSize));
        const std::size_t count = file.read(data_.get() + size_, capacity_ - size_);
        size_ += count;
        return count != 0;
    }

    std::string_view bytes() const noexcept { return {data_.get(), size_}; }
    std::string_view bytesFrom(std::size_t offset) const noexcept
    {
        return {data_.get() + offset, size_ - offset};
    }

    // Drops the first count bytes.
    void consume(std::size_t count) noexcept
    {
        std::memmove(data_.get(), data_.get() + count, size_ - count);
        size_ -= count;
    }

    void clear() noexcept { size_ = 0; }

private:
    void grow(std::size_t capacity)
    {
        auto data = std::make_unique<char[]>(capacity);
        std::memcpy(data.get(), data_.get(), size_);
        data_ = std::move(data);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> data_;
    std::size_t capacity_;
    std::size_t size_ = 0;
};

} // namespace

struct ListFile::State {
    std::unique_ptr<platform::InputFile> file;
    // Null for UTF-8.
    const platform::TextDecoder* legacy = nullptr;
    bool bom = false;
    bool firstChunk = true;
    bool inputDone = false;
    ByteBuffer buffer;
    // The decoded lines of the bytes read last; kept between chunks so its room is reused.
    std::u16string text;
    text::LineSplitter splitter;
    std::u16string_view line;
    bool haveLine = false;

    void chooseEncoding(const platform::TextDecoder& legacyDecoder);
    bool loadChunk();
};

// Reads until the encoding is known: a byte-order mark settles it at once, an invalid byte as
// soon as it is seen, and valid UTF-8 only at the end.
void ListFile::State::chooseEncoding(const platform::TextDecoder& legacyDecoder)
{
    text::Utf8Validator validator;
    // The first bytes, gathered across reads as short as one byte.
    std::string head;
    while (buffer.readMore(*file)) {
        const std::string_view piece = buffer.bytes();
        if (head.size() < kUtf8Bom.size()) {
            head.append(piece.substr(0, kUtf8Bom.size() - head.size()));
            if (head == kUtf8Bom) {
                bom = true;
                break;
            }
        }
        if (!validator.feed(piece))
            break;
        buffer.clear();
    }
    legacy = bom || validator.finish() ? nullptr : &legacyDecoder;
    buffer.clear();
    file->rewind();
}

// Decodes the next run of whole lines into text; false once the file has no more.
bool ListFile::State::loadChunk()
{
    if (inputDone)
        return false;
    std::size_t end = 0;
    for (;;) {
        const std::size_t searched = buffer.bytes().size();
        if (!buffer.readMore(*file)) {
            inputDone = true;
            end = buffer.bytes().size();
            break;
        }
        const std::size_t found = text::endOfLastLine(buffer.bytesFrom(searched));
        if (found != 0) {
            end = searched + found;
            break;
        }
    }
    std::string_view bytes = buffer.bytes().substr(0, end);
    if (firstChunk && bom && bytes.starts_with(kUtf8Bom))
        bytes.remove_prefix(kUtf8Bom.size());
    firstChunk = false;
    text.clear();
    if (legacy != nullptr)
        legacy->decode(bytes, text);
    else
        text::decodeUtf8(bytes, text);
    buffer.consume(end);
    splitter.setPiece(text, inputDone);
    return true;
}

ListFile::ListFile(std::unique_ptr<platform::InputFile> file, const platform::TextDecoder& legacy)
    : state_(std::make_unique<State>())
{
    state_->file = std::move(file);
    state_->chooseEncoding(legacy);
}

ListFile::~ListFile() = default;

bool ListFile::atEnd()
{
    State& s = *state_;
    if (s.haveLine)
        return false;
    while (!s.splitter.next(s.line)) {
        if (!s.loadChunk())
            return true;
    }
    s.haveLine = true;
    return false;
}

std::u16string_view ListFile::readLine()
{
    if (atEnd())
        return {};
    state_->haveLine = false;
    return state_->line;
}

} // namespace zembrel::picker
