#include "ObjectsExtraction/Src/Pipeline/ExtractedObjects.h"

#include "ObjectsExtraction/Src/BornDigital/XObjects.h"
#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "ObjectsExtraction/Src/Model/MixinOption.h"
#include "ObjectsExtraction/Src/Pipeline/ObjectsExtractor.h"
#include "ObjectsExtraction/Src/Pipeline/RegionWordFragmentsCache.h"

namespace Pagora {

namespace {

bool isSet(int value)
{
    return value != NotComputed;
}
bool isSet(const CSRect& rect)
{
    return !rect.IsEmpty();
}
template<class T>
bool isSet(const Korv::CPtr<T>& member)
{
    return member != nullptr;
}

// Runs the step in a frame of its own unless the member is set, and returns the member, which must then be set.
template<class Member, class Step>
auto filled(const Member& member, const Step& step)
{
    if (!isSet(member)) {
        const CApiCallFrame frame;
        step();
    }
    Korv::Assert(isSet(member));
    if constexpr (std::is_arithmetic_v<Member> || std::same_as<Member, CSRect>)
        return member;
    else
        return member.Get();
}

class CExtractedObjects final : public IExtractedObjects, public CExtractedObjectsMixinOption {
public:
    CExtractedObjects(IPageImage& page, const IXPageContent* content, const Image::IRegion* region,
        Korv::rational skewAngle, const IObjectsExtractionParams& params)
    {
        data.Page = &page;
        data.Content = content;
        data.Region = region;
        data.SkewAngle = skewAngle;
        data.Params = &params;
        data.PageCodeB = page.GetPageCodeB();
        data.PageCodeA = page.GetPageCodeA();
    }

    int GetResolution() override
    {
        return filled(data.Resolution, [&] { extractor.CalculateWorkingResolution(); });
    }
    int GetReductionLevel() override
    {
        return filled(data.ReductionLevel, [&] { extractor.CalculateWorkingResolution(); });
    }
    CSRect GetPageRect() override
    {
        return filled(data.PageRect, [&] { extractor.CalculatePageRect(); });
    }

    const CExtendedRleImage* GetRleImage() override
    {
        return filled(data.RleImage, [&] { extractor.ExtractRasterObjects(); });
    }
    const CExtendedRleImage* GetInvertedZonesRleImage() override
    {
        return filled(data.InvertedZonesRleImage, [&] { extractor.ExtractRasterObjects(); });
    }
    const Image::IImage* GetPreparedImage() override
    {
        return filled(data.PreparedImage, [&] { extractor.ExtractPreparedImage(); });
    }
    const Image::IImage* GetTransposedImage() override
    {
        return filled(data.TransposedImage, [&] { extractor.ExtractTransposedImage(); });
    }

    const CBlackSeparators* GetHorzBlackSeparators() override { return blackSeparators(TOrientation::Horizontal); }
    const CBlackSeparators* GetVertBlackSeparators() override { return blackSeparators(TOrientation::Vertical); }
    const CDottedSeparators* GetHorzDottedSeparators() override
    {
        return filled(data.DottedSeparators.Horizontal, [&] { extractor.ExtractDottedSeparators(); });
    }
    const CDottedSeparators* GetVertDottedSeparators() override
    {
        return filled(data.DottedSeparators.Vertical, [&] { extractor.ExtractDottedSeparators(); });
    }
    const CGradientSeparators* GetHorzGradientSeparators() override
    {
        return filled(data.GradientSeparators.Horizontal, [&] { extractor.ExtractGradientSeparators(); });
    }
    const CGradientSeparators* GetVertGradientSeparators() override
    {
        return filled(data.GradientSeparators.Vertical, [&] { extractor.ExtractGradientSeparators(); });
    }
    const CExtendedRleImage* GetComponentsRleImage() override
    {
        return filled(data.ComponentsRleImage, [&] { extractor.ExtractRasterComponentsVariant(); });
    }
    const CWhiteSeparators* GetHorzWhiteSeparators() override { return whiteSeparators(TOrientation::Horizontal); }
    const CWhiteSeparators* GetVertWhiteSeparators() override { return whiteSeparators(TOrientation::Vertical); }

