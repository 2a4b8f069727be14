// The session's methods for lines, words and the sizes of text.
#include "ObjectsExtraction/Src/Api/Session.h"

namespace Pagora {

Korv::CPtr<CLineFragments> CObjectsExtractionSession::BuildLineFragments(CBorrowed<CWordFragment> /*words*/,
    CBorrowed<CRectangularObject> /*barriers*/, IExtractedObjects* extracted,
    const ILineFragmentsBuilderingParams* buildParams, const ILineFragmentsFilteringParams* /*filterParams*/)
{
    // The numbers 2 and 3 are the positions of extracted and buildParams, counted from zero. The
    // words, the barriers and the filtering params are not looked at.
    const CCall call("BuildLineFragments");
    // The resolution is read from the extracted objects, as the method has no parameter for it.
    // NotNull comes first, so a null there is caught before GetResolution is called; a resolution
    // of 0 is a refused argument.
    call.Require(Korv::NotNull(extracted).GetResolution() >= 1, 2);
    call.Require(buildParams != nullptr, 3);
    Korv::GenerateInternalError();
}

Korv::CPtr<CLineFragments> CObjectsExtractionSession::FilterLineFragments(
    const CLineFragments* lines, IExtractedObjects* extracted, const ILineFragmentsFilteringParams* params)
{
    const CCall call("FilterLineFragments");
    call.Require(lines != nullptr, 1);
    // As in BuildLineFragments, the extracted objects are tested for null before they are asked
    // for their resolution, and the lines are tested before either.
    call.Require(Korv::NotNull(extracted).GetResolution() >= 1, 2);
    call.Require(params != nullptr, 3);
    Korv::GenerateInternalError();
}

Korv::CPtr<CLineFragments> CObjectsExtractionSession::BuildOneDirectionLineFragments(CBorrowed<CWordFragment> words,
    CBorrowed<CRectangularObject> /*barriers*/, int resolution, const ILineFragmentsBuilderingParams* params)
{
    const CCall call("BuildOneDirectionLineFragments");
    call.Require(resolution >= 1, 2);
    call.Require(params != nullptr, 3);
    // Each word is compared with the first one. For two horizontal words and a vertical one, the
    // third comparison fails and argument 0 is refused. An empty list passes, because front() is
    // reached only inside the loop, and the first word has been tested for null by the time it is
    // dereferenced.
    for (const CWordFragment* word : words)
        call.Require(Korv::NotNull(word).Orientation() == words.front()->Orientation(), 0);
    Korv::GenerateInternalError();
}

void CObjectsExtractionSession::BuildCjkLetters(const CWordFragment* /*word*/, const CExtendedRleImage* /*image*/,
    int /*resolution*/, std::vector<Korv::CPtr<const CWordFragment>>& /*letters*/)
{
    // No argument is checked here, so a plain frame is opened and not a named call.
    const CApiCallFrame frame;
    Korv::GenerateInternalError();
}

Korv::CPtr<CWordFragments> CObjectsExtractionSession::BuildHieroglyphs(
    const CRasterComponents* components, int resolution)
{
    const CCall call("BuildHieroglyphs");
    // The collection itself must be there, but it may be empty: its size is not asked for.
    call.Require(components != nullptr, 0);
    call.Require(resolution >= 1, 2);
    Korv::GenerateInternalError();
}

Korv::CPtr<CSkewedWordFragments> CObjectsExtractionSession::BuildSkewedWordFragments(
    const CRasterComponents* /*components*/, int resolution, const CExtendedRleImage* /*image*/,
    const CExtendedRleImage* /*invertedImage*/, const ISkewedWordsBuilderingParams* /*params*/)
{
    const CCall call("BuildSkewedWordFragments");
    // The resolution is the one argument looked at here; null components, images or params do not
    // stop the call at this point.
    call.Require(resolution >= 1, 1);
    Korv::GenerateInternalError();
}

Korv::CPtr<const CWordFragment> CObjectsExtractionSession::CreateWordFragment(
    const Image::IImage* image, TOrientation /*orientation*/, bool /*inverted*/)
{
    const CCall call("CreateWordFragment");
    call.Require(isBlackWhite(image), 0);
    Korv::GenerateInternalError();
}

Korv::CPtr<CWordFragments> CObjectsExtractionSession::CreateWordFragments(const Image::IImage* image,
    std::span<const Image::IRegion* const> regions, TOrientation /*orientation*/, bool /*inverted*/)
{
    const CCall call("CreateWordFragments");
    call.Require(isBlackWhite(image), 0);
    // A null region passes and an empty one is refused. A list without regions passes as well,
    // since all_of is true when there is nothing to test.
    call.Require(std::all_of(regions.begin(), regions.end(), isNullOrNotEmpty), 1);
    Korv::GenerateInternalError();
}

Korv::CPtr<CWordFragments> CObjectsExtractionSession::CreateWordFragmentsInRects(const Image::IImage* /*image*/,
    std::span<const Korv::CRect> /*rects*/, TOrientation /*orientation*/, bool /*inverted*/)
{
    const CApiCallFrame frame;
    Korv::GenerateInternalError();
}

bool CObjectsExtractionSession::CanJoinIntoWord(
    const CWordFragment* /*first*/, const CWordFragment* /*second*/, int /*resolution*/)
{
    const CApiCallFrame frame;
    Korv::GenerateInternalError();
}

Korv::CPtr<const CWordFragment> CObjectsExtractionSession::CreateWordFromComponents(
    CBorrowed<CRasterComponent> /*components*/, int /*resolution*/)
{
    const CApiCallFrame frame;
    Korv::GenerateInternalError();
}

int CObjectsExtractionSession::EstimateLineHeight(
    CBorrowed<CLineFragment> /*lines*/, bool /*useKernelRects*/, int resolution)
{
    const CCall call("EstimateLineHeight");
    // A resolution of 0 or less is refused, while an empty list of lines is not tested for. The
    // overload for words keeps the same rule.
    call.Require(resolution >= 1, 1);
    Korv::GenerateInternalError();
}

int CObjectsExtractionSession::EstimateLineHeight(
    CBorrowed<CWordFragment> /*words*/, bool /*useKernelRects*/, int resolution)
{
    const CCall call("EstimateLineHeight");
    call.Require(resolution >= 1, 1);
    Korv::GenerateInternalError();
}

int CObjectsExtractionSession::EstimateInterlineDistance(
    CBorrowed<CLineFragment> /*lines*/, bool /*useKernelRects*/, int resolution, int lineHeight)
{
    const CCall call("EstimateInterlineDistance");
    // The resolution is checked before the line height, so when both are bad it is the resolution
    // that is reported. A line height of 0 is refused, so a host without a known height cannot
    // pass 0 for it.
    call.Require(resolution >= 1, 1);
    call.Require(lineHeight >= 1, 2);
    Korv::GenerateInternalError();
}

int CObjectsExtractionSession::EstimateInterlineDistance(
    CBorrowed<CWordFragment> /*words*/, bool /*useKernelRects*/, int resolution, int lineHeight)
{
    const CCall call("EstimateInterlineDistance");
    call.Require(resolution >= 1, 1);
    call.Require(lineHeight >= 1, 2);
    Korv::GenerateInternalError();
}

int CObjectsExtractionSession::EstimateWordSpacing(
    CBorrowed<CWordFragment> /*words*/, std::span<const CSRect> /*obstacles*/, int resolution, int lineHeight)
{
    const CCall call("EstimateWordSpacing");
    // Only the two numbers are checked, and each must be at least 1; words and obstacles may both
    // be empty.
    call.Require(resolution >= 1, 2);
    call.Require(lineHeight >= 1, 3);
    Korv::GenerateInternalError();
}

} // namespace Pagora
