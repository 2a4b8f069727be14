// Classifiers that say what a test tells them to, so that the test of a rule does not depend on a trained model.
//
//     CScriptedClassifiers classifiers;    // every model, by rules of thumb
//     classifiers.Script(Models::EuropeanText, [](const CSeenShape& shape) { return CQuality(shape.Height * 10); });
//     classifiers.Script(Models::CjkSeeds, BestQuality);
#pragma once

#include "Platform/Classification/Classifier.h"
#include "Platform/Classification/ImageClassifier.h"

#include <functional>

namespace Pagora::Testing {

struct CModelName {
    std::string_view Group;
    std::string_view Name;
    std::string_view Target;
    CPredictionScale Scale{};
};

namespace Models {

inline constexpr CModelName EuropeanText{"Pagora.EuropeanClassifier", "TextSimple", "TextObject", {1.8, 0.3, 1.6}};
inline constexpr CModelName EuropeanPunctuation{
    "Pagora.EuropeanClassifier", "PunctuationSimple", "Punctuator", {-4, 6.5, 6.5}};
inline constexpr CModelName ArabicText{"Pagora.Arabic", "Text.Unified", "TextObject"};
inline constexpr CModelName ArabicTextByImage{"Pagora.Arabic", "TextSingleLevel", "TextObject"};
inline constexpr CModelName ArabicPunctuation{"Pagora.Arabic", "Punctuations", "Punctuator"};
inline constexpr CModelName ThaiText{"Pagora.Thai", "Text", "TextObject"};
inline constexpr CModelName ThaiPunctuation{"Pagora.Thai", "Punctuation", "Punctuator"};
inline constexpr CModelName BurmeseText{"Pagora.Burmese", "Text", "Text"};
inline constexpr CModelName BurmesePunctuation{"Pagora.Burmese", "Punctuation", "Punctuation"};
inline constexpr CModelName BanglaText{"Pagora.Bangla", "Text", "Text"};
inline constexpr CModelName BanglaPunctuation{"Pagora.Bangla", "Punctuation", "Punctuation"};
inline constexpr CModelName CjkHorzWords{"Pagora.CjkWordFragments", "HorzWords", "HorizontalWord"};
inline constexpr CModelName CjkHorzWordsLowRes{"Pagora.CjkWordFragments", "HorzWordsLowRes", "HorizontalWord"};
inline constexpr CModelName CjkVertWords{"Pagora.CjkWordFragments", "VertWords", "VerticalWord"};
inline constexpr CModelName CjkVertWordsLowRes{"Pagora.CjkWordFragments", "VertWordsLowRes", "VerticalWord"};
inline constexpr CModelName CjkSeeds{"Pagora.CjkWordFragments", "Seeds", "Seed"};
inline constexpr CModelName CjkSeedsLowRes{"Pagora.CjkWordFragments", "SeedsLowRes", "Seed"};
inline constexpr CModelName CjkPunctuation{"Pagora.CjkWordFragments", "Punctuation", "Punctuation"};
inline constexpr CModelName CjkSymbols{"Pagora.CjkWordFragments", "Symbols", "Symbol"};
inline constexpr CModelName Lines{"Pagora.LineQualities", "NonCJK", "Good"};
inline constexpr CModelName CjkLines{"Pagora.LineQualities", "CJK", "Good"};
inline constexpr CModelName CjkLinesWithXInfo{"Pagora.LineQualities", "CJK.XInfo", "Good"};

} // namespace Models

// What a classifier is shown of an object, in pixels, turned as its caller turns it.
struct CSeenShape {
    int Width;
    int Height;
    int Ink;
    int Holes;
    int Components;
    int RowRuns;
    int ColumnRuns;
    int Resolution;
};

// Stands in for all the small models while it lives; one at a time. At first strokes of the size of print are text of
// the best quality, small dots and dashes are punctuation, and rules and blots are neither. A line is as good as its
// words, and every CJK symbol is one. A script takes effect for the classifiers that are constructed after it.
class CScriptedClassifiers {
public:
    CScriptedClassifiers();
    CScriptedClassifiers(const CScriptedClassifiers&) = delete;
    CScriptedClassifiers& operator=(const CScriptedClassifiers&) = delete;
    ~CScriptedClassifiers();

    // For any model but that of the CJK symbols.
    void Script(const CModelName& model, CQuality always);
    // For a model of shapes.
    void Script(const CModelName& model, std::function<CQuality(const CSeenShape&)> rate);
    // By the registered features with these keys.
    void Script(const CModelName& model, const std::vector<std::string>& featureKeys,
        std::function<CQuality(const CObjectFeatures&)> rate);

    // The images are seen as they are handed over, without preprocessing.
    void ScriptSymbols(std::function<CQuality(const CRLEImageData&)> rate, int batchSize = 64);
    // The size of each batch of symbols that has been classified.
    const std::vector<int>& SymbolBatches() const;

private:
    class CSymbolsClassifier;

    std::vector<CModelName> scripted;
    std::unique_ptr<CSymbolsClassifier> symbols;
};

} // namespace Pagora::Testing
