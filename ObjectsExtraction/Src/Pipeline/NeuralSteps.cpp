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

CBarcodeRecords DetectBarcodesClassically(const CBarcodeTypeSet& /*types*/)
{
    Korv::GenerateInternalError();
}

CBarcodeRecords DetectBarcodesWithNetwork(const CBarcodeTypeSet& /*types*/)
{
    Korv::GenerateInternalError();
}

void ExtractAllWithNetworks(const CExtractAllOptions& /*options*/, int /*threadCount*/)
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
