// Helpers the wrapper classes share: collections of an owner and the
// conversion of wrapped objects into Variants.
#pragma once

#include "automation/AutoCollections.h"
#include "automation/AutomationObjects.h"
#include "automation/WrapperCache.h"

#include <memory>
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
                                         std::function<std::vector<std::shared_ptr<CToken>>()> list);
// The file types of a search criteria object.
[[nodiscard]] ComPtr<IDispatch> CriteriaFileTypes(const std::shared_ptr<const CSearchCriteria>& criteria);
// The program-wide file types of the host.
[[nodiscard]] ComPtr<IDispatch> HostFileTypes(IAutomationHost& host);
[[nodiscard]] ComPtr<IDispatch> ScanItemsOf(const void* owner, std::weak_ptr<const void> alive,
                                            std::function<std::vector<std::shared_ptr<CScanItem>>()> list);
[[nodiscard]] std::string TypesToExcludeText();

// Each wrapper file adds the interfaces of its classes to the type library.
void DescribeApplicationInterfaces(std::vector<InterfaceDesc>& interfaces);
void DescribeDocumentInterfaces(std::vector<InterfaceDesc>& interfaces);
void DescribeTokenInterfaces(std::vector<InterfaceDesc>& interfaces);
void DescribeScanItemInterfaces(std::vector<InterfaceDesc>& interfaces);
void DescribeResultInterfaces(std::vector<InterfaceDesc>& interfaces);

} // namespace orv
