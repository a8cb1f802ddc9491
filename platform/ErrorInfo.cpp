// Thread-local error information and the exception-to-HRESULT conversion used
// at every component boundary.
#include "platform/ErrorInfo.h"

#include <new>

namespace orv
{
namespace
{
// One slot per thread, so information reported on one thread is never seen by another.
thread_local std::optional<ErrorInfo> t_errorInfo;
} // namespace

void SetErrorInfo(std::string description, const GUID& source)
{
    t_errorInfo = ErrorInfo{std::move(description), source};
}

std::optional<ErrorInfo> GetErrorInfo()
{
    // Moving out of an optional leaves it engaged, so the reset is what makes a second call return
    // nothing.
    auto info = std::move(t_errorInfo);
    t_errorInfo.reset();
    return info;
}

void ClearErrorInfo()
{
    t_errorInfo.reset();
}

HRESULT ReportError(HRESULT hr, std::string description, const GUID& source)
{
    SetErrorInfo(std::move(description), source);
    return hr;
}

HRESULT HResultFromCurrentException(const GUID& source) noexcept
{
    // Handler order matters: CComError and CFileException derive from std::exception and must be
    // caught before it.
    try
    {
        // Rethrows the exception being handled, so this must only be called from inside a catch
        // block.
        throw;
    }
    catch (const CComError& e)
    {
        return ReportError(e.Code(), e.what(), source);
    }
    catch (const std::bad_alloc&)
    {
        // Out of memory clears instead of storing a description, so no stale information is paired
        // with E_OUTOFMEMORY.
        ClearErrorInfo();
        return E_OUTOFMEMORY;
    }
    catch (const CFileException& e)
    {
        // Any file failure maps to STG_E_ACCESSDENIED whatever its cause, with a message that
        // names the path.
        return ReportError(STG_E_ACCESSDENIED, e.what(), source);
    }
    catch (const std::exception& e)
    {
        return ReportError(E_FAIL, e.what(), source);
    }
    catch (...)
    {
        ClearErrorInfo();
        return E_UNEXPECTED;
    }
}

} // namespace orv
