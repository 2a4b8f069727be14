/*
 * Implements the four kinds of page region and their collections, and registers both under class
 * names taken from the interfaces, so that the object factory can create them by name. CPageRegion
 * holds the shape, the polarity and the storing that the kinds share, and a CProperties
 * specialization adds the fields of one kind. The setters take whatever they are given. Validity
 * is judged by the IsRegionValid overloads, which a region's Serialize applies before it stores
 * and after it loads.
 */
#include "ObjectsExtraction/Src/Model/PageRegions.h"

#include "Platform/Korv/Archive.h"
#include "Platform/Korv/Factory.h"
#include "Platform/Services/ValidationServices.h"

namespace Pagora {

namespace {

// Regions and collections both write this number, so changing it touches the stored form of both.
constexpr int StoredVersion = 0;
// Integer properties start at this value. Validation refuses it for masses, sizes and the like,
// which must be above zero, but accepts it as the kind of a texture.
constexpr int Unset = -1;

// The properties that each kind has beyond the common ones, with their stored form.
template<class Kind>
struct CProperties;

template<>
struct CProperties<ITextureRegion> {
    int Kind = Unset;
    int ElementMass = Unset;
    int ElementSize = Unset;

    bool operator==(const CProperties&) const = default;
    void Serialize(Korv::CArchive& archive)
    {
        // The kind is stored in the small form and the other two in the ordinary one; reading must
        // keep the same forms and order.
        archive.SerializeSmallValue(Kind);
        archive.Serialize(ElementMass);
        archive.Serialize(ElementSize);
    }
};

// This kind has no properties, but its stored form has room for one integer. Storing writes -1
// there and loading reads the number and drops it, which keeps the data that follows in step.
template<>
struct CProperties<IPorousTextRegion> {
    bool operator==(const CProperties&) const = default;
    static void Serialize(Korv::CArchive& archive)
    {
        int reserved = Unset;
        archive.Serialize(reserved);
    }
};

template<>
struct CProperties<IGarbageRegion> {
    int GarbageSize = Unset;
    // Must be made positive before the region can be stored, just like GarbageSize.
    int AuxiliaryValue = Unset;

    bool operator==(const CProperties&) const = default;
    void Serialize(Korv::CArchive& archive)
    {
        archive.Serialize(GarbageSize);
        archive.Serialize(AuxiliaryValue);
    }
};

template<>
struct CProperties<IMatrixPrinterRegion> {
    int PixelsPerPoint = Unset;

    bool operator==(const CProperties&) const = default;
    void Serialize(Korv::CArchive& archive) { archive.Serialize(PixelsPerPoint); }
};

// All that the classes of the four kinds share; Self is the class.
template<class Self, class Kind>
class CPageRegion : public Kind {
public:
    Korv::CPtr<Kind> Duplicate() const override
    {
        // The copy constructor takes over only the pointer to the exact region. The clone then
        // gives the copy a shape object of its own.
        const auto copy = Korv::MakeObject<Self>(static_cast<const Self&>(*this));
        if (exactRegion != nullptr)
            copy->exactRegion = exactRegion->Clone();
        return copy;
    }

    bool IsEqual(const Kind& other) const override
    {
        // The host may implement the interface with a class of its own, whose fields cannot be
        // read here. Such a pair is compared through the stored forms.
        const auto* same = dynamic_cast<const Self*>(&other);
        if (same == nullptr)
            return Korv::IsEqualBySerialization(*this, other);
        // The plain fields come first because GetRegion may have to build an object for each side.
        return rect == same->rect && inverted == same->inverted && properties == same->properties
            && GetRegion()->IsEqual(*same->GetRegion());
    }

    CSRect GetRect() const override { return rect; }
    // Replaces the whole shape: an outline given earlier by SetRegion is dropped, and the region
    // becomes rectangular.
    void SetRect(const CSRect& value) override
    {
        rect = value;
        exactRegion = nullptr;
    }

