/*
 * Rates a batch of images with a network and returns the quality of one chosen target. The
 * target's name is found among the classifier's targets, whose order is that of the network's
 * outputs. The images are preprocessed into one blob, the network runs once over it, and the
 * target's logit is picked out for each image. The results are copied before the network is
 * cleaned up.
 */
#include "Platform/Classification/ImageClassifier.h"

#include "Platform/Classification/Classifier.h"
#include "Platform/Classification/ClassifiersManager.h"
#include "Platform/Classification/DnnWrapper.h"
#include "Platform/Classification/RleImageWithPadding.h"
#include "Platform/Korv/Factory.h"

namespace Pagora {

namespace {

// The preprocessor must give all images one size.
Morlen::CDnnBlobPtr createInputBlob(
    CImageClassifier::CImages images, std::string_view preprocessorName, Morlen::IMathEngine& mathEngine)
{
    // Created by name for each call and released at the end, so no object of the module's class
    // stays behind.
    const auto preprocessor = Korv::CreateObject<IImageToRleImageWithPaddingPreprocessor>(preprocessorName);
    Morlen::CDnnBlobPtr blob;
    for (size_t index = 0; index < images.size(); ++index) {
        const CRleImageWithPadding padded = preprocessor->PreprocessRle(*images[index], nullptr);
        const Korv::CSize size = padded.GetPaddedImageSize();
        if (blob == nullptr)
            blob = Morlen::CDnnBlob::Create2DImageBlob(
                mathEngine, 1, static_cast<int>(images.size()), size.Height, size.Width, 1);
        // The first image sets the size of the blob. Another size later would shift the slices
        // below.
        Korv::Assert(size == Korv::CSize{blob->GetWidth(), blob->GetHeight()});
        // Images lie one after another: at 64 x 32 pixels, image 2 starts at 2 x 2048 = 4096.
        padded.Render(blob->GetBuffer().subspan(index * size.Area(), size.Area()));
    }
    return blob;
}

} // namespace

CNetworkImageClassifier::CNetworkImageClassifier(
    std::string modelName, std::string_view preprocessorName, std::vector<std::string> targets) :
    modelName(std::move(modelName)),
    preprocessorName(preprocessorName), targets(std::move(targets))
{}

CClassificationTarget CNetworkImageClassifier::GetTargetAssociatedWith(std::string_view name) const
{
    if (std::ranges::find(targets, name) == targets.end())
        return {};
    return {{Korv::FromUtf8(name)}};
}

std::vector<CQuality> CNetworkImageClassifier::EstimateProbabilityForBatch(
    CImages images, const CClassificationTarget& target) const
{
    Korv::Assert(!target.Identifiers.empty());
    // The position in the list is the number of the network's output. A name that is not found
    // gives targets.size(), which the next assertion catches.
    const size_t output = std::ranges::find(targets, Korv::ToUtf8(target.Identifiers.front())) - targets.begin();
    Korv::Assert(output < targets.size());
    if (images.empty())
        return {};

    Morlen::CDnn& dnn = CClassifiersManager::GetObject().GetDnnWrapper(modelName).Dnn;
    dnn.GetOnlyLayer<Morlen::CSourceLayer>().SetBlob(createInputBlob(images, preprocessorName, dnn.GetMathEngine()));
    dnn.RunOnce();

    const Morlen::CSinkLayer& sink = dnn.GetOnlyLayer<Morlen::CSinkLayer>();
    const std::span<const float> logits = sink.GetBlob()->GetBuffer();
    // Checked before reading, as the loop below relies on one logit for each pair of image and
    // target.
    dnn.CheckArchitecture(logits.size() == images.size() * targets.size(), sink.GetName());
    std::vector<CQuality> qualities;
    // The logits of one image lie together. With 3 targets and output 1, the loop reads 1, 4, 7
    // and so on.
    for (size_t index = output; index < logits.size(); index += targets.size())
        qualities.push_back(ConvertLogitToQuality(logits[index]));
    // Comes last because the logits are a view of the sink's blob.
    dnn.CleanUp(true);
    return qualities;
}

} // namespace Pagora
