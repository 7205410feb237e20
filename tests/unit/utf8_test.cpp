/*
 * Checks the UTF-8 validator and decoder against two tables, one of byte strings with their
 * verdicts and one with their decoded text. The verdict table serves most tests: its cases run
 * whole, fed in parts to one Utf8Validator, set into longer valid text, and split into Utf8Piece
 * objects judged together. The text around a case is valid and parted between characters, so the
 * expected verdict stays that of the case alone. Parts must come in byte order and end with
 * finish(), since a character may still be open after the last feed.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace zembrel::text {
namespace {

struct ValidityCase {
    const char* name;
    std::string bytes;
    bool valid;
};

// The invalid cases sit just past a limit: E0 9F BF would be U+07FF, which fits two bytes, F0 8F
// BF BF would be U+FFFF, which fits three, ED A0 80 is the surrogate U+D800, and F4 90 80 80 would
// be U+110000. A literal is split where a letter after an escape would be read as another hex
// digit.
const std::vector<ValidityCase> kValidity = {
    {"empty", "", true},
    {"ascii run past one word", "0123456789abcdefXYZ", true},
    {"nul", std::string("a\0b", 3), true},
    {"two bytes", "\xC3\xA9", true},
    {"three bytes", "\xE3\x81\x82", true},
    {"four bytes", "\xF0\x9F\x98\x80", true},
    {"last before surrogates", "\xED\x9F\xBF", true},
    {"first after surrogates", "\xEE\x80\x80", true},
    {"highest", "\xF4\x8F\xBF\xBF", true},
    {"mixed after ascii word", "abcdefgh\xE3\x81\x82ijklmnop\xC3\xA9", true},
    {"overlong C0", "\xC0\x80", false},
    {"overlong C1", "\xC1\xBF", false},
    {"overlong three", "\xE0\x9F\xBF", false},
    {"overlong four", "\xF0\x8F\xBF\xBF", false},
    {"surrogate low end", "\xED\xA0\x80", false},
    {"surrogate high end", "\xED\xBF\xBF", false},
    {"above 10FFFF", "\xF4\x90\x80\x80", false},
    {"F5 lead", "\xF5\x80\x80\x80", false},
    {"FF", "\xFF", false},
    {"lone continuation", "a\x80", false},
    {"cut by end", "\xE3\x81", false},
    {"four cut by end", "ab\xF0\x9F\x98", false},
    {"ascii inside sequence", "\xE3\x41\x82", false},
    {"invalid after long valid run", "abcdefghijklmnopqrstuvwxyz\x80", false},
    {"lowest after overlong three", "\xE0\xA0\x80", true},
    {"lowest after overlong four", "\xF0\x90\x80\x80", true},
    {"highest three", "\xEF\xBF\xBF", true},
    {"highest two", "\xDF\xBF", true},
    {"lowest two", "\xC2\x80", true},
    {"emoji with zero width joiner", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x92\xBB", true},
    {"combining mark", "e\xCC\x81", true},
    {"lead after lead", "\xC3\xC3\xA9", false},
    {"three cut by ascii", "\xE3\x81" "a", false},
    {"four cut by lead", "\xF0\x9F\x98\xE3\x81\x82", false},
    {"four continuations", "\xE3\x81\x82\x80\x80\x80\x80", false},
    {"F4 then A0", "\xF4\xA0\x80\x80", false},
    {"ED then C0", "\xED\xC0\x80", false},
    {"F8 lead", "\xF8\x88\x80\x80\x80", false},
};

// Runs one validator over consecutive parts; substr shortens the last one. pieceSize must be above
// zero or the loop would not advance. Empty input feeds nothing, so a fresh validator has to
// finish as valid.
bool validInPieces(std::string_view bytes, std::size_t pieceSize)
{
    Utf8Validator validator;
    for (std::size_t at = 0; at < bytes.size(); at += pieceSize)
        validator.feed(bytes.substr(at, pieceSize));
    return validator.finish();
}

TEST(Utf8Validator, JudgesWholeInputAndEverySplit)
{
    for (const auto& c : kValidity) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid);
        // Parts of one byte make the validator carry its state across each byte of a character.
        for (std::size_t piece = 1; piece <= 3; ++piece)
            EXPECT_EQ(validInPieces(c.bytes, piece), c.valid) << "pieces of " << piece;
        // A cut at 0 or at the full size makes one of the two feeds empty, which must not change
        // the verdict.
        for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
            Utf8Validator validator;
            validator.feed(std::string_view(c.bytes).substr(0, cut));
            validator.feed(std::string_view(c.bytes).substr(cut));
            EXPECT_EQ(validator.finish(), c.valid) << "cut at " << cut;
        }
    }
}

// Long input is checked in stretches side by side: every case holds wherever it falls in a long
// valid text, at the stretches' edges and across them included.
TEST(Utf8Validator, JudgesLongInputWhereverTheCaseFalls)
{
    std::string base;
    std::vector<std::size_t> boundaries;
    const char* const pieces[] = {"a", "\xC3\xA9", "\xE3\x81\x82", "\xF0\x9F\x98\x80", "\r\n"};
    for (std::size_t i = 0; base.size() < 6000; ++i) {
        boundaries.push_back(base.size());
        // Since 7 and 5 share no factor, each five steps take all five strings once, 12 bytes in
        // all, and i / 5 shifts their order from one group to the next. The text thus reaches
        // exactly 6000 bytes.
        base += pieces[(i * 7 + i / 5) % 5];
    }
    boundaries.push_back(base.size());
    std::vector<std::size_t> places;
    for (const std::size_t boundary : boundaries) {
        for (std::size_t quarter = 0; quarter <= 4; ++quarter) {
            const std::size_t edge = base.size() * quarter / 4;
            // Keeps the character boundaries within 6 bytes of an edge, here 0, 1500, 3000, 4500
            // and 6000. Adding 6 on both sides avoids a subtraction that would wrap below zero at
            // the first edge.
            if (boundary + 6 >= edge && boundary <= edge + 6)
                places.push_back(boundary);
        }
    }
    for (const auto& c : kValidity) {
        SCOPED_TRACE(c.name);
        for (const std::size_t place : places) {
            // The text after the case begins with ASCII or a lead byte, or is empty, so it cannot
            // complete a character the case leaves open.
            const std::string bytes = base.substr(0, place) + c.bytes + base.substr(place);
            EXPECT_EQ(isValidUtf8(bytes), c.valid) << "at " << place;
            EXPECT_EQ(validInPieces(bytes, 1000), c.valid) << "at " << place << ", in pieces";
        }
    }
}

// Long input is checked 16 bytes at a time, with copies of the first and the last bytes: every
// case holds at every place of those blocks, from the very start to the very end, in input
// shorter and longer than what is checked that way, after ASCII and after multibyte text.
TEST(Utf8Validator, JudgesEveryCaseAtEveryPlaceOfTheBlocks)
{
    const std::string ascii(80, 'a');
    std::string mixed; // é, あ, 😀 and ASCII; a part of it is cut at the last character that fits
    std::vector<std::size_t> starts;
    const char* const characters[] = {"\xC3\xA9", "\xE3\x81\x82", "\xF0\x9F\x98\x80", "b"};
    for (std::size_t i = 0; mixed.size() < 80; ++i) {
        starts.push_back(mixed.size());
        mixed += characters[i % 4];
    }
    // Gives the longest run of whole characters within size bytes: 4 gives é alone, 2 bytes, and 5
    // gives é and あ. A cut inside a character would turn valid cases invalid.
    const auto mixedPart = [&](std::size_t size) {
        std::size_t cut = 0;
        for (const std::size_t start : starts) {
            if (start <= size)
                cut = start;
        }
        return mixed.substr(0, cut);
    };
    std::size_t wrong = 0;
    for (const auto& c : kValidity) {
        for (std::size_t before = 0; before <= 70; ++before) {
            for (std::size_t after = 0; after <= 70; ++after) {
                for (const bool multibyte : {false, true}) {
                    const std::string head = multibyte ? mixedPart(before) : ascii.substr(0, before);
                    const std::string tail = multibyte ? mixedPart(after) : ascii.substr(0, after);
                    const std::string bytes = head + c.bytes + tail;
                    // The count grows on a mismatch alone, because && skips the increment
                    // otherwise. The first five are reported one by one, and the total is checked
                    // at the end.
                    if (isValidUtf8(bytes) != c.valid && ++wrong <= 5)
                        ADD_FAILURE() << c.name << " after " << head.size() << " bytes and before " << tail.size();
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0u);
}

// Checked in pieces (side by side in a large file) and joined: the verdict of the whole.
bool validInSeparatePieces(std::string_view bytes, const std::vector<std::size_t>& borders)
{
    std::vector<Utf8Piece> pieces;
    std::size_t from = 0;
    for (const std::size_t border : borders) {
        pieces.emplace_back(bytes.substr(from, border - from));
        from = border;
    }
    pieces.emplace_back(bytes.substr(from));
    return isValidUtf8(pieces);
}

// Every case with one border and with two at every place: a character cut anywhere, a piece
// holding nothing but the tail of one, an empty piece.
TEST(Utf8Piece, JoinedPiecesJudgeAsTheWholeWhereverTheyMeet)
{
    for (const auto& c : kValidity) {
        SCOPED_TRACE(c.name);
        // The letter and the あ around the case put neighbours on both sides, so a case cut by the
        // end is here cut by the lead byte E3 instead.
        const std::string bytes = "a" + c.bytes + "\xE3\x81\x82";
        for (std::size_t first = 0; first <= bytes.size(); ++first) {
            EXPECT_EQ(validInSeparatePieces(bytes, {first}), c.valid) << "border at " << first;
            // For the four-byte case, borders 2 and 4 give a F0, then 9F 98, then 80 with the
            // rest. The middle piece has neither the start nor the end of its character, so the
            // verdict has to come from joining all three.
            for (std::size_t second = first; second <= bytes.size(); ++second)
                EXPECT_EQ(validInSeparatePieces(bytes, {first, second}), c.valid)
                    << "borders at " << first << " and " << second;
        }
    }
    // No pieces at all count as empty text, which is valid.
    EXPECT_TRUE(isValidUtf8(std::vector<Utf8Piece>{}));
}

// A piece checked a part at a time, as it is read, grown at every place: alone, and after a
// piece that ends wherever it may.
TEST(Utf8Piece, GrownPieceJudgesAsTheWholeWhereverItGrew)
{
    for (const auto& c : kValidity) {
        SCOPED_TRACE(c.name);
        const std::string whole = "a" + c.bytes + "\xE3\x81\x82";
        const std::string_view bytes = whole;
        for (std::size_t start = 0; start <= bytes.size(); ++start) {
            for (std::size_t grown = start; grown <= bytes.size(); ++grown) {
                Utf8Piece piece(bytes.substr(start, grown - start));
                // With grown equal to start the piece begins empty, and with grown at the end it
                // is extended by nothing. Both must judge like a piece built in one go.
                piece.extend(bytes.substr(grown));
                const std::vector<Utf8Piece> pieces{Utf8Piece(bytes.substr(0, start)), piece};
                EXPECT_EQ(isValidUtf8(pieces), c.valid) << "from " << start << ", grown at " << grown;
            }
        }
    }
}

// Pieces long enough to be checked in stretches of their own, meeting at and around a case.
TEST(Utf8Piece, LongPiecesJudgeAsTheWholeWhereverTheyMeet)
{
    std::string base;
    std::size_t place = 0; // between two characters, halfway
    const char* const characters[] = {"a", "\xC3\xA9", "\xE3\x81\x82", "\xF0\x9F\x98\x80"};
    for (std::size_t i = 0; base.size() < 5000; ++i) {
        // Taken before the next character is added, so place is a character boundary; zero means
        // not yet found.
        if (place == 0 && base.size() >= 2500)
            place = base.size();
        base += characters[(i * 7 + i / 3) % 4];
    }
    for (const auto& c : kValidity) {
        SCOPED_TRACE(c.name);
        const std::string bytes = base.substr(0, place) + c.bytes + base.substr(place);
        for (std::size_t border = place - 5; border <= place + c.bytes.size() + 5; ++border) {
            EXPECT_EQ(validInSeparatePieces(bytes, {border}), c.valid) << "border at " << border;
            // Place is at least 2500, so 1200 lies before each border tried, and border + 1100
            // still falls inside the text. The four pieces are therefore in order and none is
            // empty.
            EXPECT_EQ(validInSeparatePieces(bytes, {1200, border, border + 1100}), c.valid) << "border at " << border;
        }
    }
}

// C0 can begin no character, and the plain ASCII fed afterwards must not clear that verdict.
TEST(Utf8Validator, StaysInvalidOnceInvalid)
{
    Utf8Validator validator;
    EXPECT_FALSE(validator.feed("\xC0"));
    EXPECT_FALSE(validator.feed("abc"));
    EXPECT_FALSE(validator.finish());
}

TEST(Utf8Validator, OpenSequenceIsValidUntilTheEnd)
{
    Utf8Validator validator;
    EXPECT_TRUE(validator.feed("\xE3\x81"));
    // Asking for the end while E3 81 is open gives false but does not settle the matter: the 82
    // fed next completes あ, and the validator is valid again.
    EXPECT_FALSE(validator.finish());
    EXPECT_TRUE(validator.feed("\x82"));
    EXPECT_TRUE(validator.finish());
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u16string text;
};

// A sequence that fails is replaced byte by byte, not as a whole: in F0 9F 41 80 the first two
// bytes give a U+FFFD each, 41 is still read as A, and the stray 80 gives a third.
const std::vector<DecodeCase> kDecode = {
    {"empty", "", u""},
    {"ascii across words", "0123456789abcdefghi", u"0123456789abcdefghi"},
    {"nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    {"multibyte after seven ascii", "1234567\xC3\xA9", u"1234567\u00E9"},
    {"multibyte after eight ascii", "12345678\xE3\x81\x82z", u"12345678\u3042z"},
    {"four bytes to a pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
    {"highest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    {"bom kept", "\xEF\xBB\xBF", u"\uFEFF"},
    {"overlong", "\xC0\x80", u"\uFFFD\uFFFD"},
    {"overlong three", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"above 10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"cut by end", "a\xE3\x81", u"a\uFFFD\uFFFD"},
    {"cut by ascii", "\xE3\x81" "A", u"\uFFFD\uFFFDA"},
    {"bad byte then valid", "\xFF\xC3\xA9", u"\uFFFD\u00E9"},
    {"lone continuation", "\x80" "b", u"\uFFFDb"},
    {"bad third byte resumes there", "\xF0\x9F\x41\x80", u"\uFFFD\uFFFDA\uFFFD"},
};

TEST(DecodeUtf8, AppendsWithOneReplacementPerBadByte)
{
    for (const auto& c : kDecode) {
        SCOPED_TRACE(c.name);
        // The leading mark shows that decoding appends and leaves what out already held.
        std::u16string out = u">";
        decodeUtf8(c.bytes, out);
        EXPECT_EQ(out, u">" + c.text);
    }
}

} // namespace
} // namespace zembrel::text
