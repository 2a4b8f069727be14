#pragma once

#include "ObjectsExtraction/Src/Raster/RasterComponentsExtractor.h"
#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/TestObjects.h"
#include "Tests/Support/TestPage.h"

namespace Pagora::Testing {

// A drawn page as the mark detectors see it: its image, its components with the raster that knows their strokes, and
// a word fragment for each component.
class CMarksPage {
public:
    explicit CMarksPage(const CTestPage& page) :
        image(page.BWImage()), extracted(CRasterComponentsExtractor(*image).ExtractWithRasters())
    {
        for (CRasterComponentListNode& node : extracted.Components) {
            components->Add(&node.Object());
            fragments->Add(&CreateWordFragmentNodeFromComponent(node.Object(), TOrientation::Horizontal)->Object());
        }
    }

    const Image::IImage& Image() const { return *image; }
    const CExtendedRleImage& Raster() const { return *extracted.RleImage; }
    const CRasterComponents& Components() const { return *components; }
    const CWordFragments& Fragments() const { return *fragments; }

    // A fragment for each word, of the components that it overlaps, as the word builder makes them.
    Korv::CPtr<CWordFragments> WordFragments(const std::vector<CSRect>& words) const
    {
        auto built = Korv::MakeObject<CWordFragments>();
        for (const CSRect& word : words) {
            CWordFragmentListNode::CPtr node = CreateWordFragmentNode(false, TOrientation::Horizontal);
            for (const CRasterComponent* component : components->GetNearbyRectObjects(word))
                AddRasterComponentInfo(*node, *component);
            node->Object().SetRect(word);
            built->Add(&node->Object());
        }
        return built;
    }

    // The first component whose rectangle holds the point.
    const CRasterComponent& ComponentAt(CSPoint point) const
    {
        for (const CRasterComponent* component : *components) {
            if (component->Rect().Contains(point))
                return *component;
        }
        throw std::logic_error("no component there");
    }

private:
    Korv::CPtr<Image::IImage> image;
    CComponentsWithRasters extracted;
    Korv::CPtr<CRasterComponents> components = Korv::MakeObject<CRasterComponents>();
    Korv::CPtr<CWordFragments> fragments = Korv::MakeObject<CWordFragments>();
};

} // namespace Pagora::Testing
