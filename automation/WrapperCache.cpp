// The wrapper cache, and dropping the wrappers of documents as they close.
#include "automation/WrapperCache.h"

#include "documents/Document.h"

#include <climits>
#include <map>

namespace orv
{
namespace
{

struct SEntry
{
    // Expires when the wrapped object's owner is gone, after which the same address can belong to
    // a new object.
    std::weak_ptr<const void> alive;
    bool explicitOwner; // no weak reference: forgotten by ForgetWrappersOf
    ComPtr<IDispatch> wrapper;
};

// Keyed by (address, kind), so one object can have several wrappers, one per kind; it listens for
// documents being destroyed.
class CWrapperCache : public IDocumentLifetimeObserver
{
public:
    CWrapperCache() { AddDocumentLifetimeObserver(this); }
    ~CWrapperCache() override { RemoveDocumentLifetimeObserver(this); }

    std::map<std::pair<const void*, int>, SEntry> entries;
    // For example, a sweep at 64 entries that keeps 20 sets the next one at 64 (the floor), and
    // one that keeps 100 sets it at 200.
    size_t sweepAt = 64;

    void OnDocumentCreated(CDocument&) override {}
    void OnDocumentDestroyed(CDocument& document) override { ForgetWrappersOf(&document); }

    // Drops the wrappers of objects that are gone, once the map has doubled since the last sweep.
    void SweepIfDue()
    {
        if (entries.size() < sweepAt)
            return;
        std::erase_if(entries, [](auto& item) {
            auto& entry = item.second;
            if (entry.explicitOwner || !entry.alive.expired())
                return false;
            Detach(entry);
            return true;
        });
        sweepAt = std::max<size_t>(64, entries.size() * 2);
    }

    // A wrapper that does not implement IAutoWrapper is only released, not detached.
    static void Detach(const SEntry& entry)
    {
        if (auto* face = dynamic_cast<IAutoWrapper*>(entry.wrapper.Get()))
            face->Detach();
    }
};

CWrapperCache& Cache()
{
    // Built on first use; its constructor registers it as a document lifetime observer.
    static CWrapperCache cache;
    return cache;
}

} // namespace

// E_UNEXPECTED with text 5020, for an automation object whose wrapped object no longer exists.
void RaiseObjectGone()
{
    throw CComError(E_UNEXPECTED, AutomationText(idsAutoObjectGone));
}

Variant ObjectVariant(const ComPtr<IDispatch>& object)
{
    return object ? Variant(object) : Variant(ComPtr<IDispatch>());
}

ComPtr<IDispatch> CachedWrapper(const void* object, int kind, std::weak_ptr<const void> alive,
                                const std::function<ComPtr<IDispatch>()>& make)
{
    auto& cache = Cache();
    // True when alive is ordered neither before nor after an empty weak pointer, which is to say
    // it shares no owner.
    const bool explicitOwner =
        !alive.owner_before(std::weak_ptr<const void>()) && !std::weak_ptr<const void>().owner_before(alive);
    const auto key = std::make_pair(object, kind);
    auto it = cache.entries.find(key);
    if (it != cache.entries.end())
    {
        if (it->second.explicitOwner || !it->second.alive.expired())
            return it->second.wrapper;
        // The entry at this key is stale: detach its wrapper before a new one takes its place.
        CWrapperCache::Detach(it->second); // an earlier object at the same address
        cache.entries.erase(it);
    }
    // Sweeps before inserting, so the sweep also counts this miss's growth toward the next
    // threshold.
    cache.SweepIfDue();
    ComPtr<IDispatch> wrapper = make();
    cache.entries.emplace(key, SEntry{std::move(alive), explicitOwner, wrapper});
    return wrapper;
}

void ForgetWrappersOf(const void* object)
{
    auto& entries = Cache().entries;
    // INT_MIN is the lowest kind, so this finds the object's first entry; the object's entries for
    // all kinds sit next to each other in the map.
    auto it = entries.lower_bound(std::make_pair(object, INT_MIN));
    while (it != entries.end() && it->first.first == object)
    {
        CWrapperCache::Detach(it->second);
        it = entries.erase(it);
    }
}

} // namespace orv
