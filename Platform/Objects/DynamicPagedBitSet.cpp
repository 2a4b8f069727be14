#include "Platform/Objects/DynamicPagedBitSet.h"

#include <new>

namespace Pagora {

namespace {

// The sanitizer can only watch pages that are allocations of their own.
#ifdef __SANITIZE_ADDRESS__
constexpr bool IsSanitized = true;
#else
constexpr bool IsSanitized = false;
#endif

// More than the sets of one query take, and few enough to keep for the life of a thread.
constexpr int MaxKeptPages = 64;

struct CFreePage {
    CFreePage* Next;
};

// Pages that a thread has freed, for its next sets. It is reached at every page, so it has no destructor, which would
// cost a check at each access; `CKeptPagesOwner` frees the pages when the thread ends.
struct CKeptPages {
    CFreePage* First = nullptr;
    int Count = 0;
    // Whether the thread's owner has been made, which it is when the first page is kept.
    bool IsOwned = false;
    // After the owner has gone, as the thread ends, sets may still be freed.
    bool IsGone = false;
};
[[gnu::tls_model("initial-exec")]] constinit thread_local CKeptPages keptPages;

struct CKeptPagesOwner {
    bool IsMade = false;

    ~CKeptPagesOwner()
    {
        keptPages.IsGone = true;
        while (CFreePage* page = keptPages.First) {
            keptPages.First = page->Next;
            ::operator delete(page);
        }
        keptPages.Count = 0;
    }
};
thread_local CKeptPagesOwner keptPagesOwner;

} // namespace

void* CObjectsSetPageAllocator::Alloc(size_t size)
{
    Korv::Assert(size <= MaxPageSize);
    if (CFreePage* page = keptPages.First; page != nullptr) {
        keptPages.First = page->Next;
        --keptPages.Count;
        return page;
    }
    return ::operator new(MaxPageSize);
}

void CObjectsSetPageAllocator::Free(void* page) noexcept
{
    if (page == nullptr)
        return;
    if (IsSanitized || keptPages.IsGone || keptPages.Count == MaxKeptPages) {
        ::operator delete(page);
        return;
    }
    if (!keptPages.IsOwned) {
        keptPagesOwner.IsMade = true;
        keptPages.IsOwned = true;
    }
    keptPages.First = new (page) CFreePage{keptPages.First};
    ++keptPages.Count;
}

} // namespace Pagora
