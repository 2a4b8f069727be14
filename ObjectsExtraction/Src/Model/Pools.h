// The pools that fill the class-wide allocator slots while they live.
#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"

namespace Pagora {

template<Korv::TEmptyPages EmptyPages, template<class> class Form, class... Kinds>
class CPools : private Korv::CBlockPool<Form<Kinds>>... {
public:
    CPools() : Korv::CBlockPool<Form<Kinds>>(EmptyPages)... {}
};

// The entry object's: page objects and their infos live until it goes, but the room of those that have gone does not.
class CPageObjectPools : public CPools<Korv::TEmptyPages::Released, CAllocatedOnBlockManager, CBlackSeparator,
                             CDottedSeparator, CGradientSeparator, CWhiteSeparator, CInvertedZone, CWordFragment,
                             CRasterComponent, CRasterObjectInfo, CXObjectInfo, CLineFragment, CXTextRunObjectInfo,
                             CXRasterImageObjectInfo, CXVectorImageObjectInfo, CCheckmark, CAnchor> {};

// Each call has its own.
class CListNodePools
    : public CPools<Korv::TEmptyPages::Kept, CObjectListNode, CBlackSeparator, CDottedSeparator, CInvertedZone,
          CGradientSeparator, CLineFragment, CRasterComponent, CWhiteSeparator, CWordFragment, CCheckmark, CAnchor> {};

} // namespace Pagora
