// The pools that fill the class-wide allocator slots while they live.
#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"

namespace Pagora {

template<template<class> class Form, class... Kinds>
class CPools : private Korv::CBlockPool<Form<Kinds>>... {};

// The entry object's: page objects and their infos live until it goes.
class CPageObjectPools
    : public CPools<CAllocatedOnBlockManager, CBlackSeparator, CDottedSeparator, CGradientSeparator, CWhiteSeparator,
          CInvertedZone, CWordFragment, CRasterComponent, CRasterObjectInfo, CXObjectInfo, CLineFragment,
          CXTextRunObjectInfo, CXRasterImageObjectInfo, CXVectorImageObjectInfo, CCheckmark, CAnchor> {};

// Each call has its own.
class CListNodePools
    : public CPools<CObjectListNode, CBlackSeparator, CDottedSeparator, CInvertedZone, CGradientSeparator,
          CLineFragment, CRasterComponent, CWhiteSeparator, CWordFragment, CCheckmark, CAnchor> {};

} // namespace Pagora
