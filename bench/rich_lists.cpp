#include "rich_lists.h"

#include <iconv.h>

#include <array>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "generator_io.h"

namespace zembrel::bench {

namespace {

// Kaomoji as they are shared: combining marks above and below (U+0361, U+035C, U+0300,
// U+0301), Kannada ಠ, Thai, Arabic, Canadian syllabics, Hangul, IPA and half-width forms.
constexpr std::array<std::string_view, 32> kKaomoji{
    "( ͡° ͜ʖ ͡°)", "ಠ_ಠ", "(ノಠ益ಠ)ノ彡┻━┻", "¯\\_(ツ)_/¯", "ᕕ( ᐛ )ᕗ", "(ง •̀_•́)ง", "ʕ•ᴥ•ʔ",
    "(๑•̀ㅂ•́)و✧", "٩(◕‿◕｡)۶", "(っ˘ڡ˘ς)", "ᐠ( ᐛ )ᐟ", "(ﾉ◕ヮ◕)ﾉ*:･ﾟ✧", "(´・ω・`)", "(╯°□°）╯︵ ┻━┻",
    "๏_๏", "(づ｡◕‿‿◕｡)づ", "(◕‿◕✿)", "( ˘ω˘ )", "ｷﾀ━━━(ﾟ∀ﾟ)━━━!!", "(ʘ‿ʘ)", "ᕦ(ò_óˇ)ᕤ",
    "(⊙_☉)", "ლ(ಠ益ಠლ)", "(ﾟдﾟ)", "(；´Д｀)", "ヽ(´ー｀)ノ", "(*´∀｀*)", "(ᗒᗣᗕ)՞", "(ꈍᴗꈍ)",
    "ฅ^•ﻌ•^ฅ", "(˶ᵔ ᵕ ᵔ˶)", "m(_ _)m"};

// 4-byte emoji, emoji made of several code points (a variation selector, a skin tone, ZWJ
// sequences, a flag) and a few 3-byte symbols drawn as emoji.
constexpr std::array<std::string_view, 24> kEmoji{
    "😀", "😂", "🥺", "👍", "🎉", "🙏", "🐱", "🍣", "🔥", "💯", "🤔", "😭",
    "❤️", "👍🏽", "👨‍👩‍👧‍👦", "🧑‍💻", "🏳️‍🌈", "👩🏽‍🚀", "🇯🇵", "🐈‍⬛", "✨", "☕", "⭐", "✌️"};

constexpr std::string_view kKanji = "日本語今年新春楽笑顔猫犬花空海雨雪夏秋冬朝夜友達元気有難最高";

constexpr std::array<std::string_view, 12> kWords{
    "lol ", "ok ", "gm ", "thx ", "omg ", "yay ", "brb ", "cute ", "mood ", "same ", "wow ", "gg "};

void decodeInto(std::string_view utf8, std::vector<std::string>& characters)
{
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t length = 1;
        while (at + length < utf8.size() && (static_cast<unsigned char>(utf8[at + length]) & 0xC0) == 0x80)
            ++length;
        characters.emplace_back(utf8.substr(at, length));
        at += length;
    }
}

// The CP932 form of text, without the characters CP932 lacks.
class Twin {
public:
    Twin() : handle_(iconv_open("CP932", "UTF-8"))
    {
        if (handle_ == reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1)))
            throw std::runtime_error(std::string("iconv_open CP932: ") + std::strerror(errno));
    }
    ~Twin() { iconv_close(handle_); }
    Twin(const Twin&) = delete;
    Twin& operator=(const Twin&) = delete;

    std::string operator()(std::string_view utf8)
    {
        std::vector<std::string> characters;
        decodeInto(utf8, characters);
        std::string result;
        for (const auto& character : characters) {
            std::array<char, 8> out{};
            char* in = const_cast<char*>(character.data()); // iconv's signature; it does not write there
            std::size_t inLeft = character.size();
            char* outPtr = out.data();
            std::size_t outLeft = out.size();
            iconv(handle_, nullptr, nullptr, nullptr, nullptr);
            if (iconv(handle_, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0)
                result.append(out.data(), out.size() - outLeft);
        }
        return result;
    }

private:
    iconv_t handle_;
};

struct Piece {
    std::string utf8;
    std::string cp932;
};

