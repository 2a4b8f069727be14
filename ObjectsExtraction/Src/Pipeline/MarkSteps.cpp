// The kinds that are neither separators nor words: checkmarks, anchors, texture areas, faces, and the born-digital
// drawings and annotations.
#include "ObjectsExtraction/Src/BornDigital/XObjects.h"
#include "ObjectsExtraction/Src/Marks/AnchorsExtractor.h"
#include "ObjectsExtraction/Src/Marks/CheckmarksClassicDetector.h"
#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "ObjectsExtraction/Src/Pipeline/ObjectsExtractor.h"
#include "ObjectsExtraction/Src/Pipeline/XScaling.h"
#include "Platform/Image/FaceDetector.h"
#include "Platform/Korv/Factory.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"

namespace Pagora {

namespace {

// The first of the page's images, in colour, as the detector is given every image that it searches.
Korv::CPtr<const Image::IImage> pageImageAsRgb(const IPageImage& page)
{
    // The set is asked for through a non-const reference although the page comes in as const, so
    // the cast has to stay as long as this helper takes a const page.
    const IPreprocessingImage& imageSet = Korv::NotNull(const_cast<IPageImage&>(page).GetImageSet());
    return ConvertImageToRGB(Korv::NotNull(GetFirstAvailableImage(imageSet)));
}

// A drawing of one line or one filled rectangle, kept as the host's record of the path element that drew it.
template<class Operation>
Korv::CPtr<CXVectorSimpleObject> simpleObjectOf(const CXVectorImage& image)
{
    // Reads only the first operation, so the caller must have made sure that there is one and that
    // its type matches the template argument; a mismatch gives null from the cast and stops at the
    // NotNull check.
    const auto& operation = Korv::NotNull(dynamic_cast<const Operation*>(image.Operations().front().Get()));
    return Korv::MakeObject<CXVectorSimpleObject>(
        image.Rect(), CSPoint(image.Point), operation.Element(), operation.GetColor().Id);
}

} // namespace

// A repeated call returns at once. When only the born-digital information is used, no other step
// is run, and an empty container is stored, which still marks the kind as done.
void CObjectsExtractor::ExtractClassicCheckmarks()
{
    if (data.ClassicCheckmarks != nullptr)
        return;
    CCheckmarksList checkmarks;
    if (!data.IsOnlyXInfo()) {
        const CStepFlag flag(*this, TExtractionStep::Checkmarks);
        ensureWorkingImage();
        ensureRasterObjects();
        ensureWorkingImageComponents();
        ensureFastBlackSeparators();
        ensureWordFragments(TOrientation::Horizontal);
        ensureXWordFragments();
        const CCheckmarksClassicDetector detector(
            *data.WorkingImage, *data.RleImage, PageCodeB::HasCleanCheckmarks(data.PageCodeB));
        // Kept in a list of their own so that they end up behind the others: 3 marks in the first
        // list and 2 here give 5, with the rounds at indices 3 and 4.
        CCheckmarksList rounds;
        // The born-digital words are the words of the detector: they tell a box apart from the label whose ink touches
        // it, where the raster joins both into one fragment, and they carry the box characters.
        detector.Detect(*data.FastBlackSeparators.Horizontal, *data.FastBlackSeparators.Vertical,
            *data.RasterComponents, *data.WorkingImageRasterComponents, *data.WordFragments.Horizontal,
            data.XWordFragments.Horizontal, checkmarks, rounds);
        checkmarks.Append(rounds);
    }

    const CResultHeapSwitcher resultHeap;
    // Asked again because the steps ensured above have run since the check at the top.
    Korv::Assert(data.ClassicCheckmarks == nullptr);
    data.ClassicCheckmarks = CCheckmarks::CreateFromList(checkmarks);
}

// There is no early return here, unlike for the checkmarks: a call when the anchors are already
// stored fails at the assertion near the end. The detector is skipped when only the born-digital
// information is used, and the stored container is then empty.
void CObjectsExtractor::ExtractAnchors()
{
    const CStepFlag flag(*this, TExtractionStep::Anchors);
    ensureWorkingImage();
    ensureRasterObjects();
    ensureWordFragments(TOrientation::Horizontal);
    CAnchorsList anchors;
    if (!data.IsOnlyXInfo()) {
        const CAnchorsExtractor extractor(*data.WorkingImage, *data.RleImage);
        extractor.Extract(*data.RasterComponents, *data.WordFragments.Horizontal, anchors);
    }

    // The container copies what the anchors hold on the heap of the call.
    const CResultHeapSwitcher resultHeap;
    Korv::Assert(data.Anchors == nullptr);
    data.Anchors = CAnchors::CreateFromList(anchors);
}

// The container is stored only once it is full, so that a failure leaves the kind unset and a later call tries again.
void CObjectsExtractor::ExtractTextureAreas()
{
    Korv::Assert(data.TextureAreas == nullptr);
    const CStepFlag flag(*this, TExtractionStep::TextureAreas);
    ensureWorkingImage();
    Korv::Assert(data.WorkingImage != nullptr);
    ensureResolution();
    Korv::Assert(data.ReductionLevel != NotComputed);
    const Korv::rational scale = GetReductionScale(data.ReductionLevel);
    const ITextureRegions& regions = Korv::NotNull(data.Page->GetTextureRegions());
    const int count = regions.GetCount();
    // In working pixels, so it can only be applied to shapes that have already been scaled.
    const Korv::CRect clip = Image::GetImageRect(Korv::NotNull(firstWorkingImage()));

    const CResultHeapSwitcher resultHeap;
    const auto areas = Korv::MakeObject<CTextureAreas>();
    // An upper bound, since textures that fall outside the working image are skipped. An index in
    // the result therefore need not match the index in the page's regions.
    areas->SetBufferSize(count);
    for (int i = 0; i < count; ++i) {
        const ITextureRegion& texture = Korv::NotNull(regions.GetAt(i));
        const Korv::CPtr<Image::IRegion> shape = CollectScaledObjectRects(*texture.GetRegion(), scale);
        // With a scale of 1/2 and a working image 500 wide, a texture over columns 900 to 1100
        // becomes 450 to 550 and is cut to 450 to 500; one starting at 1200 becomes empty and is
        // dropped.
        shape->Intersect(clip);
        if (shape->IsEmpty())
            continue;
        const auto area = Korv::MakeObject<CTextureArea>();
        area->SetKind(texture.GetKind());
        // The getter gives a number, not a truth value: 1 alone counts as inverted.
        area->SetInverted(texture.GetInverted() == 1);
        area->SetShape(shape);
        areas->Add(area);
    }
    data.TextureAreas = areas;
}

// As the texture areas, the faces are stored only once they are all found.
void CObjectsExtractor::ExtractFaces()
{
    if (data.Faces != nullptr)
        return;
    const CStepFlag flag(*this, TExtractionStep::Faces);
    // May leave the colour image null. The search then needs the page rectangle for its converter,
    // and storing needs a working image to clip to, hence the two steps below.
    EnsureColorWorkingImage();
    if (data.ColorWorkingImage == nullptr) {
        ensureWorkingImage();
        ensurePageRect();
    }
    CFaceSearch search = prepareFaceSearch();
    search.Found = searchFaces(*search.Image);
    storeFaces(search);
}

// False also for a page that has no colour image: there the search can do with the first image
// that the page offers.
bool CObjectsExtractor::facesNeedColorWorkingImage() const
{
    return data.ColorWorkingImage == nullptr && data.Page->GetColorImage() != nullptr;
}

// The search carries its image together with the way back from it. A null converter means that the
// rectangles found are already in the working frame.
CObjectsExtractor::CFaceSearch CObjectsExtractor::prepareFaceSearch()
{
    if (data.ColorWorkingImage != nullptr)
        return {.Image = data.ColorWorkingImage};
    // Faces are then sought on the whole page, and mapped into the working frame.
    CFaceSearch search{.Converter = CreateCompoundCoordinatesConverter()};
    const Image::CImageInfo fullPage = data.Page->GetImageInfo();
    // The working frame is the source side and the full page the target. For a page rectangle of
    // 1000 by 1500 and a full page of 2000 by 3000, a face over columns 400 to 600 comes back
    // through ToSource as 200 to 300.
    search.Converter->Append(*CreateSizeScalingCoordinatesConverter(
        data.PageRect.ToRect().Size(), Korv::CSize{fullPage.Width, fullPage.Height}));
    search.Image = pageImageAsRgb(*data.Page);
    return search;
}

// The rectangles are in the pixels of the image passed in; bringing them into the working frame is
// left to storeFaces.
std::vector<Korv::CRect> CObjectsExtractor::searchFaces(const Image::IImage& image)
{
    const auto detector = Korv::CreateObject<Image::IFaceDetector>("Image.Analysis.FaceDetector");
    const auto params = Korv::CreateObject<Image::IFaceDetectorParams>("Image.Analysis.FaceDetectorParams");
    return Korv::NotNull(detector.Get()).Detect(image, Korv::NotNull(params.Get()));
}

void CObjectsExtractor::storeFaces(const CFaceSearch& search)
{
    const Korv::CRect clip = Image::GetImageRect(Korv::NotNull(firstWorkingImage()));

    const CResultHeapSwitcher resultHeap;
    const auto found = Korv::MakeObject<CFaces>();
    for (Korv::CRect rect : search.Found) {
        if (search.Converter != nullptr)
            rect = search.Converter->ToSource(rect);
        // Must follow the mapping, as the clip is in working pixels. A face wholly outside becomes
        // empty and is not stored.
        rect = rect & clip;
        if (!rect.IsEmpty())
            found->Add(Korv::MakeObject<CFace>(CSRect(rect)));
    }
    Korv::Assert(data.Faces == nullptr);
    data.Faces = found;
}

// One conversion fills both collections and sets them together, so the simple one being there
// answers for the complex one too.
void CObjectsExtractor::ExtractXVectorObjects()
{
    if (data.XVectorSimpleObjects == nullptr)
        convertXVectorImages();
    Korv::Assert(data.XVectorComplexObjects != nullptr);
}

void CObjectsExtractor::convertXVectorImages()
{
    Korv::Assert(data.XVectorSimpleObjects == nullptr && data.XVectorComplexObjects == nullptr);
    EnsureXObjects();
    // Without born-digital objects both kinds get empty collections instead of null, so that the
    // next call does not convert again.
    if (data.XObjects == nullptr) {
        const CResultHeapSwitcher resultHeap;
        data.XVectorSimpleObjects = Korv::MakeObject<CXVectorSimpleObjects>();
        data.XVectorComplexObjects = Korv::MakeObject<CXVectorComplexObjects>();
        return;
    }
    const CXVectorImages& pageImages = data.XObjects->GetVectorImages();
    ensureResolution();

    const CResultHeapSwitcher resultHeap;
    const Korv::CPtr<const CXVectorImages> images = ScaleXObjects(pageImages, data.ReductionLevel);
    const auto simple = Korv::MakeObject<CXVectorSimpleObjects>();
    const auto complex = Korv::MakeObject<CXVectorComplexObjects>();
    for (const CXVectorImage* image : *images) {
        const auto& operations = image->Operations();
        // Only a drawing of exactly one operation is judged by that operation's type. A line plus
        // a rectangle makes 2 operations and counts as complex, as does a drawing with none.
        const auto type = operations.size() == 1 ? operations.front()->GetType() : TXVectorOperationType::Complex;
        if (type == TXVectorOperationType::DrawLine) {
            simple->Add(simpleObjectOf<CXVectorDrawLineOperation>(*image));
        } else if (type == TXVectorOperationType::FillRect) {
            simple->Add(simpleObjectOf<CXVectorFillRectOperation>(*image));
        } else {
            // Just the first record is taken over, so a complex drawing must carry exactly one or
            // something would be lost.
            Korv::Assert(image->ObjectInfos().size() == 1);
            complex->Add(Korv::MakeObject<CXVectorComplexObject>(image->Rect(), image->ObjectInfos().front()));
        }
    }
    // Both are set after the loop: a failure on the way leaves both null, as the assertion at the
    // top demands of the next attempt.
    data.XVectorSimpleObjects = simple;
    data.XVectorComplexObjects = complex;
}

void CObjectsExtractor::ExtractXAnnotations()
{
    Korv::Assert(data.XAnnotations == nullptr);
    EnsureXObjects();
    if (data.XObjects == nullptr) {
        const CResultHeapSwitcher resultHeap;
        data.XAnnotations = Korv::MakeObject<CXAnnotations>();
        return;
    }
    const CXAnnotations& annotations = data.XObjects->GetAnnotations();
    // Needed for the reduction level, and so only reached when there are annotations to scale.
    ensureResolution();
    const Korv::rational scale = GetReductionScale(data.ReductionLevel);

    const CResultHeapSwitcher resultHeap;
    const auto scaled = Korv::MakeObject<CXAnnotations>();
    scaled->SetBufferSize(annotations.Size());
    for (const CXAnnotation* annotation : annotations)
        scaled->Add(annotation->Stretch(scale));
    data.XAnnotations = scaled;
}

} // namespace Pagora
