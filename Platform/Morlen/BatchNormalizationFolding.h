#pragma once

namespace Morlen {

class CDnnLayerGraph;

struct CFoldingReport {
    int FoldedCount = 0;
    int FailureCount = 0;
};

// Removes each batch normalisation that is the only reader of a convolution or a fully connected layer, by folding it
// into that layer's weights. The outputs stay the same. One that nothing reads is not folded.
CFoldingReport FoldBatchNormalizations(CDnnLayerGraph& graph);

} // namespace Morlen
