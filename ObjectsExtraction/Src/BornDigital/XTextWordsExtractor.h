#pragma once

#include "ObjectsExtraction/Src/BornDigital/XDottedSeparator.h"
#include "ObjectsExtraction/Src/BornDigital/XExtractionContext.h"
#include "ObjectsExtraction/Src/Model/XBlackSeparator.h"
#include "ObjectsExtraction/Src/Model/XTextWord.h"
#include "Platform/Objects/TextGraphicsType.h"

#include <functional>

namespace Pagora {

inline constexpr Korv::CError ERR_X_TEXT_MEASURE{"ERR_X_TEXT_MEASURE",
    "A text run of the page content has a text size or line offset of %0, which is out of range."};
inline constexpr Korv::CError ERR_X_TEXT_ROTATION{
    "ERR_X_TEXT_ROTATION", "A text run of the page content has the rotation code %0, which names no rotation."};

// What the parameters say about the text of a page.
struct CXTextOptions {
    TTextGraphicsType Script = TTextGraphicsType::Latin;
    bool HasFourDigitHieroglyphs = false;
};

// Told of each text run that makes no words because its content is damaged.
using CXDamagedRunHandler = std::function<void(const Korv::CCheckException&)>;

// Cuts the host's text runs at their blanks, and joins the pieces of different runs that touch and look alike.
class CXTextWordsExtractor {
public:
    CXTextWordsExtractor(const CXExtractionContext& context, CXTextOptions options) : context(context), options(options)
    {}

    // The characters that the separators are made of belong to no word. A damaged run is passed over, and told to
    // the handler, which may be empty; the other runs make their words all the same.
    CXArray<CXTextWord> Extract(const CXBlackSeparators& black, const CXDottedSeparators& dotted,
        const CXDamagedRunHandler& onDamagedRun = {}) const;

private:
    CXExtractionContext context;
    CXTextOptions options;
};

} // namespace Pagora
