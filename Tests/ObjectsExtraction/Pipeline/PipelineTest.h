// Results made as the session makes them, over pages drawn by the test.
#pragma once

#include "ObjectsExtraction/Inc/PlainPageImage.h"
#include "ObjectsExtraction/Src/Model/ModuleMemory.h"
#include "ObjectsExtraction/Src/Model/Params/ObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Pipeline/ExtractedObjects.h"
#include "Tests/Support/Printers.h"
#include "Tests/Support/ScriptedClassifiers.h"
#include "Tests/Support/TestObjects.h"
#include "Tests/Support/TestPage.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {

class CPipelineTest : public ::testing::Test {
protected:
    CModuleMemory memory;
    CScriptedClassifiers classifiers;
    Korv::CPtr<CObjectsExtractionParams> params = Korv::MakeObject<CObjectsExtractionParams>(TTextGraphicsType::Latin);
    Korv::CPtr<CImageSet> images;

    // Neither the images nor the result outlive the fixture's memory.
    Korv::CPtr<IExtractedObjects> Extract(
        Korv::CPtr<const Image::IImage> bwImage, const Image::IRegion* region = nullptr)
    {
        images = Korv::MakeObject<CImageSet>(std::move(bwImage));
        return Extract(region);
    }
    Korv::CPtr<IExtractedObjects> Extract(const CTestPage& page, const Image::IRegion* region = nullptr)
    {
        return Extract(page.BWImage(), region);
    }
    // Over the images already set up.
    Korv::CPtr<IExtractedObjects> Extract(const Image::IRegion* region = nullptr)
    {
        return MakeExtractedObjects(*Korv::MakeObject<CPlainPageImage>(images), nullptr, region, 0, *params);
    }
};

template<class Container>
std::vector<CSRect> RectsIn(const Container* container)
{
    return RectsOf(Korv::NotNull(container));
}

} // namespace Pagora::Testing
