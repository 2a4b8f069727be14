#include "ObjectsExtraction/Src/BornDigital/XTextWordsExtractor.h"

#include "ObjectsExtraction/Src/BornDigital/XExtractor.h"
#include "Tests/ObjectsExtraction/BornDigital/XContentTest.h"

#include "Platform/Korv/Unicode.h"

#include <gmock/gmock.h>

#include <functional>
#include <limits>
#include <string_view>

namespace Pagora::Testing {
namespace {

using namespace ::testing;

class CMessagesLog : public IMessageSink {
public:
    std::vector<int> Codes;
    std::vector<std::string> Texts;

    void AddMessage(int code, const std::string& text, int) override
    {
        Codes.push_back(code);
        Texts.push_back(text);
    }
};

// Runs of 20 pixels a character, unless a test says otherwise.
class CXTextWordsExtractorTest : public CXContentTest {
protected:
    CXTextOptions options;

    CXArray<CXTextWord> extract(const CXBlackSeparators& black = {}) const
    {
        return CXTextWordsExtractor(Context(TXMode::Loose), options).Extract(black, CXDottedSeparators());
    }

    std::vector<CSRect> extractRects() const { return RectsOf(extract()); }
};

// The character ranges that a word links, run by run.
std::vector<std::pair<int, int>> rangesOf(const CXTextWord& word)
{
    std::vector<std::pair<int, int>> ranges;
    for (const CXTextRunObjectInfo* info : word.Runs)
        ranges.emplace_back(info->First(), info->End());
    return ranges;
}

TEST_F(CXTextWordsExtractorTest, ARunIsCutAtItsBlanks)
{
    content->AddTextRun(u"ab cd", {300, 500, 400, 540});
    content->AddTextRun(u" \t\u00A0", {300, 600, 360, 640});
    // A glyph whose code is a space, as in a ligature, is no blank.
    content->AddTextRun(u"a b", {300, 700, 360, 740}).Chars[1].Flags = CXCharInfo::UnreliableCodeFlag;
    const CXArray<CXTextWord> words = extract();
    EXPECT_THAT(RectsOf(words),
        ElementsAre(CSRect(300, 500, 340, 540), CSRect(360, 500, 400, 540), CSRect(300, 700, 360, 740)));
    EXPECT_THAT(rangesOf(*words[1]), ElementsAre(Pair(3, 5)));
    EXPECT_THAT(rangesOf(*words[2]), ElementsAre(Pair(0, 3)));
}

TEST_F(CXTextWordsExtractorTest, RunsJoinWhenTheyTouchOnOneLineAndLookAlike)
{
    struct CCase {
        int Gap;
        int TopShift;
        int BottomShift;
        int SizeShift;
        size_t WordCount;
    };
    for (const auto& [gap, topShift, bottomShift, sizeShift, wordCount] :
        {CCase{1, 0, 0, 0, 1}, CCase{2, 0, 0, 0, 2}, CCase{1, 0, 1, 0, 1}, CCase{1, 0, 2, 0, 2}, CCase{1, 1, 0, 0, 1},
            CCase{1, 2, 0, 0, 2}, CCase{0, 0, 0, 1, 2}}) {
        content->TextGroups = nullptr;
        // Given from right to left: a word's runs are in the order of the line.
        CInMemoryXTextRun& day = content->AddTextRun(u"day", {360 + gap, 500 + topShift, 420 + gap, 540 + bottomShift});
        content->AddTextRun(u"to", {320, 500, 360, 540});
        day.TextState.TextSize = 40 + sizeShift;
        day.TextState.LineOffset = 20;
        const CXArray<CXTextWord> words = extract();
        ASSERT_EQ(words.size(), wordCount) << gap << " " << topShift << " " << bottomShift << " " << sizeShift;
        if (wordCount == 1) {
            EXPECT_EQ(words[0]->Rect(), CSRect(320, 500, 420 + gap, 540 + bottomShift));
            EXPECT_EQ(&words[0]->Runs[0]->Run(), &content->TextGroups->GetAt(1).GetRuns()->GetAt(0));
            EXPECT_THAT(rangesOf(*words[0]), ElementsAre(Pair(0, 2), Pair(0, 3)));
        }
    }
}

// Touching runs of one line are one word only when they are drawn alike: turned the same way, of one size, with small
// letters of one height, and both dark on light or both light on dark. A run written neither across nor down belongs to
// no line, and has no lines of its own.
TEST_F(CXTextWordsExtractorTest, RunsThatLookDifferentAreDifferentWords)
{
    struct CCase {
        std::string_view Difference;
        std::function<void(CInMemoryXTextRun&)> Make;
    };
    const CCase cases[] = {{"none", [](CInMemoryXTextRun&) {}},
        {"upside down", [](CInMemoryXTextRun& run) { run.TextState.Rotation = TXRotation::UpsideDown; }},
        {"line offset", [](CInMemoryXTextRun& run) { run.TextState.LineOffset = 21; }},
        {"written neither way",
            [](CInMemoryXTextRun& run) { run.Attributes->WritingDirection = static_cast<TXWritingDirection>(2); }},
        {"light on dark", [&](CInMemoryXTextRun& run) {
             content->AddRectangle({358, 490, 430, 550}, {.FilledNonZero = true}).DrawingOrder = run.DrawingOrder - 1;
             run.Paint->FillColor = {.Value = 0x00FFFFFF};
         }}};
    for (const auto& [difference, make] : cases) {
        content->TextGroups = nullptr;
        content->VectorObjects = nullptr;
        content->AddTextRun(u"to", {320, 500, 360, 540});
        CInMemoryXTextRun& day = content->AddTextRun(u"day", {360, 500, 420, 540});
        make(day);
        const CXArray<CXTextWord> words = extract();
        ASSERT_EQ(words.size(), difference == "none" ? 1 : 2) << difference;
        EXPECT_EQ(words.back()->IsLightOnDark, difference == "light on dark") << difference;
        EXPECT_EQ(words.back()->BaseLine == NoTextLine, difference == "written neither way") << difference;
    }
}

TEST_F(CXTextWordsExtractorTest, OnACjkPageAShortRunOfDigitsMayBeAHieroglyph)
{
    struct CCase {
        TTextGraphicsType Script;
        bool HasFourDigitHieroglyphs;
        std::u16string_view Text;
        bool IsAlphabetic;
    };
    const TTextGraphicsType Chinese = TTextGraphicsType::Chinese;
    for (const auto& [script, hasFourDigits, text, isAlphabetic] :
        {CCase{Chinese, false, u"1", false}, CCase{Chinese, false, u"123", false}, CCase{Chinese, false, u"1234", true},
            CCase{Chinese, false, u"12345", true}, CCase{Chinese, true, u"1234", false},
            CCase{Chinese, true, u"abcd", true}, CCase{Chinese, true, u"ab 1", true},
            CCase{Chinese, false, u"a12", false}, CCase{Chinese, false, u"a", false},
            CCase{TTextGraphicsType::Latin, false, u"1", true}}) {
        content->TextGroups = nullptr;
        content->AddTextRun(text, {300, 500, 300 + 20 * static_cast<int>(text.size()), 540});
        options = {.Script = script, .HasFourDigitHieroglyphs = hasFourDigits};
        // The letters are counted over the whole run, so the "1" of "ab 1" is alphabetic too.
        const CXArray<CXTextWord> words = extract();
        ASSERT_THAT(words, Not(IsEmpty()));
        for (const Korv::CPtr<CXTextWord>& word : words)
            EXPECT_EQ(word->IsAlphabetic, isAlphabetic) << Korv::ToUtf8(text) << " " << hasFourDigits;
    }
}

TEST_F(CXTextWordsExtractorTest, TheSecondLineIsSetOnlyAtAPlausibleOffsetAndOnTheGlyphs)
{
    // Glyphs 10 high; the origins are on y = 508. The offset must be above a third of the text size and below seven
    // eighths of it.
    struct CCase {
        int OriginY;
        Korv::rational TextSize;
        Korv::rational LineOffset;
        int BaseLine;
        int SecondLine;
    };
    for (const auto& [originY, textSize, lineOffset, baseLine, secondLine] :
        {CCase{508, 10, 7, 508, 501}, CCase{508, 10, {13, 2}, 508, 501}, CCase{508, 10, 9, 508, NoTextLine},
            CCase{508, 10, 3, 508, NoTextLine}, CCase{508, 8, 3, 508, 505}, CCase{508, 9, 3, 508, NoTextLine},
            CCase{508, 9, 7, 508, 501}, CCase{508, 8, 7, 508, NoTextLine}, CCase{520, 10, 7, NoTextLine, NoTextLine}}) {
        content->TextGroups = nullptr;
        CInMemoryXTextRun& run = content->AddTextRun(u"ab", {300, 500, 340, 510});
        run.TextState.TextSize = textSize;
        run.TextState.LineOffset = lineOffset;
        for (CXCharInfo& character : run.Chars)
            character.Origin.Y = originY;
        SCOPED_TRACE(::testing::Message() << originY << " " << textSize.ToDouble() << " " << lineOffset.ToDouble());
        const CXArray<CXTextWord> words = extract();
        ASSERT_EQ(words.size(), 1);
        EXPECT_EQ(words[0]->BaseLine, baseLine);
        EXPECT_EQ(words[0]->SecondLine, secondLine);
    }
}

TEST_F(CXTextWordsExtractorTest, TheCharactersOfSeparatorsBelongToNoWord)
{
    const IXTextRun& run = content->AddTextRun(u"Name ____ 42", {300, 500, 540, 540});
    EXPECT_THAT(extractRects(),
        ElementsAre(CSRect(300, 500, 380, 540), CSRect(400, 500, 480, 540), CSRect(500, 500, 540, 540)));
    CXBlackSeparators separators;
    const auto underscores = Korv::MakeObject<CXBlackSeparator>(CSRect(400, 536, 480, 540));
    CreateXTextRunObjectInfo(underscores->TextRunInfos, run, 5, 8);
    separators.Add(underscores);
    EXPECT_THAT(RectsOf(extract(separators)), ElementsAre(CSRect(300, 500, 380, 540), CSRect(500, 500, 540, 540)));
}

// A text size or line offset that no int holds once rounded, or a rotation code that names none, is an error of the
// content in its run alone: that run makes no word and is told, and the runs beside it keep theirs. A run whose own
// rectangle is upside down covers nothing of the page and is passed over without a word or a message.
TEST_F(CXTextWordsExtractorTest, ADamagedRunCostsOnlyItsOwnWords)
{
    const auto messages = Korv::MakeObject<CMessagesLog>();
    const auto extractTold = [&] {
        messages->Codes.clear();
        messages->Texts.clear();
        return RectsOf(*CXExtractor(Context(TXMode::Loose), messages)
                            .ExtractTextWords({}, CXBlackSeparators(), CXDottedSeparators()));
    };
    content->AddTextRun(u"Total", {300, 500, 400, 540});
    CInMemoryXTextRun& damaged = content->AddTextRun(u"due", {400, 500, 460, 540});
    content->AddTextRun(u"now", {460, 500, 520, 540});
    const std::vector<CSRect> others{{300, 500, 400, 540}, {460, 500, 520, 540}};
    // Sound, the three runs touch and look alike, and make one word.
    EXPECT_THAT(extractTold(), ElementsAre(CSRect(300, 500, 520, 540)));

    struct CCase {
        Korv::rational TextSize;
        Korv::rational LineOffset;
        int Rotation;
        bool IsDamaged;
    };
    const int64_t intMax = std::numeric_limits<int>::max();
    const int64_t intMin = std::numeric_limits<int>::min();
    // Halves go up: INT_MAX + 1/2 and INT_MIN - 3/4 are out of range, INT_MAX + 1/4 and INT_MIN - 1/2 are not.
    for (const auto& [textSize, lineOffset, rotation, isDamaged] : {CCase{intMax + 1, 20, 0, true},
             CCase{{2 * intMax + 1, 2}, 20, 0, true}, CCase{INT64_MAX, 20, 0, true}, CCase{40, INT64_MIN, 0, true},
             CCase{40, {4 * intMin - 3, 4}, 0, true}, CCase{40, 20, 5, true}, CCase{40, 20, -1, true},
             CCase{intMax, intMin, 0, false}, CCase{{4 * intMax + 1, 4}, {2 * intMin - 1, 2}, 0, false},
             CCase{{1, INT64_MAX}, {-1, INT64_MAX}, 0, false}, CCase{40, 20, 4, false}}) {
        SCOPED_TRACE(testing::Message() << textSize.Numerator() << "/" << textSize.Denominator() << " "
                                        << lineOffset.Numerator() << "/" << lineOffset.Denominator() << " "
                                        << rotation);
        damaged.TextState.TextSize = textSize;
        damaged.TextState.LineOffset = lineOffset;
        damaged.TextState.Rotation = static_cast<TXRotation>(rotation);
        const std::vector<CSRect> words = extractTold();
        if (isDamaged) {
            EXPECT_THAT(words, ElementsAreArray(others));
            EXPECT_THAT(messages->Codes, ElementsAre(IMessageSink::ContentReadingErrorCode));
            // The message is the error's own text, which names the value.
            const std::string value = rotation != 0 ? std::to_string(rotation)
                : textSize != 40                    ? std::to_string(textSize.Numerator())
                                                    : std::to_string(lineOffset.Numerator());
            EXPECT_THAT(messages->Texts, ElementsAre(HasSubstr(value)));
        } else {
            EXPECT_THAT(words, SizeIs(3));
            EXPECT_THAT(messages->Codes, IsEmpty());
        }
    }
    damaged.TextState.Rotation = TXRotation::None;

    damaged.Rect = {460, 500, 400, 540};
    EXPECT_THAT(extractTold(), ElementsAreArray(others));
    EXPECT_THAT(messages->Codes, IsEmpty());
}

// Whole pixels of a measure are the nearest ones, going up at a half, so that -5/2 looks like -2 and not like -3, and
// -5/3 like -2 and not like -1. Near the limits of its terms a fraction still rounds to its nearest.
TEST_F(CXTextWordsExtractorTest, TheMeasuresOfARunAreRoundedHalvesUp)
{
    struct CCase {
        Korv::rational First;
        Korv::rational Second;
        size_t WordCount;
    };
    for (const auto& [first, second, wordCount] : {CCase{{-5, 2}, -2, 1}, CCase{{-5, 2}, -3, 2}, CCase{{5, 2}, 3, 1},
             CCase{{7, 3}, 2, 1}, CCase{{-5, 3}, -2, 1}, CCase{{INT64_MAX, INT64_MAX - 2}, 1, 1}}) {
        for (const bool isTextSize : {false, true}) {
            content->TextGroups = nullptr;
            CInMemoryXTextRun& to = content->AddTextRun(u"to", {320, 500, 360, 540});
            CInMemoryXTextRun& day = content->AddTextRun(u"day", {360, 500, 420, 540});
            (isTextSize ? to.TextState.TextSize : to.TextState.LineOffset) = first;
            (isTextSize ? day.TextState.TextSize : day.TextState.LineOffset) = second;
            EXPECT_THAT(extract(), SizeIs(wordCount))
                << first.ToDouble() << " " << second.ToDouble() << " " << isTextSize;
        }
    }
}

} // namespace
} // namespace Pagora::Testing