    bool IsRectangular() const override { return exactRegion == nullptr || exactRegion->IsRect(); }
    // For a plain rectangle each call builds a new object, so a caller must hold the result and
    // cannot rely on getting the same pointer twice.
    Korv::CPtr<const Image::IRegion> GetRegion() const override
    {
        if (exactRegion != nullptr)
            return exactRegion;
        return Image::CreateRegionObject(rect.ToRect());
    }
    void SetRegion(const Image::IRegion& region) override
    {
        // Only the rectangle is limited to 16 bits; the clone below keeps its full coordinates. An
        // outline that reaches x = 70000 therefore no longer matches its rectangle, and validation
        // refuses it.
        rect = CSRect(region.GetBoundingRect());
        exactRegion = region.IsRect() ? nullptr : region.Clone();
    }

    int GetInverted() const override { return inverted; }
    void SetInverted(int value) override { inverted = value; }

    void Serialize(Korv::CArchive& archive) override
    {
        if (archive.IsStoring()) {
            Korv::Assert(IsRegionValid(*this));
            serializeFields(archive);
            return;
        }
        // Loading fills a separate object, and this one is assigned only after everything has been
        // read and checked.
        Self loaded;
        loaded.serializeFields(archive);
        archive.Check(IsRegionValid(loaded));
        static_cast<Self&>(*this) = loaded;
    }

protected:
    CProperties<Kind> properties;

private:
    CSRect rect;
    // Null when the region is just the rectangle.
    Korv::CPtr<const Image::IRegion> exactRegion;
    // Which codes are allowed is decided by the validation service, not here.
    int inverted = Unset;

    // One sequence serves both directions, so what is written and what is read cannot drift apart.
    void serializeFields(Korv::CArchive& archive)
    {
        archive.SerializeVersion(StoredVersion);
        // GetRegion gives a constant object, while Serialize needs one that it may change. When
        // loading, the clone is merely something to read into, and SetRegion then takes its shape
        // over.
        const Korv::CPtr<Image::IRegion> shape = GetRegion()->Clone();
        shape->Serialize(archive);
        if (archive.IsLoading()) {
            // Clamping to 16 bits would silently give another region.
            archive.Check(CSRect(shape->GetBoundingRect()).ToRect() == shape->GetBoundingRect());
            SetRegion(*shape);
        }
        archive.SerializeSmallValue(inverted);
        properties.Serialize(archive);
    }
};

class CTextureRegion final : public CPageRegion<CTextureRegion, ITextureRegion> {
public:
    int GetKind() const override { return properties.Kind; }
    void SetKind(int value) override { properties.Kind = value; }
    int GetElementMass() const override { return properties.ElementMass; }
    void SetElementMass(int value) override { properties.ElementMass = value; }
    int GetElementSize() const override { return properties.ElementSize; }
    void SetElementSize(int value) override { properties.ElementSize = value; }
};

class CPorousTextRegion final : public CPageRegion<CPorousTextRegion, IPorousTextRegion> {};

class CGarbageRegion final : public CPageRegion<CGarbageRegion, IGarbageRegion> {
public:
    int GetGarbageSize() const override { return properties.GarbageSize; }
    void SetGarbageSize(int value) override { properties.GarbageSize = value; }
    int GetAuxiliaryValue() const override { return properties.AuxiliaryValue; }
    void SetAuxiliaryValue(int value) override { properties.AuxiliaryValue = value; }
};

class CMatrixPrinterRegion final : public CPageRegion<CMatrixPrinterRegion, IMatrixPrinterRegion> {
public:
    int GetPixelsPerPoint() const override { return properties.PixelsPerPoint; }
    void SetPixelsPerPoint(int value) override { properties.PixelsPerPoint = value; }
};

// Holds a counted reference to each region and never copies one: a change made through a pointer
// held elsewhere shows here too.
template<class Kind>
class CPageRegions final : public IPageRegions<Kind> {
public:
    int GetCount() const override { return static_cast<int>(regions.size()); }

    // The pointer carries no reference of its own. A caller that may outlive the entry has to take
    // one.
    Kind* GetAt(int index) const override
    {
        Korv::Assert(0 <= index && index < GetCount());
        return regions[index];
    }

    void InsertAt(Kind* region, int index) override
    {
        // Unlike GetAt, this accepts the count itself, which appends. With three regions, 3 is a
        // good index here but not there.
        Korv::Assert(0 <= index && index <= GetCount());
        regions.emplace(regions.begin() + index, region);
    }

    void DeleteAt(int index) override
    {
        Korv::Assert(0 <= index && index < GetCount());
        regions.erase(regions.begin() + index);
    }