    const CInvertedZones* GetInvertedZones() override
    {
        return filled(data.InvertedZones, [&] { extractor.ExtractInvertedZones(); });
    }
    // Reads the kept resolution without computing it, so that before it is known the answer is 1.
    int GetPixelsPerTwoPoints() override { return std::max(1, data.Resolution * 2 / 72); }
    const CTextureAreas* GetTextureAreas() override
    {
        return filled(data.TextureAreas, [&] { extractor.ExtractTextureAreas(); });
    }

    const CWordFragments* GetHorzWordFragments() override { return wordFragments(TOrientation::Horizontal); }
    const CWordFragments* GetVertWordFragments() override { return wordFragments(TOrientation::Vertical); }
    const CWordFragments* GetVertWordFragmentsInRegion(const Image::IRegion& region) override
    {
        return regionCache.Get(region);
    }

    const CCheckmarks* GetCheckmarks() override
    {
        if (HasOption(NeuralVariants))
            return filled(data.NeuralCheckmarks, [&] { extractor.ExtractCheckmarks(); });
        return filled(data.ClassicCheckmarks, [&] { extractor.ExtractClassicCheckmarks(); });
    }
    const CAnchors* GetAnchors() override
    {
        return filled(data.Anchors, [&] { extractor.ExtractAnchors(); });
    }

    const CWordFragments* GetAdditionalHorzWordFragments() override
    {
        return filled(data.AdditionalWordFragments, [&] { extractor.ExtractWordFragments(TOrientation::Horizontal); });
    }
    const CXVectorSimpleObjects* GetXVectorSimpleObjects() override
    {
        return filled(data.XVectorSimpleObjects, [&] { extractor.ExtractXVectorObjects(); });
    }
    const CXVectorComplexObjects* GetXVectorComplexObjects() override
    {
        return filled(data.XVectorComplexObjects, [&] { extractor.ExtractXVectorObjects(); });
    }
    const CXAnnotations* GetXAnnotations() override
    {
        return filled(data.XAnnotations, [&] { extractor.ExtractXAnnotations(); });
    }
    const CWordFragments* GetHorzXWordFragments() override
    {
        return filled(data.XWordFragments.Horizontal, [&] { extractor.ExtractXWordFragments(); });
    }
    const CWordFragments* GetVertXWordFragments() override
    {
        return filled(data.XWordFragments.Vertical, [&] { extractor.ExtractXWordFragments(); });
    }

    const CRasterComponents* GetRasterComponents() override
    {
        return filled(data.RasterComponents, [&] { extractor.ExtractRasterObjects(); });
    }
    const CRasterComponents* GetWorkingImageRasterComponents() override
    {
        return filled(data.WorkingImageRasterComponents, [&] { extractor.ExtractRasterComponents(); });
    }
    const CRasterComponents* GetComponentsRasterComponents() override
    {
        return filled(data.ComponentsRasterComponents, [&] { extractor.ExtractRasterComponentsVariant(); });
    }
    const Image::IImage* GetWorkingImage() override
    {
        return filled(data.WorkingImage, [&] { extractor.ExtractWorkingImage(); });
    }
    const Image::IImage* GetTransposedWorkingImage() override
    {
        return filled(data.TransposedWorkingImage, [&] { extractor.ExtractTransposedWorkingImage(); });
    }

    // The kind is checked before anything is looked up by it.
    const CProbabilityImage* GetProbabilityImage(TProbabilityImageType kind) override
    {
        const int index = static_cast<int>(kind);
        Korv::Assert(0 <= index && index < ProbabilityImageTypeCount);
        return filled(data.ProbabilityImages[index], [&] { extractor.ExtractProbabilityImage(kind); });
    }

