// Component-interface status codes: HRESULT values, their names, and helpers to build them.
#pragma once

#include <cstdint>

namespace orv
{

using HRESULT = int32_t;

// Bit 31 holds the severity, bits 16-30 the facility and bits 0-15 the code. Example:
// MAKE_HRESULT(1, 7, 5) = 0x80070005, which is E_ACCESSDENIED. A facility wider than 15 bits or a
// code wider than 16 bits loses its high bits to the masks.
constexpr HRESULT MAKE_HRESULT(unsigned severity, unsigned facility, unsigned code)
{
    return static_cast<HRESULT>((uint32_t(severity) << 31) | (uint32_t(facility & 0x7FFF) << 16) | (code & 0xFFFF));
}

inline constexpr unsigned SEVERITY_SUCCESS = 0;
inline constexpr unsigned SEVERITY_ERROR = 1;
// Codes under this facility are defined per interface, so the same number can carry different
// names.
inline constexpr unsigned FACILITY_ITF = 4;
inline constexpr unsigned FACILITY_WIN32 = 7;

// The program's own errors: 0x80040000 plus the number of a string-table message.
constexpr HRESULT MakeItfError(unsigned messageId)
{
    // The message number is masked to 16 bits: messageId 0x138D gives 0x8004138D.
    return MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, messageId);
}

constexpr HRESULT HRESULT_FROM_WIN32(long error)
{
    // Zero becomes S_OK, and non-positive values are taken to be HRESULTs already and pass through
    // unchanged. A positive error keeps only its low 16 bits, so 5 gives 0x80070005.
    return error <= 0 ? static_cast<HRESULT>(error) : MAKE_HRESULT(SEVERITY_ERROR, FACILITY_WIN32, unsigned(error));
}

constexpr bool SUCCEEDED(HRESULT hr)
{
    // Only the sign bit decides, so S_FALSE (1) counts as success alongside S_OK.
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr)
{
    return hr < 0;
}

namespace detail
{
// The constants are written as unsigned hex; conversion to int32_t wraps modulo 2^32 in C++20, so
// values from 0x80000000 upward come out negative and FAILED holds for them.
constexpr HRESULT Hr(uint32_t value)
{
    return static_cast<HRESULT>(value);
}
} // namespace detail

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = detail::Hr(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = detail::Hr(0x80004002);
inline constexpr HRESULT E_POINTER = detail::Hr(0x80004003);
inline constexpr HRESULT E_ABORT = detail::Hr(0x80004004);
inline constexpr HRESULT E_FAIL = detail::Hr(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = detail::Hr(0x8000FFFF);
// The E_ codes with facility 7 equal HRESULT_FROM_WIN32 of their low 16 bits; for example,
// E_OUTOFMEMORY is HRESULT_FROM_WIN32(14).
inline constexpr HRESULT E_ACCESSDENIED = detail::Hr(0x80070005);
inline constexpr HRESULT E_OUTOFMEMORY = detail::Hr(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = detail::Hr(0x80070057);
inline constexpr HRESULT STG_E_FILENOTFOUND = detail::Hr(0x80030002);
inline constexpr HRESULT STG_E_ACCESSDENIED = detail::Hr(0x80030005);
inline constexpr HRESULT STG_E_WRITEFAULT = detail::Hr(0x8003001D);
inline constexpr HRESULT STG_E_READFAULT = detail::Hr(0x8003001E);
inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = detail::Hr(0x80020001);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = detail::Hr(0x80020003);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = detail::Hr(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = detail::Hr(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = detail::Hr(0x80020006);
inline constexpr HRESULT DISP_E_NONAMEDARGS = detail::Hr(0x80020007);
inline constexpr HRESULT DISP_E_BADVARTYPE = detail::Hr(0x80020008);
inline constexpr HRESULT DISP_E_EXCEPTION = detail::Hr(0x80020009);
inline constexpr HRESULT DISP_E_OVERFLOW = detail::Hr(0x8002000A);
inline constexpr HRESULT DISP_E_BADINDEX = detail::Hr(0x8002000B);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = detail::Hr(0x8002000E);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = detail::Hr(0x8002000F);
inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = detail::Hr(0x8002802B);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = detail::Hr(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = detail::Hr(0x80040111);
inline constexpr HRESULT REGDB_E_READREGDB = detail::Hr(0x80040150);
inline constexpr HRESULT REGDB_E_WRITEREGDB = detail::Hr(0x80040151);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = detail::Hr(0x80040154);
inline constexpr HRESULT CONNECT_E_NOCONNECTION = detail::Hr(0x80040200);
inline constexpr HRESULT CONNECT_E_ADVISELIMIT = detail::Hr(0x80040201);
inline constexpr HRESULT CONNECT_E_CANNOTCONNECT = detail::Hr(0x80040202);
// These two have the same values as CONNECT_E_NOCONNECTION and CONNECT_E_ADVISELIMIT, so comparing
// an HRESULT cannot tell the pairs apart.
inline constexpr HRESULT SELFREG_E_TYPELIB = detail::Hr(0x80040200);
inline constexpr HRESULT SELFREG_E_CLASS = detail::Hr(0x80040201);
inline constexpr HRESULT CO_E_CLASSSTRING = detail::Hr(0x800401F3);
inline constexpr HRESULT CO_E_DLLNOTFOUND = detail::Hr(0x800401F8);
inline constexpr HRESULT CO_E_ERRORINDLL = detail::Hr(0x800401F9);

// The symbolic name of a well-known code ("E_POINTER"), or "0x8004138D" for others.
[[nodiscard]] const char* HResultName(HRESULT hr);

} // namespace orv
