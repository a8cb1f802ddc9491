// Entry points into the object model: the Application object of a host and
// the wrappers of the program's objects (the same wrapper each time while
// the object lives).
#pragma once

#include "automation/AutomationHost.h"
#include "platform/ComPtr.h"
#include "platform/Dispatch.h"

#include <memory>
#include <vector>

namespace orv
{

class CDocument;
class CFileType;
class CResult;
class CResults;
class CScanItem;
class CSearchCriteria;
class CToken;
class CTokenSetReference;

// The host's Application object (the same one on every call).
[[nodiscard]] ComPtr<IDispatch> ApplicationObject(IAutomationHost& host);
// The host ends: its objects fail from now on with E_UNEXPECTED.
void ForgetAutomationHost(IAutomationHost& host);

// TokenSet and ScanSet documents; null for other documents.
[[nodiscard]] ComPtr<IDispatch> WrapDocument(CDocument* document);
[[nodiscard]] ComPtr<IDispatch> WrapToken(const std::shared_ptr<CToken>& token);
[[nodiscard]] ComPtr<IDispatch> WrapTokenSetReference(const std::shared_ptr<CTokenSetReference>& reference);
[[nodiscard]] ComPtr<IDispatch> WrapScanItem(const std::shared_ptr<CScanItem>& item);
[[nodiscard]] ComPtr<IDispatch> WrapSearchCriteria(const std::shared_ptr<const CSearchCriteria>& criteria);
[[nodiscard]] ComPtr<IDispatch> WrapResults(const std::shared_ptr<CResults>& results);
[[nodiscard]] ComPtr<IDispatch> WrapResult(const std::shared_ptr<CResult>& result);
// Results and Tokens collections of a view's selection. A selection of one
// list's results answers that list's FileName, ItemName, ScanItem and
// SearchCriteria; a mixed one answers empty values.
[[nodiscard]] ComPtr<IDispatch> WrapResultSelection(std::vector<std::shared_ptr<CResult>> results);
[[nodiscard]] ComPtr<IDispatch> WrapTokenSelection(std::vector<std::shared_ptr<CToken>> tokens);

// The host whose Application object was made last; the wrappers read
// program-wide values (IgnoreFileTypes, code extract settings) through it.
[[nodiscard]] IAutomationHost* CurrentAutomationHost();

} // namespace orv
