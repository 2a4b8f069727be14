/*
 * Implements converters between the coordinates of an image and of its transformed copy. A
 * converter holds two sizes and one affine map; a compound one folds each appended step into that
 * map, so converting a point costs the same however long the chain is. Points, rectangles and
 * regions go to the target through the map and back through its inverse. The creator builds the
 * map for each kind of transform, and the registrars make the classes available by name.
 */
#include "Platform/Image/CoordinatesConverter.h"

#include "Platform/Image/Internal/AffineMaps.h"
#include "Platform/Image/Region.h"
#include "Platform/Korv/Archive.h"
#include "Platform/Korv/Factory.h"

#include <cmath>

namespace Image {

namespace {

using Korv::CSize;

double determinant(const CAffineMap& map)
{
    return map.XX * map.YY - map.XY * map.YX;
}

// All there is to a converter: a chain is folded into one of these as it grows.
struct CMapping {
    CSize Source;
    CSize Target;
    CAffineMap Map;
    int StepCount = 0;
};

void serialize(Korv::CArchive& archive, CMapping& mapping)
{
    archive.SerializeVersion(0);
    // Reads into a copy, so that a failed check leaves the converter as it was. The same checks
    // apply when storing.
    CMapping stored = mapping;
    auto& [source, target, map, stepCount] = stored;
    for (int* count : {&source.Width, &source.Height, &target.Width, &target.Height, &stepCount}) {
        archive.Serialize(*count);
        archive.Check(*count >= 0);
    }
    // The order of the terms, row by row with the shift last, is part of the stored format.
    for (double* term : {&map.XX, &map.XY, &map.DX, &map.YX, &map.YY, &map.DY}) {
        archive.Serialize(*term);
        archive.Check(std::isfinite(*term));
    }
    // Inverse divides by the determinant. This refuses zero and subnormal values, and also
    // infinity or NaN, which finite terms can still produce by overflow.
    archive.Check(std::isnormal(determinant(map)));
    if (archive.IsLoading())
        mapping = stored;
}

template<class TConverter, class TInterface>
class CConverterBase : public TInterface {
public:
    // The default mapping has empty sizes and no steps, which is the state from which
    // CreateCompound starts a chain.
    explicit CConverterBase(const CMapping& mapping = {}) : mapping(mapping) {}

    // The copy has the same concrete class and its own mapping, so appending to a cloned chain
    // does not affect the first.
    Korv::CPtr<ICoordinatesConverter> Clone() const override { return Korv::MakeObject<TConverter>(mapping); }
    CSize GetSourceSize() const override { return mapping.Source; }
    CSize GetTargetSize() const override { return mapping.Target; }
    const CAffineMap& GetMap() const override { return mapping.Map; }
    void Serialize(Korv::CArchive& archive) override { serialize(archive, mapping); }

protected:
    CMapping mapping;
};

class CSimpleConverter final : public CConverterBase<CSimpleConverter, ICoordinatesConverter> {
public:
    using CConverterBase::CConverterBase;
};

class CCompoundConverter final : public CConverterBase<CCompoundConverter, ICompoundCoordinatesConverter> {
public:
    using CConverterBase::CConverterBase;

