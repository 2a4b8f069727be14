// The fixture for the extractors of born-digital objects: an empty A4 page at 300 dpi whose content maps to its pixels
// unchanged, with first-pass words made by hand.
#pragma once

#include "ObjectsExtraction/Src/BornDigital/XExtractionContext.h"
#include "ObjectsExtraction/Src/BornDigital/XVectorImagesExtractor.h"
#include "ObjectsExtraction/Src/Model/XTextWord.h"
#include "Platform/Korv/Factory.h"
#include "Platform/Objects/InMemoryXContent.h"
#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/TestObjects.h"

namespace Pagora::Testing {

// The three ways in which born-digital content is judged.
enum class TXMode { Strict, Loose, OnlyX };

class CXContentTest : public CCallFrameTest {
protected:
    static constexpr Korv::CSize PageSize{2480, 3508};
    static constexpr int Resolution = 300;

    const Korv::CPtr<CInMemoryXPageContent> content = Korv::MakeObject<CInMemoryXPageContent>();
    const Korv::CPtr<Image::ICoordinatesConverter> converter =
        Korv::CreateObject<Image::ICoordinatesConvertersCreator>("Image.CoordinatesConvertersCreator")
            ->CreateIdentity(PageSize);
    const Korv::CPtr<Image::IRegion> region = MakeRegion({CSRect(PageSize)});
    CXTextWords words;

    CXExtractionContext Context(TXMode mode) const
    {
        return {*content, *converter, *region, Resolution, mode == TXMode::Strict, mode == TXMode::OnlyX};
    }

    // An upright horizontal word whose letters stand on its bottom and reach its top.
    const CXTextWord& AddWord(const CSRect& rect)
    {
        const auto word = Korv::MakeObject<CXTextWord>(rect);
        word->BaseLine = rect.Bottom;
        word->SecondLine = rect.Top;
        words.Add(word);
        return *word;
    }

    CXArray<CXVectorImage> ExtractVectorImages(TXMode mode) const
    {
        return CXVectorImagesExtractor(Context(mode), words).Extract();
    }
};

} // namespace Pagora::Testing
