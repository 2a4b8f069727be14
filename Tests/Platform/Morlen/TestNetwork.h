/*
 * Gives layer tests two ways to share out a layer's parts and a fixture that builds, feeds and
 * reads networks. A test adds its layers between the source "in" and a sink named "out"; run then
 * sets the input, runs the network once and takes the sink's blob. Inputs and weights come from
 * one seeded generator, so each value depends on the draws made before it.
 */
#pragma once

#include "Platform/Morlen/Dnn.h"
#include "Platform/Morlen/Layers/ConvLayer.h"
#include "Platform/Morlen/Layers/PointwiseLayers.h"
#include "Platform/Morlen/Layers/SpatialLayers.h"

#include <gmock/gmock.h>

#include <atomic>
#include <exception>
#include <random>
#include <thread>

namespace Morlen {

// Runs the parts last first, as lent threads might, and counts them.
class CBackwardSharing final : public IWorkSharing {
public:
    int PartCount = 0;

    void ForEachPart(int partCount, const std::function<void(int part)>& work) override
    {
        PartCount += partCount;
        for (int part = partCount - 1; part >= 0; --part)
            work(part);
    }
};

// Runs the parts on several threads at once, as many as it has, each taking the next part that is left.
class CThreadedSharing final : public IWorkSharing {
public:
    explicit CThreadedSharing(int threadCount) : threadCount(threadCount) {}

    void ForEachPart(int partCount, const std::function<void(int part)>& work) override
    {
        // Each increment hands out a different part, so none runs twice. The counter ends past
        // partCount: 3 parts on 2 threads leave it at 5.
        std::atomic<int> nextPart = 0;
        // One slot per thread, so failures are stored without a lock.
        std::vector<std::exception_ptr> failures(threadCount);
        std::vector<std::thread> threads;
        for (int thread = 0; thread < threadCount; ++thread) {
            threads.emplace_back([&, thread] {
                try {
                    for (int part = nextPart++; part < partCount; part = nextPart++)
                        work(part);
                } catch (...) {
                    // An exception leaving a thread's function would end the process. This thread
                    // takes no more parts, while the others go on.
                    failures[thread] = std::current_exception();
                }
            });
        }
        // All must be joined before anything is rethrown, as the threads use this call's locals.
        for (std::thread& thread : threads)
            thread.join();
        for (const std::exception_ptr& failure : failures) {
            if (failure != nullptr)
                std::rethrow_exception(failure);
        }
    }

private:
    const int threadCount;
};

// A network that starts with the source "in", and seeded values to feed it.
class CNetworkFixture : public testing::Test {
protected:
    const std::unique_ptr<IMathEngine> engine = CreateCpuMathEngine();
    CRandom random{1};
    // Built from random and engine, so it must stay declared after them.
    CDnn dnn{random, *engine};

    CNetworkFixture() { dnn.AddLayer(CSourceLayer(), "in"); }

    std::vector<float> randomValues(size_t count)
    {
        std::vector<float> values(count);
        std::ranges::generate(values, [this] { return std::uniform_real_distribution<float>(-1, 1)(generator); });
        return values;
    }

    CDnnBlobPtr randomBlob(const CBlobDesc& desc)
    {
        CDnnBlobPtr blob = CDnnBlob::CreateBlob(*engine, desc);
        std::ranges::copy(randomValues(desc.BlobSize()), blob->GetBuffer().begin());
        return blob;
    }

    CLayerWeights randomWeights(size_t channels, size_t weightsPerChannel)
    {
        // Braces evaluate in order: weights are drawn first, then one value per channel.
        return {randomValues(channels * weightsPerChannel), randomValues(channels)};
    }

    static CDnnBlobPtr run(CDnn& network, const CDnnBlobPtr& input)
    {
        dynamic_cast<CSourceLayer&>(network.GetLayer("in")).SetBlob(input);
        network.RunOnce();
        return dynamic_cast<CSinkLayer&>(network.GetLayer("out")).GetBlob();
    }

    static std::vector<float> valuesOf(const CDnnBlobPtr& blob)
    {
        return {blob->GetBuffer().begin(), blob->GetBuffer().end()};
    }

private:
    std::mt19937 generator{7};
};

} // namespace Morlen
