#include "ObjectsExtraction/Src/Pipeline/NeuralSteps.h"

namespace Pagora {

const CWordFragments* DetectTextWithNetwork(TOrientation /*orientation*/)
{
    Korv::GenerateInternalError();
}

const CWordFragments* DetectTextLines(TOrientation /*orientation*/)
{
    Korv::GenerateInternalError();
}

const CWordFragments* DetectHandwritingAndSignatures()
{
    Korv::GenerateInternalError();
}

const CCheckmarks* DetectCheckmarksWithNetwork()
{
    Korv::GenerateInternalError();
}

const CProbabilityImage* CalculateProbabilityImage(TProbabilityImageType /*kind*/)
{
    Korv::GenerateInternalError();
}

void ExtractAllWithNetworks(const CExtractAllOptions& /*options*/, int /*threadCount*/)
{
    Korv::GenerateInternalError();
}

const CObjectsDetectionContext& EnsureObjectsDetectionContext()
{
    Korv::GenerateInternalError();
}

const CObjectDetectionHeadsResults& EnsureHeadsResults()
{
    Korv::GenerateInternalError();
}

bool PageHasDetectionRegions()
{
    Korv::GenerateInternalError();
}

void DetectBlackSeparatorsWithNetwork(CBlackSeparatorsList& /*horizontal*/, CBlackSeparatorsList& /*vertical*/)
{
    Korv::GenerateInternalError();
}

} // namespace Pagora
