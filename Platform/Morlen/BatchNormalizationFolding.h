#pragma once

namespace Morlen {

class CDnn;

struct CFoldingReport {
    int FoldedCount = 0;
    int FailureCount = 0;
};

// Removes each batch normalisation that is the only reader of a convolution or a fully connected layer, by folding it
// into that layer's weights. The outputs stay the same. One that nothing reads marks a damaged file: it raises
// ERR_BAD_ARCHIVE with the network's source name, and the network is left as it was.
CFoldingReport FoldBatchNormalizations(CDnn& network);

} // namespace Morlen
