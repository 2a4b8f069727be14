/*
 * Presents a source result as it would look on a turned or mirrored page, converting each
 * container when it is first asked for. Most getters go through `converted`, which reads the
 * matching getter of the source and hands the answer to the converter, while `once` and `onceBoth`
 * store the outcome in members. Only the page rectangle is read at construction; the rest is read
 * later, so the result holds on to its source. Black separators, words, probability images and
 * barcodes have their getter pairs or slots here, for derived classes to use with the same
 * helpers. COptionsLoan stands apart and changes the options of a result for one scope.
 */
#pragma once

#include "ObjectsExtraction/Inc/ExtractedObjects.h"
#include "ObjectsExtraction/Src/Conversion/FrameChange.h"
#include "ObjectsExtraction/Src/Model/CallFrame.h"

#include <array>
#include <optional>
#include <tuple>
#include <vector>

namespace Pagora {

// Lends options to a result for the time of one read. A result that has none is left alone.
class COptionsLoan {
public:
    // The result must outlive the loan, which holds a bare pointer to it. The cast gives null for
    // a result without the option mixin, and then neither the constructor nor the destructor does
    // anything.
    COptionsLoan(IExtractedObjects& result, uint32_t options) :
        mixin(dynamic_cast<IExtractedObjectsMixinOption*>(&result))
    {
        if (mixin != nullptr) {
            // The result's own options are saved before they are overwritten, since the destructor
            // has nothing else to restore them from.
            ownOptions = mixin->GetOptions();
            mixin->SetOptions(options);
        }
    }
    // A copy would restore the options a second time, perhaps after new ones had been set.
    COptionsLoan(const COptionsLoan&) = delete;
    COptionsLoan& operator=(const COptionsLoan&) = delete;
    // Runs also when the read throws, so the lent options do not stay behind. Nested loans on one
    // result end in reverse order, each putting back what it found.
    ~COptionsLoan()
    {
        if (mixin != nullptr)
            mixin->SetOptions(ownOptions);
    }

private:
    IExtractedObjectsMixinOption* mixin;
    uint32_t ownOptions = 0;
};

// What the two kinds of converted result have in common: each getter reads the source once, on the first call, and
// keeps what the converter makes of it. A getter that fails keeps nothing and may be called again.
template<class Converter>
class CConvertedResult : public IExtractedObjects {
public:
    int GetResolution() override { return keep(resolution, &IExtractedObjects::GetResolution); }
    int GetReductionLevel() override { return keep(reductionLevel, &IExtractedObjects::GetReductionLevel); }
    // Goes to the source on every call and keeps nothing.
    int GetPixelsPerTwoPoints() override { return source->GetPixelsPerTwoPoints(); }

    const CDottedSeparators* GetHorzDottedSeparators() override
    {
        return converted(dottedSeparators, Horizontal, Dotted);
    }
    const CDottedSeparators* GetVertDottedSeparators() override
    {
        return converted(dottedSeparators, Vertical, Dotted);
    }
    const CGradientSeparators* GetHorzGradientSeparators() override
    {
        return converted(gradientSeparators, Horizontal, Gradient);
    }
    const CGradientSeparators* GetVertGradientSeparators() override
    {
        return converted(gradientSeparators, Vertical, Gradient);
    }
    const CWhiteSeparators* GetHorzWhiteSeparators() override { return converted(whiteSeparators, Horizontal, White); }
    const CWhiteSeparators* GetVertWhiteSeparators() override { return converted(whiteSeparators, Vertical, White); }

    const CWordFragments* GetVertWordFragmentsInRegion(const Image::IRegion&) override
    {
        // The region is not looked at: the caller gets whatever GetVertWordFragments gives.
        return GetVertWordFragments();
    }

    const CXVectorSimpleObjects* GetXVectorSimpleObjects() override
    {
        // Either of the two vector getters fills both members, so the one that is called second
        // finds its answer ready.
        convertVectorObjects();
        return simpleVectors;
    }
    const CXVectorComplexObjects* GetXVectorComplexObjects() override
    {
        convertVectorObjects();
        return complexVectors;
    }
    const CXAnnotations* GetXAnnotations() override
    {
        return converted(annotations, &IExtractedObjects::GetXAnnotations);
    }

    // The shared object belongs to this result alone; it is neither read from the source nor
    // passed on to it.
    Korv::IObject* GetSharedObject() override { return sharedObject; }
    void SetSharedObject(Korv::IObject* object) override { sharedObject = object; }

protected:
    using enum TOrientation;

    template<class T>
    using CKept = Korv::CPtr<const T>;
    template<class T>
    using CGetter = const T* (IExtractedObjects::*)();
    template<class T>
    using CGetters = CByOrientation<CGetter<T>>;

    // In each of these pairs the horizontal getter stands first. They point to virtual methods of
    // the interface, so a call through them reaches the source's own override.
    static constexpr CGetters<CBlackSeparators> Black{
        &IExtractedObjects::GetHorzBlackSeparators, &IExtractedObjects::GetVertBlackSeparators};
    static constexpr CGetters<CDottedSeparators> Dotted{
        &IExtractedObjects::GetHorzDottedSeparators, &IExtractedObjects::GetVertDottedSeparators};
    static constexpr CGetters<CGradientSeparators> Gradient{
        &IExtractedObjects::GetHorzGradientSeparators, &IExtractedObjects::GetVertGradientSeparators};
    static constexpr CGetters<CWhiteSeparators> White{
        &IExtractedObjects::GetHorzWhiteSeparators, &IExtractedObjects::GetVertWhiteSeparators};
    static constexpr CGetters<CWordFragments> Words{
        &IExtractedObjects::GetHorzWordFragments, &IExtractedObjects::GetVertWordFragments};
    static constexpr CGetters<CWordFragments> XWords{
        &IExtractedObjects::GetHorzXWordFragments, &IExtractedObjects::GetVertXWordFragments};