    void Append(const ICoordinatesConverter& step) override
    {
        // A chain without steps has no sizes, and leaves the neighbours' in force.
        if (mapping.Source == CSize())
            mapping.Source = step.GetSourceSize();
        // The source stays that of the first step with a size, while the target follows the
        // latest. Steps from 100x50 to 200x100 and on to 100x200 leave 100x50 and 100x200.
        if (step.GetTargetSize() != CSize())
            mapping.Target = step.GetTargetSize();
        mapping.Map = mapping.Map.Then(step.GetMap());
        // Counts calls: a compound step adds one, however many steps it holds itself.
        ++mapping.StepCount;
    }
    int GetStepCount() const override { return mapping.StepCount; }
};

class CConvertersCreator final : public ICoordinatesConvertersCreator {
public:
    CConverterPtr CreateIdentity(CSize size) const override { return CreateAffineConverter(size, size, {}); }
    CConverterPtr CreateScaling(CSize source, CSize target) const override
    {
        return CreateAffineConverter(source, target, ScalingMap(source, target));
    }
    CConverterPtr CreateShift(CSize source, CSize target, Korv::CPoint origin) const override
    {
        return CreateAffineConverter(source, target, ShiftMap(origin));
    }
    CConverterPtr CreateMirror(CSize size, TMirrorDirection direction) const override
    {
        return CreateAffineConverter(size, size, MirrorMap(size, direction));
    }
    CConverterPtr CreateTransposition(CSize source) const override
    {
        return CreateAffineConverter(source, source.Transposed(), TranspositionMap);
    }
    CConverterPtr CreateRotation(CSize source, CSize target, const Korv::rational& degrees) const override
    {
        // For whole quarter turns the size follows from the source, and the caller's target is
        // ignored.
        const CSize size = CountQuarterTurns(degrees) ? RotatedSize(source, degrees) : target;
        return CreateAffineConverter(source, size, RotationMap(source, size, degrees));
    }
    Korv::CPtr<ICompoundCoordinatesConverter> CreateCompound(const ICoordinatesConverter& firstStep) const override
    {
        const auto compound = Korv::MakeObject<CCompoundConverter>();
        compound->Append(firstStep);
        return compound;
    }
};

const Korv::CClassRegistrar<CSimpleConverter> simpleRegistrar("Image.CoordinatesConverter");
const Korv::CClassRegistrar<CCompoundConverter> compoundRegistrar("Image.CompoundCoordinatesConverter");
const Korv::CClassRegistrar<CConvertersCreator> creatorRegistrar("Image.CoordinatesConvertersCreator");

} // namespace

Korv::CPtr<ICoordinatesConverter> CreateAffineConverter(CSize source, CSize target, const CAffineMap& map)
{
    return Korv::MakeObject<CSimpleConverter>(CMapping{source, target, map, 1});
}

CAffineMap CAffineMap::Inverse() const
{
    // The determinant must not be 0; a map that flattens the plane has no inverse.
    const double scale = determinant(*this);
    const CAffineMap linear{.XX = YY / scale, .XY = -XY / scale, .YX = -YX / scale, .YY = XX / scale};
    // Undoes the shift first and the linear part second. For x * 2 + 10, with both axes doubled,
    // this gives x * 0.5 - 5, which takes 30 back to 10.
    return CAffineMap{.DX = -DX, .DY = -DY}.Then(linear);
}

CAffineMap CAffineMap::Then(const CAffineMap& next) const
{
    // This map acts first and the next one second, so the next one also transforms this shift: a
    // shift by 5 followed by doubling shifts by 10. In the opposite order it would stay 5.
    const CPlanePoint origin = Apply(next, {DX, DY});
    return {.XX = next.XX * XX + next.XY * YX,
        .XY = next.XX * XY + next.XY * YY,
        .DX = origin.X,
        .YX = next.YX * XX + next.YY * YX,
        .YY = next.YX * XY + next.YY * YY,
        .DY = origin.Y};
}

Korv::CPoint ICoordinatesConverter::ToTarget(Korv::CPoint point) const
{
    return MapPixel(GetMap(), point);
}

Korv::CPoint ICoordinatesConverter::ToSource(Korv::CPoint point) const
{
    // The inverse is computed anew on each call, so no stored copy has to be kept in step when a
    // chain grows or is loaded.
    return MapPixel(GetMap().Inverse(), point);
}

Korv::CRect ICoordinatesConverter::ToTarget(const Korv::CRect& rect, TRounding rounding) const
{
    return MapRect(GetMap(), rect, rounding);
}

Korv::CRect ICoordinatesConverter::ToSource(const Korv::CRect& rect, TRounding rounding) const
{
    return MapRect(GetMap().Inverse(), rect, rounding);
}

Korv::CPtr<IRegion> ICoordinatesConverter::ToTarget(const IRegion& region, TRounding rounding) const
{
    return MapRegion(GetMap(), region, rounding);
}

Korv::CPtr<IRegion> ICoordinatesConverter::ToSource(const IRegion& region, TRounding rounding) const
{
    return MapRegion(GetMap().Inverse(), region, rounding);
}

} // namespace Image
