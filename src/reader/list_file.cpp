#include "reader/list_file.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/side_by_side.h"
#include "platform/waiting.h"
#include "reader/utf16_list.h"
#include "text/line_splitter.h"
#include "text/utf16.h"
#include "text/utf8.h"

namespace zembrel::reader {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// Room for a file whose size the system reports as 0 although it holds data, and the step by
// which a file that grows while it is read gets more.
constexpr std::size_t kMinimumRoom = std::size_t{64} << 10;
// A file of this size or more is read in pieces side by side. Each piece goes through its own
// fresh pages, its copy from the system, and the search for its lines and its UTF-8 check (or
// its search in UTF-16 units); a thread costs tens of microseconds to start (a few milliseconds
// under Wine). Smaller files are read on the calling thread alone and pay for no
// thread.
constexpr std::uint64_t kSideBySideFrom = std::uint64_t{4} << 20;
constexpr std::size_t kMinimumPiece = std::size_t{2} << 20;
// A piece is read in steps of this size, each checked and searched while it is still in the
// processor's cache: a tenth faster than a whole piece read first (128 KiB measured best among
// 64 KiB to 1 MiB).
constexpr std::size_t kReadStep = std::size_t{128} << 10;
// Most of a big list's read is the fresh pages its bytes go into, and they come no faster from
// about three threads on; more threads made the read slower when measured, much slower on a
// virtual machine whose processors are shared.
constexpr unsigned kMaximumThreads = 4;

struct Contents {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t capacity = 0;
};

// What each piece of the file says about the whole: its UTF-8 check and the lines that start
// inside it. Or, for a file whose first bytes show UTF-16, the lines whose line ends lie in its
// units up to where it has been searched (a unit whose line end may go on in the next bytes
// waits for them), counted from the first unit after the mark.
struct Scan {
    std::optional<text::Utf16Order> utf16;
    std::size_t unitsFrom = 0;
    std::vector<text::Utf8Piece> utf8;
    std::vector<text::LinePiece> lines;
    std::vector<std::size_t> searched;
};

// One block for a file of fileSize bytes and a byte more, so that the end is seen without a
// second block, and at least minimum. It is left uninitialised: the reads fill it, and zeroing
// 50 MB first would cost a pass of its own.
Contents allocate(std::uint64_t fileSize, std::size_t minimum)
{
    if (fileSize >= std::numeric_limits<std::size_t>::max() / 2)
        throw std::bad_alloc();
    const std::size_t room = std::max(static_cast<std::size_t>(fileSize) + 1, minimum);
    return Contents{std::make_unique_for_overwrite<char[]>(room), 0, room};
}

void grow(Contents& contents)
{
    const std::size_t larger = contents.capacity * 2;
    auto bytes = std::make_unique_for_overwrite<char[]>(larger);
    std::memcpy(bytes.get(), contents.bytes.get(), contents.size);
    contents.bytes = std::move(bytes);
    contents.capacity = larger;
}

// Reads on into contents with read(buffer, size, offset) until it gives 0, the block growing
// when it is full: a file that grew since it was opened gets a larger block.
template <typename Read>
void readToEnd(Contents& contents, const Read& read)
{
    for (;;) {
        if (contents.size == contents.capacity)
            grow(contents);
        const std::size_t count =
            read(contents.bytes.get() + contents.size, contents.capacity - contents.size, contents.size);
        if (count == 0)
            return;
        contents.size += count;
    }
}

// The whole file on this thread, in one wait on the user interface thread for all its reads
// (each of them would be a wait of its own).
Contents readWhole(platform::InputFile& file)
{
    Contents contents = allocate(file.size(), kMinimumRoom);
    platform::whileServing([&] {
        readToEnd(contents, [&file](char* buffer, std::size_t room, std::size_t) { return file.read(buffer, room); });
    });
    return contents;
}

// The byte order of a UTF-16 file of size bytes that starts with start (its first
// kUtf16SniffBytes or all of it): by its mark, or by its first lines where it has none.
std::optional<text::Utf16Order> utf16OrderOf(std::string_view start, std::uint64_t size) noexcept
{
    if (const auto marked = text::utf16ByteOrderMark(start))
        return marked;
    if (start.starts_with(kUtf8Bom) || size > std::numeric_limits<std::size_t>::max())
        return std::nullopt;
    return text::utf16Without(start.substr(0, text::kUtf16SniffBytes), static_cast<std::size_t>(size));
}

// Checks and searches the bytes [begin, end) of contents, which may still be being read around
// them, into piece index of scan.
void scanPiece(const Contents& contents, std::size_t begin, std::size_t end, Scan& scan, std::size_t index)
{
    const std::string_view bytes(contents.bytes.get(), contents.capacity);
    scan.utf8[index] = text::Utf8Piece(bytes.substr(begin, end - begin));
    scan.lines[index] = text::LinePiece{begin, text::findLineStartsWithin(bytes, begin, end)};
}

// Searches the UTF-16 units of piece index of scan that the bytes up to read, a file offset,
// hold, but the last, whose line end may go on past them.
void searchUnits(const Contents& contents, std::size_t read, Scan& scan, std::size_t index)
{
    const std::string_view text = std::string_view(contents.bytes.get(), contents.capacity).substr(scan.unitsFrom);
    if (read < scan.unitsFrom + 4)
        return;
    const std::size_t last = ((read - scan.unitsFrom) & ~std::size_t{1}) - 2;
    std::size_t& searched = scan.searched[index];
    if (last > searched) {
        text::findMoreUtf16LineStarts(text, *scan.utf16, searched, last, scan.lines[index].within);
        searched = last;
    }
}

// Reads the bytes [begin, end) of the file into contents and scans them into piece index of
// scan, a step at a time; stops early at the end of the file. How many bytes it read.
std::size_t readAndScan(platform::InputFile& file, const Contents& contents, std::size_t begin, std::size_t end,
                        Scan& scan, std::size_t index)
{
    const std::string_view bytes(contents.bytes.get(), contents.capacity);
    if (scan.utf16)
        scan.searched[index] = std::max(begin, scan.unitsFrom) - scan.unitsFrom;
    std::size_t at = begin;
    while (at < end) {
        const std::size_t step = std::min(kReadStep, end - at);
        const std::size_t count = file.readAt(contents.bytes.get() + at, step, at);
        if (scan.utf16) {
            searchUnits(contents, at + count, scan, index);
        } else {
            if (at == begin)
                scan.utf8[index] = text::Utf8Piece(bytes.substr(at, count));
            else
                scan.utf8[index].extend(bytes.substr(at, count));
            text::findMoreLineStarts(bytes, begin, at, at + count, scan.lines[index].within);
        }
        at += count;
        if (count < step)
            break;
    }
    scan.lines[index].begin = begin;
    return at - begin;
}

// The file in pieces of pieceBytes, each read and scanned on one of threads threads. A piece that
// comes short ends the file there (it shrank while it was read); when none does, the file is
// read on from its size, which it may have outgrown, as readWhole does.
Contents readInPieces(platform::InputFile& file, std::size_t pieceBytes, std::size_t threads, Scan& scan)
{
    const std::uint64_t expected = file.size();
    Contents contents = allocate(expected, 0);
    const auto size = static_cast<std::size_t>(expected);
    // A UTF-16 file is known by its first bytes: its pieces are searched for lines in its units
    // alone, and begin on a unit.
    const std::size_t head = file.readAt(contents.bytes.get(), std::min(size, text::kUtf16SniffBytes), 0);
    scan.utf16 = utf16OrderOf(std::string_view(contents.bytes.get(), head), expected);
    if (scan.utf16) {
        scan.unitsFrom = text::utf16ByteOrderMark(std::string_view(contents.bytes.get(), head)) ? 2 : 0;
        pieceBytes = (pieceBytes + 1) & ~std::size_t{1};
    }
    const std::size_t count = (size + pieceBytes - 1) / pieceBytes;
    std::vector<std::size_t> got(count);
    scan.utf8.resize(count);
    scan.lines.resize(count);
    scan.searched.resize(count);
    platform::runSideBySide(count, threads, [&](std::size_t index) {
        const std::size_t begin = index * pieceBytes;
        const std::size_t end = begin + std::min(pieceBytes, size - begin);
        got[index] = readAndScan(file, contents, begin, end, scan, index);
    });
    for (std::size_t index = 0; index < count; ++index) {
        contents.size = index * pieceBytes + got[index];
        if (got[index] < std::min(pieceBytes, size - index * pieceBytes)) {
            scan.utf8.resize(index + 1);
            scan.lines.resize(index + 1);
            scan.searched.resize(index + 1);
            return contents;
        }
    }
    const std::size_t tail = contents.size;
    readToEnd(contents, [&file](char* buffer, std::size_t room, std::size_t offset) {
        return file.readAt(buffer, room, offset);
    });
    if (contents.size != tail && !scan.utf16) {
        // The UTF-16 search of the last piece goes on to the end when the pieces are joined.
        scan.utf8.emplace_back();
        scan.lines.emplace_back();
        scanPiece(contents, tail, contents.size, scan, count);
    }
    return contents;
}

// How many threads read the pieces of a large file.
std::size_t readingThreads()
{
    return std::clamp(std::thread::hardware_concurrency(), 1U, kMaximumThreads);
}

// The size of the pieces a file is read in side by side, one for each thread, or 0 to read it
// whole on this thread.
std::size_t pieceBytesFor(std::uint64_t size)
{
    if (size < kSideBySideFrom)
        return 0;
    const std::size_t threads = readingThreads();
    return std::max(kMinimumPiece, static_cast<std::size_t>((size + threads - 1) / threads));
}

// The entries of contents as the scan of its pieces of pieceBytes found them (0: none was
// made), or as a scan made now finds them where the file turned out otherwise than its first
// bytes said (it changed while it was read).
text::EntryStore entriesOf(Contents contents, Scan scan, const platform::TextDecoder& legacy, std::size_t pieceBytes)
{
    bool scanned = pieceBytes != 0;
    const std::string_view bytes(contents.bytes.get(), contents.size);
    const auto utf16 = utf16OrderOf(bytes, bytes.size());
    const std::size_t unitsFrom = utf16 && text::utf16ByteOrderMark(bytes) ? 2 : 0;
    if (scanned && (utf16 != scan.utf16 || unitsFrom != scan.unitsFrom))
        scanned = false;
    if (utf16) {
        const auto units = bytes.substr(unitsFrom);
        if (!scanned)
            return utf16Entries(std::move(contents.bytes), units, *utf16, pieceBytes, readingThreads());
        // Each piece's last units, and the tail of a file that grew, now that the bytes after
        // them are there.
        std::vector<text::LineStarts> pieces;
        for (std::size_t index = 0; index < scan.lines.size(); ++index) {
            auto& within = scan.lines[index].within;
            const std::size_t end =
                index + 1 < scan.lines.size() ? scan.lines[index + 1].begin - unitsFrom : units.size();
            text::findMoreUtf16LineStarts(units, *utf16, scan.searched[index], end, within);
            pieces.push_back(std::move(within));
        }
        auto starts = text::joinUtf16LineStarts(units, *utf16, pieces);
        return text::EntryStore(std::move(contents.bytes), units, std::move(starts), *utf16);
    }
    if (!scanned) {
        scan = Scan{};
        scan.utf8.resize(1);
        scan.lines.resize(1);
        scanPiece(contents, 0, contents.size, scan, 0);
    }
    // A UTF-8 mark before text that is not UTF-8 (a legacy file that an editor marked, or
    // lists joined) is read as any other file that is not: in the legacy code page.
    const std::size_t first = bytes.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
    const platform::TextDecoder* decoder = text::isValidUtf8(scan.utf8) ? nullptr : &legacy;
    text::LineStarts starts = text::joinLineStarts(bytes, first, scan.lines);
    return text::EntryStore(std::move(contents.bytes), bytes, std::move(starts), decoder);
}

} // namespace

text::EntryStore readListFile(platform::InputFile& file, const platform::TextDecoder& legacy)
{
    return readListFile(file, legacy, pieceBytesFor(file.size()));
}

text::EntryStore readListFile(platform::InputFile& file, const platform::TextDecoder& legacy,
                              std::size_t pieceBytes)
{
    if (pieceBytes != 0 && file.size() > pieceBytes) {
        Scan scan;
        // One wait on the user interface thread for the first bytes and the pieces.
        Contents contents =
            platform::whileServing([&] { return readInPieces(file, pieceBytes, readingThreads(), scan); });
        return entriesOf(std::move(contents), std::move(scan), legacy, pieceBytes);
    }
    return entriesOf(readWhole(file), Scan{}, legacy, 0);
}

} // namespace zembrel::reader