std::vector<Piece> piecesOf(Twin& twin, const std::vector<std::string>& texts)
{
    std::vector<Piece> pieces;
    for (const auto& text : texts)
        pieces.push_back(Piece{text, twin(text)});
    return pieces;
}

template <std::size_t N>
std::vector<std::string> whole(const std::array<std::string_view, N>& texts)
{
    return {texts.begin(), texts.end()};
}

std::vector<std::string> range(char32_t first, char32_t last)
{
    std::vector<std::string> texts;
    for (char32_t c = first; c <= last; ++c) {
        texts.emplace_back();
        appendUtf8(texts.back(), c);
    }
    return texts;
}

std::vector<std::string> characters(std::string_view utf8)
{
    std::vector<std::string> texts;
    decodeInto(utf8, texts);
    return texts;
}

// A kind of line: pieces drawn with weights, from min to max pieces.
struct Kind {
    std::vector<std::pair<const std::vector<Piece>*, std::size_t>> sources;
    std::size_t minPieces;
    std::size_t maxPieces;
    std::size_t weight; // lines of this kind out of 1,000
};

} // namespace

GeneratedList writeRichLists(const std::string& cp932Path, const std::string& utf8Path, std::size_t lines,
                             std::uint64_t seed)
{
    Twin twin;
    const auto kaomoji = piecesOf(twin, whole(kKaomoji));
    const auto emoji = piecesOf(twin, whole(kEmoji));
    const auto words = piecesOf(twin, whole(kWords));
    const auto kanji = piecesOf(twin, characters(kKanji));
    const auto hiragana = piecesOf(twin, range(U'\u3041', U'\u3093'));
    const auto katakana = piecesOf(twin, range(U'\u30A1', U'\u30F6'));
    const auto halfWidth = piecesOf(twin, range(U'\uFF66', U'\uFF9D'));
    const auto borrowed = piecesOf(twin, characters("กขคงจๆ๑ಠಥب ع ڡ و ي ᐛᐖᕕᕗᑕᐡᓀᐧ"));

    const std::vector<Kind> kinds{
        {{{&kaomoji, 6}, {&hiragana, 2}, {&emoji, 1}, {&words, 1}}, 1, 5, 380},
        {{{&kanji, 4}, {&hiragana, 5}, {&katakana, 2}, {&halfWidth, 1}, {&kaomoji, 1}}, 3, 19, 300},
        {{{&emoji, 5}, {&words, 2}, {&hiragana, 2}, {&borrowed, 1}}, 1, 9, 170},
        {{{&words, 6}, {&emoji, 1}, {&kaomoji, 1}}, 1, 7, 120},
        {{}, 0, 0, 30}, // empty lines
    };

    TwinLists lists(cp932Path, utf8Path);
    Random random(seed);
    bool afterLoneCr = false;
    for (std::size_t line = 0; line < lines; ++line) {
        std::size_t pick = random.below(1000);
        std::size_t at = 0;
        while (pick >= kinds[at].weight)
            pick -= kinds[at++].weight;
        const Kind& kind = kinds[at];
        std::size_t total = 0;
        for (const auto& source : kind.sources)
            total += source.second;
        const std::size_t count =
            kind.sources.empty() ? 0 : kind.minPieces + random.below(kind.maxPieces - kind.minPieces + 1);
        // Every UTF-8 piece has bytes; a CP932 one may have none.
        bool emptyInEither = true;
        for (std::size_t i = 0; i < count; ++i) {
            std::size_t weight = random.below(total);
            std::size_t source = 0;
            while (weight >= kind.sources[source].second)
                weight -= kind.sources[source++].second;
            const auto& pieces = *kind.sources[source].first;
            const Piece& piece = pieces[random.below(pieces.size())];
            lists.add(piece.cp932, piece.utf8);
            emptyInEither = emptyInEither && piece.cp932.empty();
        }
        const std::size_t end = random.below(20);
        std::string_view lineEnd = end < 12 ? "\r\n" : end < 18 ? "\n" : "\r";
        // A lone CR and the LF of an empty line after it would make one CR LF, and one line.
        if (afterLoneCr && emptyInEither)
            lineEnd = "\r";
        afterLoneCr = lineEnd == "\r";
        lists.endLine(lineEnd);
    }
    return lists.finish();
}

} // namespace zembrel::bench
