/*
 * Sweeps down the page's rows from one fragment edge to the next, and shares out each row's
 * strokes among the fragments that own them. Tops and bottoms become events sorted by row: a top
 * creates the image and its writer, a bottom takes the image away and passes it to the callback.
 * Between two events, each stroke finds its fragments through its component and is gathered in
 * their row buffers, which are written out before the next row.
 */
#include "Toolset/Images/WordFragmentImagesCreator.h"

#include "Toolset/Images/ImageFunctions.h"

#include <optional>
#include <unordered_map>

namespace Pagora {

namespace {

// A fragment's image under construction. It exists only while the sweep is between the fragment's top and bottom.
struct CFragmentImage {
    CWordFragment* Fragment = nullptr;
    Korv::CPtr<Image::IImage> Image;
    std::optional<Image::CRleImageWriter> Writer;
    CRleLineBuffer Row;
};

struct CEvent {
    int Row;
    bool IsStart;
    CFragmentImage* Target;
};

class CSweep {
public:
    CSweep(const CExtendedRleImage& source, std::span<CWordFragment* const> fragments) :
        reader(Korv::NotNull(source.GetImage())), strokeData(Korv::NotNull(source.GetData())),
        resolution(Image::GetImageResolution(*source.GetImage())), images(fragments.size())
    {
        events.reserve(2 * fragments.size());
        for (size_t i = 0; i < fragments.size(); ++i)
            enter(*fragments[i], images[i]);
        // Being stable, the sort keeps fragments with the same bottom in the order in which they
        // were given.
        std::stable_sort(events.begin(), events.end(), [](const CEvent& a, const CEvent& b) { return a.Row < b.Row; });
    }

    void Run(const CWordFragmentImagesCreator::COnImageCreated& onImageCreated)
    {
        int row = 0;
        for (const CEvent& event : events) {
            // Rows that no fragment covers are never read. Fragments over rows 10 to 20 and 15 to
            // 30 give the spans [10, 15), [15, 20) and [20, 30).
            if (openCount > 0)
                copyRows(row, event.Row);
            row = event.Row;
            if (event.IsStart)
                open(*event.Target);
            else
                onImageCreated(*event.Target->Fragment, close(*event.Target));
        }
    }

private:
    const Image::CRleImageReader reader;
    const CExtendedRleImageData& strokeData;
    const int resolution;
    // Sized once in the constructor and never resized, since the events and the component map
    // point into it.
    std::vector<CFragmentImage> images;
    std::vector<CEvent> events;
    // Fragments may share a component.
    std::unordered_multimap<const CRasterComponent*, CFragmentImage*> imagesByComponent;
    int openCount = 0;
    // Those that have got a stroke of the present row.
    std::vector<CFragmentImage*> touched;

    void enter(CWordFragment& fragment, CFragmentImage& image)
    {
        Korv::Assert(!fragment.Rect().IsEmpty() && fragment.RasterInfo() != nullptr);
        image.Fragment = &fragment;
        events.push_back({fragment.Rect().Top, true, &image});
        events.push_back({fragment.Rect().Bottom, false, &image});
        for (const CRasterComponent* component : fragment.Components())
            imagesByComponent.emplace(component, &image);
    }

    void open(CFragmentImage& image)
    {
        const CSRect& rect = image.Fragment->Rect();
        image.Image = CreateBWImage(rect.Width(), rect.Height(), resolution);
        image.Writer.emplace(*image.Image);
        ++openCount;
    }

    Korv::CPtr<Image::IImage> close(CFragmentImage& image)
    {
        image.Writer.reset();
        --openCount;
        return std::move(image.Image);
    }

    void copyRows(int top, int bottom)
    {
        // A fragment may reach beyond the page; its rows out there get no strokes.
        for (int y = std::max(top, 0); y < std::min(bottom, reader.Height()); ++y) {
            distributeStrokes(y);
            for (CFragmentImage* image : touched) {
                image->Writer->SetLine(y - image->Fragment->Rect().Top, image->Row);
                // The buffer must be empty again for the next row, because addStroke takes an
                // empty one to mean that the image is not yet in the touched list.
                image->Row.Clear();
            }
            touched.clear();
        }
    }

    void distributeStrokes(int y)
    {
        const CRleLine line = reader.Line(y);
        const auto records = strokeData.GetLine(y);
        Korv::Assert(std::ssize(records) == line.WordCount());
        for (int i = 0; i < line.StrokeCount(); ++i) {
            const auto [first, last] = imagesByComponent.equal_range(records[i].Component);
            for (auto entry = first; entry != last; ++entry)
                addStroke(*entry->second, line[i]);
        }
    }

    void addStroke(CFragmentImage& image, CRleStroke stroke)
    {
        const CSRect& rect = image.Fragment->Rect();
        const int start = std::max(0, stroke.Start - rect.Left);
        const int end = std::min(rect.Width(), stroke.End - rect.Left);
        // Without a writer, the fragment is not open at this row, though its component has a
        // stroke here. With Left 100 and width 50, a stroke [90, 120) is cut to [0, 20), and [150,
        // 160) is dropped.
        if (!image.Writer || start >= end)
            return;
        if (image.Row.IsEmpty())
            touched.push_back(&image);
        image.Row.Add(start, end);
    }
};

} // namespace

void CWordFragmentImagesCreator::CreateImages(const COnImageCreated& onImageCreated) const
{
    if (!fragments.empty())
        CSweep(source, fragments).Run(onImageCreated);
}

} // namespace Pagora
