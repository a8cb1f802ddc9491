// Per-thread error information that travels beside a failed HRESULT (description
// and source GUID), and the conversion of exceptions into that pair.
#pragma once

#include "platform/Exceptions.h"
#include "platform/Guid.h"
#include "platform/HResult.h"

#include <optional>
#include <string>
#include <utility>

namespace orv
{

struct ErrorInfo
{
    std::string description;
    GUID source;
};

// Replaces the calling thread's error information.
void SetErrorInfo(std::string description, const GUID& source);
// Takes the calling thread's error information, leaving none behind.
[[nodiscard]] std::optional<ErrorInfo> GetErrorInfo();
void ClearErrorInfo();

// Sets the error information and returns hr, for `return ReportError(...)`.
HRESULT ReportError(HRESULT hr, std::string description, const GUID& source);

// Thrown inside a component to fail the current call with a given HRESULT.
class CComError : public CException
{
public:
    CComError(HRESULT hr, const std::string& description) : CException(description), m_hr(hr) {}
    HRESULT Code() const { return m_hr; }

private:
    HRESULT m_hr;
};

// Runs body (returning HRESULT) and turns any exception into an HRESULT with
// error information naming source, so no exception leaves a component call.
HRESULT HResultFromCurrentException(const GUID& source) noexcept;

template <class Body> HRESULT CallGuarded(const GUID& source, Body&& body) noexcept
{
    try
    {
        return std::forward<Body>(body)();
    }
    catch (...)
    {
        return HResultFromCurrentException(source);
    }
}

} // namespace orv
