#include "list_generator.h"

#include "generator_io.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace zembrel::bench {

namespace {

// One pick of the generator: a character, or a whole emoticon, already in CP932.
struct Piece {
    std::string cp932;
    std::string utf8;
    std::size_t characters;
};

// Common kanji of JIS level 1, all in CP932.
constexpr std::string_view kKanji =
    "日一国人年大十二本中長出三同時政事自行社見月分議後前民生連五発間対上部東者党地合市業内相方"
    "四定今回新場金員九入選立開手米力学問高代明実円関決子動京全目表戦経通外最言氏現理調体化田当"
    "八六約主題下首意法不来作性的要用制治度務強気小七成期公持野協取都和統以機平総加山思家話世受"
    "区領多県続進正安設保改数記院女初北午指権心界支第産結百派点教報済書府活原先共得解名交資予川"
    "向際査勝面委告軍文反元重近千考画海売知道集別物使品計死特私始朝運終台広住真有口少町料工建空"
    "急止送切転研足究楽起着店病質待試族銀早映親験英医仕去味写字答夜音注帰古歌買悪図週室歩風紙黒"
    "花春赤青館屋色走秋夏習駅洋旅服夕借曜飲肉貸堂鳥飯勉冬昼茶弟牛魚兄犬妹姉漢";

// Emoticons of the kind such lists hold: full-width and half-width forms, Greek, Cyrillic and
// box-drawing characters, all of which CP932 has.
constexpr std::array<std::string_view, 18> kEmoticons{
    "(^_^)", "(´・ω・`)", "ヽ(´ー｀)ノ", "(＾ω＾)", "ｷﾀ━━━(ﾟ∀ﾟ)━━━!!", "m(_ _)m", "(；´Д｀)",
    "orz", "(*´∀｀*)", "☆彡", "♪", "(≧▽≦)", "(｀・ω・´)", "＼(^o^)／", "(ToT)", "(・∀・)", "(｡･ω･｡)", "(ﾉ≧∀≦)ﾉ"};

// ASCII phrases, a word and a space at a time.
constexpr std::array<std::string_view, 16> kWords{
    "thanks ", "see you ", "good ", "morning ", "lol ", "OK ", "nice ", "party ",
    "yes ", "no ", "again ", "2024 ", "#1 ", "cat ", "tea ", "wow! "};

std::size_t countCharacters(std::string_view utf8)
{
    std::size_t count = 0;
    for (const char byte : utf8)
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

class Converter {
public:
    Converter() : handle_(iconv_open("CP932", "UTF-8"))
    {
        if (handle_ == reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1)))
            throw std::runtime_error(std::string("iconv_open CP932: ") + std::strerror(errno));
    }
    ~Converter() { iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // A character missing from CP932 is a mistake in the tables above, not something to hide.
    std::string toCp932(const std::string& utf8)
    {
        std::string out(utf8.size() * 2 + 4, '\0');
        char* in = const_cast<char*>(utf8.data()); // iconv's signature; it does not write there
        std::size_t inLeft = utf8.size();
        char* outPtr = out.data();
        std::size_t outLeft = out.size();
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(handle_, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
            throw std::runtime_error("not in CP932: " + utf8);
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    iconv_t handle_;
};

std::vector<Piece> makePieces(Converter& converter, char32_t first, char32_t last)
{
    std::vector<Piece> pieces;
    for (char32_t c = first; c <= last; ++c) {
        std::string utf8;
        appendUtf8(utf8, c);
        pieces.push_back(Piece{converter.toCp932(utf8), utf8, 1});
    }
    return pieces;
}

std::vector<Piece> makePieces(Converter& converter, std::string_view text, bool whole)
{
    std::vector<Piece> pieces;
    if (whole) {
        const std::string utf8(text);
        pieces.push_back(Piece{converter.toCp932(utf8), utf8, countCharacters(utf8)});
        return pieces;
    }
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 1;
        while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
            ++length;
        const std::string utf8(text.substr(at, length));
        pieces.push_back(Piece{converter.toCp932(utf8), utf8, 1});
        at += length;
    }
    return pieces;
}

// One kind of line: pieces drawn from weighted categories until the line is long enough.
struct Category {
    std::vector<Piece> pieces;
    std::size_t weight; // out of the sum of the kind's weights
};

struct LineKind {
    std::vector<Category> categories;
    std::size_t totalWeight = 0;
    std::size_t minCharacters;
    std::size_t maxCharacters;
};

LineKind makeKind(std::vector<Category> categories, std::size_t minCharacters, std::size_t maxCharacters)
{
    LineKind kind{std::move(categories), 0, minCharacters, maxCharacters};
    for (const auto& category : kind.categories)
        kind.totalWeight += category.weight;
    return kind;
}

} // namespace

GeneratedList writeLists(const std::string& cp932Path, const std::string& utf8Path, std::size_t lines,
                         std::uint64_t seed)
{
    Converter converter;
    std::vector<Piece> emoticons;
    for (const auto emoticon : kEmoticons)
        emoticons.push_back(std::move(makePieces(converter, emoticon, true).front()));
    std::vector<Piece> words;
    for (const auto word : kWords)
        words.push_back(std::move(makePieces(converter, word, true).front()));
    const auto kanji = makePieces(converter, kKanji, false);
    const auto hiragana = makePieces(converter, U'\u3041', U'\u3093');
    const auto katakana = makePieces(converter, U'\u30A1', U'\u30F6');
    const auto halfWidth = makePieces(converter, U'\uFF66', U'\uFF9D');
    const auto punctuation = makePieces(converter, "、。！？「」・ー", false);
    const auto ascii = makePieces(converter, "0123456789 abcxyzABCXYZ", false);

    // Out of 100 lines: emoticons with a little text, Japanese phrases, ASCII phrases.
    const std::vector<std::pair<LineKind, std::size_t>> kinds{
        {makeKind({{emoticons, 6}, {hiragana, 3}, {halfWidth, 1}}, 1, 12), 35},
        {makeKind({{kanji, 40}, {hiragana, 40}, {katakana, 12}, {punctuation, 6}, {ascii, 2}}, 4, 60), 45},
        {makeKind({{words, 1}}, 2, 60), 20},
    };
    // The few very long lines: any of it all.
    const LineKind longKind =
        makeKind({{kanji, 30}, {hiragana, 30}, {katakana, 10}, {words, 20}, {emoticons, 10}}, 30'000, 300'000);

    TwinLists lists(cp932Path, utf8Path);
    Random random(seed);
    for (std::size_t line = 0; line < lines; ++line) {
        const LineKind* kind = &longKind;
        if (random.below(200'000) != 0) {
            std::size_t pick = random.below(100);
            std::size_t at = 0;
            while (pick >= kinds[at].second)
                pick -= kinds[at++].second;
            kind = &kinds[at].first;
        }
        const std::size_t wanted =
            kind->minCharacters + random.below(kind->maxCharacters - kind->minCharacters + 1);
        std::size_t characters = 0;
        while (characters < wanted) {
            std::size_t pick = random.below(kind->totalWeight);
            std::size_t category = 0;
            while (pick >= kind->categories[category].weight)
                pick -= kind->categories[category++].weight;
            const auto& pieces = kind->categories[category].pieces;
            const Piece& piece = pieces[random.below(pieces.size())];
            lists.add(piece.cp932, piece.utf8);
            characters += piece.characters;
        }
        // CR LF as Windows writes lists, LF as other systems do, and now and then a lone CR.
        const std::size_t end = random.below(20);
        const std::string_view lineEnd = end < 14 ? "\r\n" : end < 19 ? "\n" : "\r";
        lists.endLine(lineEnd);
    }
    return lists.finish();
}

} // namespace zembrel::bench
