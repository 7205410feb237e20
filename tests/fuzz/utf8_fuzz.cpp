// UTF-8 validation fed in pieces of any size, and decoding, against the plain reference; and
// file names, which must come back to their very bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "reference.h"
#include "text/file_name.h"
#include "text/utf8.h"

using namespace zembrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput input(data, size);
    const std::size_t piece = input.byte() % 32 + 1;
    const std::string_view bytes = input.rest();

    bool invalid = false;
    const std::u16string expected = fuzz::referenceDecodeUtf8(bytes, &invalid);
    // Appended after what out holds already.
    std::u16string decoded = u"<";
    text::decodeUtf8(bytes, decoded);
    fuzz::check(decoded == u"<" + expected, "decodeUtf8 differs from the reference");

    const bool valid = text::isValidUtf8(bytes);
    fuzz::check(valid == !invalid, "isValidUtf8 differs from the reference");

    text::Utf8Validator validator;
    bool fed = true;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        fed = validator.feed(bytes.substr(at, piece)) && fed;
    fuzz::check(validator.finish() == valid, "the validator fed in pieces differs from the whole");
    fuzz::check(!valid || fed, "a piece of valid input was refused");

    // Checked in separate pieces, as a large file's are side by side, and joined.
    std::vector<text::Utf8Piece> pieces;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        pieces.emplace_back(bytes.substr(at, piece));
    fuzz::check(text::isValidUtf8(pieces) == valid, "the pieces joined differ from the whole");
    // Pieces long enough to be checked 16 bytes at a time.
    const std::size_t longPiece = piece * 5 + 40;
    std::vector<text::Utf8Piece> longPieces;
    for (std::size_t at = 0; at < bytes.size(); at += longPiece)
        longPieces.emplace_back(bytes.substr(at, longPiece));
    fuzz::check(text::isValidUtf8(longPieces) == valid, "the long pieces joined differ from the whole");
    // And one piece grown a part at a time, as it is read.
    text::Utf8Piece grown(bytes.substr(0, piece));
    for (std::size_t at = piece; at < bytes.size(); at += piece)
        grown.extend(bytes.substr(at, piece));
    fuzz::check(text::isValidUtf8(std::span(&grown, 1)) == valid, "the piece grown in parts differs from the whole");

    const std::u16string name = text::decodeUtf8Name(bytes);
    fuzz::check(text::encodeUtf8Name(name) == bytes, "a file name does not come back to its bytes");
    fuzz::check(text::displayName(name) == expected, "a file name is shown other than its text");
    return 0;
}