    const Korv::CPtr<IExtractedObjects> source;
    const Converter converter;

    // The converter must accept the conversion and the page rectangle ahead of its own arguments,
    // and must offer Change() and a const Convert for the containers read here.
    template<class... Args>
    CConvertedResult(IExtractedObjects& source, TOrientationConversion conversion, const Args&... converterArgs) :
        source(&source), converter(conversion, source.GetPageRect(), converterArgs...)
    {}

    // The member, which `make` fills on the result heap when it is empty.
    template<class T, class Make>
    static const T* once(CKept<T>& member, Make&& make)
    {
        if (member == nullptr) {
            // The switcher is in force for as long as `make` runs, so a read of the source inside
            // `make` happens under it too.
            const CResultHeapSwitcher resultHeap;
            member = make();
        }
        // The caller gets a bare pointer and the member keeps the ownership, so the pointer is
        // good for as long as the member holds the object.
        return &*member;
    }

    // Two members that are made together: `make` returns both, and neither is kept unless both are made.
    template<class First, class Second, class Make>
    static void onceBoth(CKept<First>& first, CKept<Second>& second, Make&& make)
    {
        Korv::Assert((first == nullptr) == (second == nullptr));
        if (first == nullptr) {
            const CResultHeapSwitcher resultHeap;
            // The members are assigned after `make` has returned, so an exception from the second
            // conversion leaves both empty and the next call starts afresh.
            std::tie(first, second) = make();
            Korv::Assert(first != nullptr && second != nullptr);
        }
    }

    // The objects of the source that have this orientation once they are converted.
    template<class T>
    const T* read(TOrientation orientation, const CGetters<T>& getters)
    {
        // A clockwise turn swaps the axes, so a request for Horizontal calls the vertical getter
        // of the source. With a mirror, Horizontal stays Horizontal.
        return (source.Get()->*getters[converter.Change().ConvertOrientation(orientation)])();
    }

    template<class T>
    const T* converted(CKept<T>& member, CGetter<T> getter)
    {
        return once(member, [&] { return converter.Convert((source.Get()->*getter)()); });
    }

    template<class T>
    const T* converted(CByOrientation<CKept<T>>& members, TOrientation orientation, const CGetters<T>& getters)
    {
        // The slot goes by the orientation in the result, and `read` alone translates it to that
        // of the source. Translating it here as well would undo the exchange.
        return once(members[orientation], [&] { return converter.Convert(read(orientation, getters)); });
    }

    CKept<CProbabilityImage>& keptProbabilityImage(TProbabilityImageType kind)
    {
        const auto index = static_cast<size_t>(kind);
        // A negative kind becomes a huge index in the cast, so this one test covers both ends of
        // the range.
        Korv::Assert(index < probabilityImages.size());
        return probabilityImages[index];
    }

    CKept<CBarcodes>& keptBarcodes(const CBarcodeTypeSet& types)
    {
        // Sets are matched whole: barcodes kept for a wider set do not serve a request for part of
        // it. The reference returned points into the vector, so it is good only until a call with
        // a new set adds an entry.
        for (auto& [keptTypes, kept] : barcodes) {
            if (keptTypes == types)
                return kept;
        }
        // The entry goes in empty, before its barcodes are made. If making them fails, the next
        // call with the same set finds this entry and can fill it.
        return barcodes.emplace_back(types, nullptr).second;
    }

private:
    std::optional<int> resolution;
    std::optional<int> reductionLevel;
    CByOrientation<CKept<CDottedSeparators>> dottedSeparators;
    CByOrientation<CKept<CGradientSeparators>> gradientSeparators;
    CByOrientation<CKept<CWhiteSeparators>> whiteSeparators;
    CKept<CXVectorSimpleObjects> simpleVectors;
    CKept<CXVectorComplexObjects> complexVectors;
    CKept<CXAnnotations> annotations;
    std::array<CKept<CProbabilityImage>, ProbabilityImageTypeCount> probabilityImages;
    std::vector<std::pair<CBarcodeTypeSet, CKept<CBarcodes>>> barcodes;
    Korv::CPtr<Korv::IObject> sharedObject;

    // The drawings of the page are of two kinds, but of one source.
    void convertVectorObjects()
    {
        onceBoth(simpleVectors, complexVectors, [&] {
            auto simple = converter.Convert(source->GetXVectorSimpleObjects());
            auto complex = converter.Convert(source->GetXVectorComplexObjects());
            return std::pair(std::move(simple), std::move(complex));
        });
    }

    int keep(std::optional<int>& member, int (IExtractedObjects::*getter)())
    {
        // The optional tells a value not yet read from a value of 0, which is allowed. The value
        // is checked before it is stored.
        if (!member) {
            const int value = (source.Get()->*getter)();
            Korv::Assert(value >= 0);
            member = value;
        }
        return *member;
    }
};

} // namespace Pagora
