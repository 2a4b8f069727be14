// The session's methods that make words and letters from a host's images and components.
#include "ObjectsExtraction/Src/Api/ImageComponents.h"
#include "ObjectsExtraction/Src/Api/Session.h"
#include "ObjectsExtraction/Src/Cjk/CjkLettersBuilder.h"
#include "ObjectsExtraction/Src/Classifiers/ObjectClassifier.h"
#include "ObjectsExtraction/Src/Text/SkewedWordsBuilder.h"
#include "ObjectsExtraction/Src/Text/WordsBuilder.h"
#include "Toolset/Images/ImageFunctions.h"

namespace Pagora {

namespace {

using CComponents = std::vector<const CRasterComponent*>;

// Makes the result from a working list under the result heap. The list is taken by a non-const
// reference and should be treated as spent: no caller here reads it afterwards.
Korv::CPtr<CWordFragments> handOver(CWordFragmentsList& words)
{
    const CResultHeapSwitcher resultHeap;
    return CWordFragments::CreateFromList(words);
}

// Null for an empty list.
Korv::CPtr<const CWordFragment> handOverSingle(CWordFragmentsList& words)
{
    // The caller must have brought the list down to one word at most. CreateWordFragment does so
    // by passing a single region, CreateWordFromComponents by joining words and then dropping the
    // smaller ones.
    Korv::Assert(words.Count() <= 1);
    if (words.IsEmpty())
        return nullptr;
    return handOver(words)->GetAt(0);
}

// Classifies the words in place, so it has to run before handOver. The fast mode of the session
// selects the low resolution classifiers, and the raster of the page may be left out.
void classify(const IObjectsExtractionParams& page, int resolution, CWordFragmentsList& words,
    const CExtendedRleImage* pageRaster = nullptr)
{
    if (words.IsEmpty())
        return;
    const CObjectClassifierOptions options{
        .UseLowResClassifiers = page.GetFastMode(), .AggressiveMode = page.GetAggressiveTextExtraction()};
    CObjectClassifier(resolution, options, page.GetTextGraphicsType()).Classify(words, nullptr, pageRaster);
}

// A horizontal fragment of each component.
template<class Components>
CWordFragmentsList fragmentsOf(const Components& components)
{
    // Each component gets a fragment of its own, in the order given, and a null component is an
    // internal error. As all are horizontal, a caller that needs another orientation has to set it
    // later, as BuildCjkLetters does.
    CWordFragmentsList fragments;
    for (const CRasterComponent* component : components)
        fragments.AddLast(CreateWordFragmentNodeFromComponent(Korv::NotNull(component), TOrientation::Horizontal));
    return fragments;
}

template<class Components>
CWordFragmentsList buildHieroglyphs(const Components& components, int resolution)
{
    // The letters start as one fragment for each component, and the builder then works on the list
    // in place with merging on. The list may thus end shorter than the number of components.
    CWordFragmentsList letters = fragmentsOf(components);
    CCjkLettersBuilder(resolution, {.Merge = true}).Run(letters);
    return letters;
}

// The components of one polarity in a host's image.
class CImageInk {
public:
    CImageInk(const Image::IImage& image, bool inverted) :
        components(ComponentsExtractorOf(image, inverted).Extract()), map(components)
    {}

