// Helpers the wrapper classes share: collections of an owner and the
// conversion of wrapped objects into Variants.
#pragma once

#include "automation/AutoCollections.h"
#include "automation/AutomationObjects.h"
#include "automation/WrapperCache.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace orv
{

// The collection of kind I that belongs to owner (same object on every call while alive).
template <class I>
[[nodiscard]] ComPtr<IDispatch> OwnedCollection(const void* owner, std::weak_ptr<const void> alive,
                                                SCollectionSource source)
{
    return CachedWrapper(owner, SCollectionTraits<I>::kObjectType, std::move(alive),
                         [&] { return MakeWrapper<CAutoCollection<I>>(std::move(source)); });
}

// A wrapped object's list as a collection reads it: the list itself, not a
// copy (a copy per Count or Item made walking a collection quadratic), with
// its owner held while it is read. No list: the owner is gone (empty).
template <class T> struct SListRef
{
    std::shared_ptr<const void> owner;
    const std::vector<T>* list = nullptr;

    [[nodiscard]] size_t size() const { return list ? list->size() : 0; }
    [[nodiscard]] const T& at(size_t index) const
    {
        if (!list)
            throw std::out_of_range("the list is gone");
        return list->at(index);
    }
};

template <class T>
[[nodiscard]] SListRef<T> ListOf(const std::vector<T>& list, std::shared_ptr<const void> owner = nullptr)
{
    return {std::move(owner), &list};
}

// The list of a weakly held owner; empty once the owner is gone.
template <class Owner, class Read> [[nodiscard]] auto ListOfWeak(const std::weak_ptr<Owner>& weak, Read read)
{
    using T = typename std::decay_t<decltype(read(*weak.lock()))>::value_type;
    const auto locked = weak.lock();
    return locked ? ListOf(read(*locked), locked) : SListRef<T>{};
}

template <class T> using ListReader = std::function<SListRef<T>()>;

// A source over a list that `list` reads afresh on every call; wrap makes the items.
template <class List, class Wrap> [[nodiscard]] SCollectionSource ListSource(List list, Wrap wrap)
{
    SCollectionSource source;
    source.count = [list] { return list().size(); };
    source.item = [list, wrap](size_t index) { return ObjectVariant(wrap(list().at(index))); };
    return source;
}

// The tokens of a list owned by owner.
[[nodiscard]] ComPtr<IDispatch> TokensOf(const void* owner, std::weak_ptr<const void> alive,
                                         ListReader<std::shared_ptr<CToken>> list);
// The file types of a search criteria object.
[[nodiscard]] ComPtr<IDispatch> CriteriaFileTypes(const std::shared_ptr<const CSearchCriteria>& criteria);
// The program-wide file types of the host.
[[nodiscard]] ComPtr<IDispatch> HostFileTypes(IAutomationHost& host);
[[nodiscard]] ComPtr<IDispatch> ScanItemsOf(const void* owner, std::weak_ptr<const void> alive,
                                            ListReader<std::shared_ptr<CScanItem>> list);
[[nodiscard]] std::string TypesToExcludeText();

// Each wrapper file adds the interfaces of its classes to the type library.
void DescribeApplicationInterfaces(std::vector<InterfaceDesc>& interfaces);
void DescribeDocumentInterfaces(std::vector<InterfaceDesc>& interfaces);
void DescribeTokenInterfaces(std::vector<InterfaceDesc>& interfaces);
void DescribeScanItemInterfaces(std::vector<InterfaceDesc>& interfaces);
void DescribeResultInterfaces(std::vector<InterfaceDesc>& interfaces);

} // namespace orv