    void DeleteAll() override { regions.clear(); }

    void Serialize(Korv::CArchive& archive) override
    {
        archive.SerializeVersion(StoredVersion);
        const int count = archive.SerializeCount(regions.size());
        if (archive.IsStoring()) {
            for (const Kind* region : regions)
                archive.StoreObject(region);
            return;
        }
        // The present regions stay until all the stored ones have been read, and are then replaced
        // together.
        std::vector<Korv::CPtr<Kind>> loaded;
        for (int i = 0; i < count; ++i)
            archive.SerializeObject(loaded.emplace_back());
        regions = std::move(loaded);
    }

private:
    std::vector<Korv::CPtr<Kind>> regions;
};

// Constructing one of these registers a region class and the collection class that goes with it.
template<class Class, class Kind>
struct CKindRegistrar {
    Korv::CClassRegistrar<Class> Region{Kind::ClassName};
    Korv::CClassRegistrar<CPageRegions<Kind>> Collection{Kind::CollectionClassName};
};

// These register during static initialization. CreatePageRegion looks its class up by name, so it
// must not be called from the static initializers of other files.
const CKindRegistrar<CTextureRegion, ITextureRegion> TextureRegistrar;
const CKindRegistrar<CPorousTextRegion, IPorousTextRegion> PorousTextRegistrar;
const CKindRegistrar<CGarbageRegion, IGarbageRegion> GarbageRegistrar;
const CKindRegistrar<CMatrixPrinterRegion, IMatrixPrinterRegion> MatrixPrinterRegistrar;

template<class Kind>
bool hasValidShapeAndPolarity(const Kind& region)
{
    const CSRect rect = region.GetRect();
    // The rectangle must not be empty, and an exact outline must have just that rectangle as its
    // bounds.
    if (rect.IsEmpty() || (!region.IsRectangular() && region.GetRegion()->GetBoundingRect() != rect.ToRect()))
        return false;
    return Korv::CreateObject<Tessary::IValidationServices>(Tessary::ValidationServicesName)
        ->IsInvertedSupported(region.GetInverted());
}

} // namespace

// Goes through the factory by name, whereas CreatePageRegions makes its class directly.
template<class Kind>
Korv::CPtr<Kind> CreatePageRegion()
{
    return Korv::CreateObject<Kind>(Kind::ClassName);
}

template<class Kind>
Korv::CPtr<IPageRegions<Kind>> CreatePageRegions()
{
    return Korv::MakeObject<CPageRegions<Kind>>();
}

// The template bodies are visible only in this file, so a new kind needs a line in each of the two
// groups here, or its callers will not link. The return type tells which kind is meant.
template Korv::CPtr<ITextureRegion> CreatePageRegion();
template Korv::CPtr<IPorousTextRegion> CreatePageRegion();
template Korv::CPtr<IGarbageRegion> CreatePageRegion();
template Korv::CPtr<IMatrixPrinterRegion> CreatePageRegion();
template Korv::CPtr<ITextureRegions> CreatePageRegions();
template Korv::CPtr<IPorousTextRegions> CreatePageRegions();
template Korv::CPtr<IGarbageRegions> CreatePageRegions();
template Korv::CPtr<IMatrixPrinterRegions> CreatePageRegions();

bool IsRegionValid(const ITextureRegion& region)
{
    // The kind may be left unset, the mass and the size may not: -1, 5, 3 passes, while 0, -1, 3
    // fails.
    return hasValidShapeAndPolarity(region) && Unset <= region.GetKind() && region.GetKind() < ITextureRegion::KindCount
        && region.GetElementMass() > 0 && region.GetElementSize() > 0;
}

bool IsRegionValid(const IPorousTextRegion& region)
{
    // There is no property to test beyond shape and polarity.
    return hasValidShapeAndPolarity(region);
}

bool IsRegionValid(const IGarbageRegion& region)
{
    return hasValidShapeAndPolarity(region) && region.GetGarbageSize() > 0 && region.GetAuxiliaryValue() > 0;
}

bool IsRegionValid(const IMatrixPrinterRegion& region)
{
    return hasValidShapeAndPolarity(region) && region.GetPixelsPerPoint() > 0;
}

} // namespace Pagora
