/*
 * Gets the maker of converters from the object factory by name, and has it build the identity, the
 * scaling or the chain that starts from a size; the chain without steps comes straight from the
 * factory.
 */
#include "Toolset/Images/Converters.h"

#include "Platform/Korv/Factory.h"

namespace Pagora {

Korv::CPtr<Image::ICoordinatesConvertersCreator> CreateCoordinatesConvertersCreator()
{
    return Korv::CreateObject<Image::ICoordinatesConvertersCreator>("Image.CoordinatesConvertersCreator");
}

Korv::CPtr<Image::ICoordinatesConverter> CreateCoordinatesConverter(Korv::CSize size)
{
    return CreateCoordinatesConvertersCreator()->CreateIdentity(size);
}

Korv::CPtr<Image::ICoordinatesConverter> CreateSizeScalingCoordinatesConverter(Korv::CSize source, Korv::CSize target)
{
    return CreateCoordinatesConvertersCreator()->CreateScaling(source, target);
}

Korv::CPtr<Image::ICompoundCoordinatesConverter> CreateCompoundCoordinatesConverter()
{
    return Korv::CreateObject<Image::ICompoundCoordinatesConverter>("Image.CompoundCoordinatesConverter");
}

Korv::CPtr<Image::ICompoundCoordinatesConverter> CreateCompoundConverter(Korv::CSize size)
{
    // The identity is held by a temporary pointer until this statement ends, so it outlives the
    // call that starts the chain from it.
    return CreateCoordinatesConvertersCreator()->CreateCompound(*CreateCoordinatesConverter(size));
}

} // namespace Pagora
