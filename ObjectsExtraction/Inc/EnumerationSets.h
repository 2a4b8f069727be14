// Named sets of barcode types and of probability-image kinds.
#pragma once

#include "Platform/Objects/BarcodeTypes.h"
#include "Platform/Objects/ProbabilityImage.h"

namespace Pagora {

// A page is searched for these without asking the instance classifier whether it is worth it.
inline constexpr CBarcodeTypeSet InstanceClassifierBypassTypes{12, 22, 23, 24, 25, 26};
// These may be found in pieces, which are then merged.
inline constexpr CBarcodeTypeSet MergeableBarcodeTypes{2, 4, 7, 18};

// The primary and the secondary types part the ordinary ones between them.
inline constexpr CBarcodeTypeSet PrimaryBarcodeTypes =
    InstanceClassifierBypassTypes | MergeableBarcodeTypes | CBarcodeTypeSet{0, 1, 3, 6, 8, 9, 10, 11, 13, 14, 20, 21};
inline constexpr CBarcodeTypeSet SecondaryBarcodeTypes{5, 15, 16, 17, 19};
inline constexpr CBarcodeTypeSet AllBarcodeTypes = PrimaryBarcodeTypes | SecondaryBarcodeTypes;
// Not among AllBarcodeTypes: unite the two to ask for every code.
inline constexpr CBarcodeTypeSet AdditionalBarcodeTypes{120, 121, 122};
inline constexpr CBarcodeTypeSet PrimaryTypesWithoutBypass = PrimaryBarcodeTypes - InstanceClassifierBypassTypes;

using CProbabilityImageKindSet = Korv::CBitSet<ProbabilityImageTypeCount, TProbabilityImageType>;

// The images that are cut from the outputs of the detection heads.
inline constexpr CProbabilityImageKindSet HeadProbabilityImageKinds{TProbabilityImageType::Kind7,
    TProbabilityImageType::Kind8, TProbabilityImageType::Kind9, TProbabilityImageType::Kind10,
    TProbabilityImageType::Kind11};

} // namespace Pagora
