// The networks in Models must compute here what they computed in PyTorch, which their export noted in Models/Reference.

#include "Platform/Korv/Archive.h"
#include "Platform/Korv/Modules.h"
#include "Tests/Platform/Morlen/TestNetwork.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace Morlen {
namespace {

const std::filesystem::path modelsFolder = PAGORA_MODELS;

// A line of a reference file: a source, or a sink with evenly spaced values of its output.
struct CReferenceBlob {
    std::string Layer;
    CBlobDesc Desc;
    std::vector<float> Samples;
};

// Each line holds a layer name, channels, height, width, a layout and then the samples. A file
// that can't be opened gives an empty list, which checkNetwork refuses.
std::vector<CReferenceBlob> readReference(const std::string& modelName)
{
    std::vector<CReferenceBlob> blobs;
    std::ifstream file(modelsFolder / "Reference" / (modelName + ".txt"));
    for (std::string line; std::getline(file, line);) {
        std::istringstream fields(line);
        std::string layer, layout;
        int channels = 0, height = 0, width = 0;
        fields >> layer >> channels >> height >> width >> layout;
        // A planar blob has the channels as a dimension before height and width; any other layout
        // word means an image, whose height and width are passed first.
        const CBlobDesc desc = layout == "planar" ? CBlobDesc({1, channels, height, width, 1, 1, 1})
                                                  : CBlobDesc::Image(height, width, channels);
        // Reads floats up to the end of the line; a source's line may have none.
        blobs.push_back({layer, desc, {std::istream_iterator<float>(fields), std::istream_iterator<float>()}});
    }
    return blobs;
}

class TrainedNetworksTest : public CNetworkFixture {
protected:
    CDnnBlobPtr referenceInput(const CBlobDesc& desc)
    {
        CDnnBlobPtr blob = CDnnBlob::CreateBlob(*engine, desc);
        int64_t index = 0;
        for (float& value : blob->GetBuffer()) {
            // Repeatable values from 0 to 1: index 16 gives 256 % 251 = 5, so 0.02. The noted
            // outputs hold for this input only, so the formula can't change alone.
            value = static_cast<float>(index * index % 251) / 250;
            ++index;
        }
        return blob;
    }

    void checkNetwork(const std::filesystem::path& path)
    {
        // The extension stays in the name: the reference of a.dnn is a.dnn.txt.
        const std::vector<CReferenceBlob> reference = readReference(path.filename());
        // The source comes first, then at least one sink. A failed ASSERT leaves only this method,
        // so the test still goes on to the next network.
        ASSERT_GE(reference.size(), 2U);
        CDnn network(random, *engine);
        Korv::CArchive archive = Korv::CArchive::ForLoading(path.filename(), Korv::ReadFile(path));
        network.Serialize(archive);
        dynamic_cast<CSourceLayer&>(network.GetLayer(reference[0].Layer)).SetBlob(referenceInput(reference[0].Desc));
        network.RunOnce();

        for (const CReferenceBlob& sink : std::span(reference).subspan(1)) {
            const CDnnBlobPtr output = dynamic_cast<CSinkLayer&>(network.GetLayer(sink.Layer)).GetBlob();
            ASSERT_TRUE(output->GetDesc().HasEqualDimensions(sink.Desc)) << sink.Layer;
            ASSERT_FALSE(sink.Samples.empty());
            for (size_t i = 0; i < sink.Samples.size(); ++i) {
                // Multiplying before dividing spreads the samples evenly: 4 samples of 10 values
                // are taken at 0, 2, 5 and 7.
                EXPECT_NEAR(
                    output->GetBuffer()[i * output->GetDataSize() / sink.Samples.size()], sink.Samples[i], 1e-3);
            }
        }
    }
};

TEST_F(TrainedNetworksTest, EveryNetworkAgreesWithPyTorch)
{
    int networkCount = 0;
    for (const auto& entry : std::filesystem::directory_iterator(modelsFolder)) {
        const std::filesystem::path& path = entry.path();
        if (path.extension() == ".dnn") {
            SCOPED_TRACE(path.filename().string());
            checkNetwork(path);
            ++networkCount;
        }
    }
    // Without this, a folder with no networks would pass.
    EXPECT_GT(networkCount, 0);
}

} // namespace
} // namespace Morlen