    Korv::IObject* GetSharedObject() override { return sharedObject; }
    void SetSharedObject(Korv::IObject* object) override
    {
        sharedObject = object;
        for (CXObjects* set : {data.XObjects.Get(), data.XObjectsForXWords.Get()}) {
            if (set != nullptr)
                set->SetMessageSink(dynamic_cast<IMessageSink*>(object));
        }
    }

    const CWordFragments* GetHorzTextLineWordFragments() override
    {
        return textDetectionWordFragments(TOrientation::Horizontal, TTextDetectionResult::Detected);
    }
    const CWordFragments* GetVertTextLineWordFragments() override
    {
        return textDetectionWordFragments(TOrientation::Vertical, TTextDetectionResult::Detected);
    }
    const CWordFragments* GetTextDetectionWordFragments() override
    {
        return filled(data.TextDetectionWordFragments, [&] { extractor.ExtractTextDetectionWordFragments(); });
    }

    const CFaces* GetFaces() override
    {
        return filled(data.Faces, [&] { extractor.ExtractFaces(); });
    }
    // Each set of types is searched for once, whatever the options say when it is asked again.
    const CBarcodes* GetBarcodes(const CBarcodeTypeSet& types) override
    {
        if (data.FindBarcodes(types) == nullptr) {
            const CApiCallFrame frame;
            extractor.ExtractBarcodes(types, HasOption(NeuralVariants));
        }
        return &Korv::NotNull(data.FindBarcodes(types));
    }
    void ExtractAll(const CExtractAllOptions& options, int threadCount) override
    {
        const CApiCallFrame frame;
        extractor.ExtractAll(options, threadCount);
    }

private:
    // The two results of text detection in each orientation: what was found, and that merged with the classic words.
    enum class TTextDetectionResult { Detected, Merged };

    CExtractionData data;
    CObjectsExtractor extractor{data, *this};
    CRegionWordFragmentsCache regionCache{data, *this};
    Korv::CPtr<Korv::IObject> sharedObject;

    const CBlackSeparators* blackSeparators(TOrientation orientation)
    {
        const TBlackSeparatorsMode mode =
            HasOption(AccurateSeparators) ? TBlackSeparatorsMode::Accurate : TBlackSeparatorsMode::Fast;
        auto& members =
            mode == TBlackSeparatorsMode::Accurate ? data.AccurateBlackSeparators : data.FastBlackSeparators;
        return filled(members[orientation], [&] { extractor.ExtractBlackSeparators(mode); });
    }
    const CWhiteSeparators* whiteSeparators(TOrientation orientation)
    {
        return filled(data.WhiteSeparators[orientation], [&] { extractor.ExtractWhiteSeparators(orientation); });
    }
    const CWordFragments* wordFragments(TOrientation orientation)
    {
        if (HasOption(NeuralVariants))
            return textDetectionWordFragments(orientation, TTextDetectionResult::Merged);
        return filled(data.WordFragments[orientation], [&] { extractor.ExtractWordFragments(orientation); });
    }
    // Seg-links text lines on the pages that take them, else the text detector.
    const CWordFragments* textDetectionWordFragments(TOrientation orientation, TTextDetectionResult result)
    {
        if (data.DetectedWordFragments[orientation] == nullptr) {
            const CApiCallFrame frame;
            if (extractor.UsesSegLinks())
                extractor.ExtractSegLinksTextLines();
            else
                extractor.ExtractTextDetectionResults();
        }
        Korv::Assert(
            data.DetectedWordFragments[orientation] != nullptr && data.MergedWordFragments[orientation] != nullptr);
        return result == TTextDetectionResult::Detected ? data.DetectedWordFragments[orientation].Get()
                                                        : data.MergedWordFragments[orientation].Get();
    }
};

} // namespace

Korv::CPtr<IExtractedObjects> MakeExtractedObjects(IPageImage& page, const IXPageContent* content,
    const Image::IRegion* region, Korv::rational skewAngle, const IObjectsExtractionParams& params)
{
    const CResultHeapSwitcher resultHeap;
    return Korv::MakeObject<CExtractedObjects>(page, content, region, skewAngle, params);
}

} // namespace Pagora
