// Views of memory that belongs to someone else, such as a network's tensor. Sizes are checked when a view is made;
// access to an element is not. A view of T converts to a view of const T.
#pragma once

#include "Platform/Korv/Errors.h"
#include "Platform/Korv/Rect.h"

#include <cstddef>
#include <span>
#include <utility>

namespace Pagora {

// Wraps raw memory as a run, a plane or a stack of planes without copying it, so the memory must
// outlive the view. A volume keeps its elements in a buffer view and hands out plane views into
// the same memory. Rows and planes are packed without padding, so offsets follow from width and
// height alone.
template<class T = float>
class CBufferView : public std::span<T> {
public:
    CBufferView() = default;
    CBufferView(T* data, int64_t count) : std::span<T>(data, checkCount(data, count)) {}
    operator CBufferView<const T>() const { return {this->data(), std::ssize(*this)}; }

private:
    // Static because it runs while the base's arguments are evaluated; a negative count must be
    // caught before the cast turns it into a huge size.
    static size_t checkCount(const T* data, int64_t count)
    {
        Korv::Assert(count == 0 || (count > 0 && data != nullptr));
        return static_cast<size_t>(count);
    }
};

// Rows, one after another.
template<class T = float>
class CPlaneView {
public:
    CPlaneView() = default;
    CPlaneView(T* data, Korv::CSize size) : data(data), size(size)
    {
        // Null data is accepted only with a default size.
        Korv::Assert(size.Width >= 0 && size.Height >= 0 && (data != nullptr || size == Korv::CSize()));
    }
    operator CPlaneView<const T>() const { return {data, size}; }

    Korv::CSize Size() const { return size; }
    int Width() const { return size.Width; }
    int Height() const { return size.Height; }

    // A const view still gives writable elements; only a view of const T forbids writing.
    T* Data() const { return data; }
    CBufferView<T> Buffer() const { return {data, size.Area()}; }
    // Widening y first keeps the product from overflowing int in large planes.
    T* Row(int y) const { return data + ptrdiff_t{y} * size.Width; }
    T& operator()(int x, int y) const { return Row(y)[x]; }

private:
    T* data = nullptr;
    Korv::CSize size;
};

// Planes, one after another.
template<class T = float>
class CVolumeView {
public:
    CVolumeView() = default;
    CVolumeView(T* data, int width, int height, int depth) : size{width, height}, depth(depth)
    {
        // Signs are checked before multiplying, since -2 by -3 would pass as an area of 6.
        Korv::Assert(width >= 0 && height >= 0 && depth >= 0);
        buffer = {data, PlaneSize() * depth};
    }
    operator CVolumeView<const T>() const { return {Data(), size.Width, size.Height, depth}; }

    Korv::CSize Size() const { return size; }
    int Width() const { return size.Width; }
    int Height() const { return size.Height; }
    int Depth() const { return depth; }
    int64_t PlaneSize() const { return size.Area(); }

    T* Data() const { return buffer.data(); }
    CBufferView<T> Buffer() const { return buffer; }
    CPlaneView<T> GetPlane(int index) const
    {
        Korv::Assert(0 <= index && index < depth);
        return {Data() + index * PlaneSize(), size};
    }
    // In a 4 by 3 volume, (1, 2, 1) is element 12 + 8 + 1 = 21.
    T& operator()(int x, int y, int plane) const { return Data()[plane * PlaneSize() + ptrdiff_t{y} * size.Width + x]; }

private:
    Korv::CSize size;
    int depth = 0;
    CBufferView<T> buffer;
};

} // namespace Pagora