    // Those that lie wholly in the region.
    CComponents Inside(const Image::IRegion& region) const
    {
        // The map is asked by bounding rectangle, which gives only candidates. The exact test then
        // drops those that stick out: if the region spans 0 to 100 across, a component from 95 to
        // 105 goes.
        CComponents found = map.GetNearbyRectObjects(CSRect(region.GetBoundingRect()));
        std::erase_if(
            found, [&](const CRasterComponent* component) { return !region.Contains(component->Rect().ToRect()); });
        return found;
    }

private:
    // The order of these two members matters: members are initialised in the order of their
    // declaration, and the map is built from the finished list.
    CRasterComponentsList components;
    CRasterComponentsMap map;
};

// One classified word of the ink in each region that has any.
CWordFragmentsList createWordsOfRegions(const IObjectsExtractionParams& page, const Image::IImage& image,
    std::span<const Image::IRegion* const> regions, TOrientation orientation, bool inverted)
{
    // The components of the whole image are extracted once and then looked up for each region.
    const CImageInk ink(image, inverted);
    const Korv::CPtr<Image::IRegion> wholeImage = Image::CreateRegionObject(Image::GetImageRect(image));
    CWordFragmentsList words;
    for (const Image::IRegion* region : regions) {
        // A null region stands for the whole image. A component that lies in two overlapping
        // regions goes into the words of both, as fragments are made from it anew each time.
        const CComponents components = ink.Inside(region != nullptr ? *region : *wholeImage);
        // A region without ink gives no word, so the result may be shorter than the list of
        // regions. With three regions and the middle one blank there are two words, and the second
        // belongs to the third region.
        if (components.empty())
            continue;
        // The word starts without components but with its polarity and orientation set, and the
        // components are merged into it one by one.
        CWordFragmentListNode& word = *words.AddLast(CreateWordFragmentNode(inverted, orientation));
        for (const CRasterComponent* component : components)
            MergeWordFragments(word, *CreateWordFragmentNodeFromComponent(*component, orientation));
    }
    // All words are classified together, once each has its full set of components.
    classify(page, Image::GetImageResolution(image), words);
    return words;
}

// The host has reason to think that the two belong together, so little is asked of their size and their distance.
bool canJoin(
    const IObjectsExtractionParams& page, int resolution, const CWordFragment& first, const CWordFragment& second)
{
    // The builder below takes polarity and orientation from the first fragment alone, so a pair
    // that differs in either is turned away before it is made.
    if (first.IsInverted() != second.IsInverted() || first.Orientation() != second.Orientation())
        return false;
    const CWordsBuilder builder({.MinFragmentHeight = CPoints{1},
        .MaxGapToHeight = 10,
        .Resolution = resolution,
        .IsInverted = first.IsInverted(),
        .Orientation = first.Orientation(),
        .TextGraphicsType = page.GetTextGraphicsType()});
    return builder.CheckPair(first, second);
}

// Lets each word absorb the later ones that it can join, and tells whether any did.
bool joinWords(const IObjectsExtractionParams& page, int resolution, CWordFragmentsList& words)
{
    const int oldCount = words.Count();
    for (CWordFragmentListNode& word : words) {
        for (CWordFragmentListNode* later = word.Next(); later != nullptr;) {
            if (canJoin(page, resolution, word.Object(), later->Object())) {
                MergeWordFragments(word, *later->Detach());
                // The scan starts again right after the word, because the word has grown and may
                // now join one that it passed over. If A cannot join B but absorbs C, B is tried
                // once more. The absorbed node has left the list, so it cannot be used to go on.
                // Only nodes after the current word are detached, which keeps the outer loop
                // valid.
                later = word.Next();
            } else {
                later = later->Next();
            }
        }
    }
    return words.Count() < oldCount;
}

} // namespace

void CObjectsExtractionSession::BuildCjkLetters(const CWordFragment* word, const CExtendedRleImage* image,
    int resolution, std::vector<Korv::CPtr<const CWordFragment>>& letters)
{
    const CApiCallFrame frame;
    // A word without components leaves the host's vector as it was.
    if (Korv::NotNull(word).Components().empty())
        return;
    CWordFragmentsList built = buildHieroglyphs(word->Components(), resolution);
    classify(*sessionParams, resolution, built, image);
    // The letters are turned across the word only after they have been built and classified as
    // horizontal fragments, and before they are handed over.
    for (CWordFragmentListNode& letter : built)
        letter->SetOrientation(Across(word->Orientation()));

    const Korv::CPtr<CWordFragments> result = handOver(built);
    // The letters are added after those that the vector already holds.
    letters.insert(letters.end(), result->begin(), result->end());
}

Korv::CPtr<CWordFragments> CObjectsExtractionSession::BuildHieroglyphs(
    const CRasterComponents* components, int resolution)
{
    const CCall call("BuildHieroglyphs");
    call.Require(components != nullptr, 0);
    call.Require(resolution >= 1, 2);
    // Unlike BuildCjkLetters, this neither classifies the letters nor changes their horizontal
    // orientation.
    CWordFragmentsList letters = buildHieroglyphs(*components, resolution);
    return handOver(letters);
}

Korv::CPtr<CSkewedWordFragments> CObjectsExtractionSession::BuildSkewedWordFragments(
    const CRasterComponents* components, int resolution, const CExtendedRleImage* image,
    const CExtendedRleImage* invertedImage, const ISkewedWordsBuilderingParams* params)
{
    const CCall call("BuildSkewedWordFragments");
    call.Require(resolution >= 1, 1);
    Korv::Assert(components != nullptr && params != nullptr);

    // The components are split by polarity, because each polarity is built against its own raster.
    CComponents ordinary, inverted;
    for (const CRasterComponent* component : *components)
        (component->IsInverted() ? inverted : ordinary).push_back(component);
    // A raster may be null only if there are no components of its polarity. This is what allows
    // the two dereferences below.
    Korv::Assert((image != nullptr || ordinary.empty()) && (invertedImage != nullptr || inverted.empty()));

    // Both builders add to the same vector, so the ordinary words come before the inverted ones.
    std::vector<Korv::CPtr<CSkewedWordFragment>> words;
    if (!ordinary.empty())
        CSkewedWordsBuilder(resolution, *image, *params).Build(ordinary, words);
    if (!inverted.empty())
        CSkewedWordsBuilder(resolution, *invertedImage, *params).Build(inverted, words);

    const CResultHeapSwitcher resultHeap;
    const auto result = Korv::MakeObject<CSkewedWordFragments>();
    // Each word goes as soon as it is copied, so that the images of a page of noise are never there twice.
    for (Korv::CPtr<CSkewedWordFragment>& word : words) {
        // The words were built before the switch, so each is made again under it with a copy of
        // its image.
        result->Add(Korv::MakeObject<CSkewedWordFragment>(
            word->Rect(), CopyImage(*word->GetImage()), word->Skew(), word->Height(), word->Length()));
        word = nullptr;
    }
    return result;
}

Korv::CPtr<const CWordFragment> CObjectsExtractionSession::CreateWordFragment(
    const Image::IImage* image, TOrientation orientation, bool inverted)
{
    const CCall call("CreateWordFragment");
    call.Require(isBlackWhite(image), 0);
    // A list with one null region asks for the whole image. It gives one word at most, as
    // handOverSingle demands, and an image without ink of the polarity gives a null result.
    const Image::IRegion* const wholeImage[] = {nullptr};
    CWordFragmentsList words = createWordsOfRegions(*sessionParams, *image, wholeImage, orientation, inverted);
    return handOverSingle(words);
}

Korv::CPtr<CWordFragments> CObjectsExtractionSession::CreateWordFragments(
    const Image::IImage* image, std::span<const Image::IRegion* const> regions, TOrientation orientation, bool inverted)
{
    const CCall call("CreateWordFragments");
    call.Require(isBlackWhite(image), 0);
    call.Require(std::all_of(regions.begin(), regions.end(), isNullOrNotEmpty), 1);
    CWordFragmentsList words = createWordsOfRegions(*sessionParams, *image, regions, orientation, inverted);
    return handOver(words);
}

Korv::CPtr<CWordFragments> CObjectsExtractionSession::CreateWordFragmentsInRects(
    const Image::IImage* image, std::span<const Korv::CRect> rects, TOrientation orientation, bool inverted)
{
    const CApiCallFrame frame;
    // NotNull stops a null image here, before the builder's settings below dereference it.
    const CImageInk ink(Korv::NotNull(image), inverted);
    const CWordsBuilder builder({.Resolution = Image::GetImageResolution(*image),
        .IsInverted = inverted,
        .Orientation = orientation,
        .TextGraphicsType = sessionParams->GetTextGraphicsType(),
        .IsPhoto = IsPhotoImage(*image)});

    CWordFragmentsList words;
    for (const Korv::CRect& rect : rects) {
        // A list of their own keeps the words of one rectangle from joining those of another.
        CWordFragmentsList wordsInRect;
        // Several words may come from one rectangle, whereas CreateWordFragments makes one word of
        // all the ink in a region. A rectangle without whole components adds nothing, and the
        // words are not classified.
        if (const CComponents components = ink.Inside(*Image::CreateRegionObject(rect)); !components.empty())
            BuildWordFragmentsFromComponentArray(builder, components, wordsInRect);
        words.Append(wordsInRect);
    }
    return handOver(words);
}

bool CObjectsExtractionSession::CanJoinIntoWord(const CWordFragment* first, const CWordFragment* second, int resolution)
{
    const CApiCallFrame frame;
    return canJoin(*sessionParams, resolution, Korv::NotNull(first), Korv::NotNull(second));
}

Korv::CPtr<const CWordFragment> CObjectsExtractionSession::CreateWordFromComponents(
    CBorrowed<CRasterComponent> components, int resolution)
{
    const CApiCallFrame frame;
    CWordFragmentsList words = fragmentsOf(components);
    // One pass may not be enough, as a later word that has grown may now be joined by an earlier
    // one. The loop ends because it goes on only while the list gets shorter, for example from
    // five words to three to two, and then no change.
    while (joinWords(*sessionParams, resolution, words)) {
    }
    while (words.Count() > 1) {
        // The smaller of the first two words is dropped until one is left. Areas of 40, 90 and 60
        // lose the 40, then the 60, and the 90 stays. Of two equal words the earlier one stays.
        CWordFragmentListNode *first = words.First(), *second = first->Next();
        (second->Rect().Area() > first->Rect().Area() ? first : second)->Detach();
    }
    // Without components both loops end at once and the result is null.
    return handOverSingle(words);
}

} // namespace Pagora
