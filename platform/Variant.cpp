// Variant coercions, following the automation conventions that scripts expect.
#include "platform/Variant.h"
#include "platform/Text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace orv
{
namespace
{

// The whole text (allowing surrounding blanks) as a number.
HRESULT ParseNumber(const std::string& text, double& out)
{
    // strtod skips leading whitespace itself, and c_str's terminator lets the trailing scan below
    // stop at the end.
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtod sets errno only on a range error, so it is cleared first; a stale ERANGE would
    // otherwise read as overflow.
    errno = 0;
    const double value = std::strtod(begin, &end);
    // Nothing consumed means no number at all, as with "" or "abc".
    if (end == begin)
        return DISP_E_TYPEMISMATCH;
    // Trailing blanks and tabs are allowed; anything else, such as the x in "12x", makes the whole
    // text a mismatch.
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0')
        return DISP_E_TYPEMISMATCH;
    // Only overflow to infinity fails; underflow also sets ERANGE but yields a tiny or zero value,
    // which is accepted.
    if (errno == ERANGE && std::isinf(value))
        return DISP_E_OVERFLOW;
    out = value;
    return S_OK;
}

HRESULT DoubleToInt32(double value, int32_t& out)
{
    // With half to even, 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    const double rounded = std::nearbyint(value); // the default mode rounds half to even
    // Written negated so that NaN, for which every comparison is false, also fails; 2147483647.5
    // rounds to 2147483648 and overflows.
    if (!(rounded >= std::numeric_limits<int32_t>::min() && rounded <= std::numeric_limits<int32_t>::max()))
        return DISP_E_OVERFLOW;
    out = static_cast<int32_t>(rounded);
    return S_OK;
}

} // namespace

HRESULT Variant::ToDouble(double& out) const
{
    switch (Type())
    {
    case vtEmpty:
        out = 0;
        return S_OK;
    case vtBool:
        // True is -1 in the automation convention, so ToInt32 of true gives -1 and ToString of
        // that number gives "-1".
        out = *Get<bool>() ? -1.0 : 0.0;
        return S_OK;
    case vtInt32:
        out = *Get<int32_t>();
        return S_OK;
    case vtDouble:
        out = *Get<double>();
        return S_OK;
    case vtString:
        // Surrounding blanks are allowed, so " 3 " gives 3.
        return ParseNumber(*Get<std::string>(), out);
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

HRESULT Variant::ToInt32(int32_t& out) const
{
    // An int32 is returned exactly, without a trip through double.
    if (const auto* i = Get<int32_t>())
    {
        out = *i;
        return S_OK;
    }
    double value = 0;
    if (const HRESULT hr = ToDouble(value); FAILED(hr))
        return hr;
    return DoubleToInt32(value, out);
}

HRESULT Variant::ToBool(bool& out) const
{
    if (const auto* b = Get<bool>())
    {
        out = *b;
        return S_OK;
    }
    if (const auto* s = Get<std::string>())
    {
        // "True" and "False" in any case are checked before numeric parsing; any other string must
        // parse as a number, so "yes" is a mismatch and "0" is false.
        if (EqualsNoCase(*s, "True") || EqualsNoCase(*s, "False"))
        {
            out = EqualsNoCase(*s, "True");
            return S_OK;
        }
    }
    double value = 0;
    if (const HRESULT hr = ToDouble(value); FAILED(hr))
        return hr;
    // Any non-zero number is true, including -1 and 0.5.
    out = value != 0;
    return S_OK;
}

HRESULT Variant::ToString(std::string& out) const
{
    switch (Type())
    {
    case vtEmpty:
        out.clear();
        return S_OK;
    case vtBool:
        // Spelled out so that ToBool reads the text back to the same value.
        out = *Get<bool>() ? "True" : "False";
        return S_OK;
    case vtInt32:
        out = std::to_string(*Get<int32_t>());
        return S_OK;
    case vtDouble:
    {
        char text[32];
        // %.15g keeps at most 15 significant digits and drops trailing zeros, so 0.1 prints "0.1"
        // and 1e20 prints "1e+20"; 32 bytes holds the longest such form.
        std::snprintf(text, sizeof text, "%.15g", *Get<double>());
        out = text;
        return S_OK;
    }
    case vtString:
        out = *Get<std::string>();
        return S_OK;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

HRESULT Variant::ToUnknown(ComPtr<IUnknown>& out) const
{
    switch (Type())
    {
    case vtEmpty:
    // Empty and null both give a null pointer with S_OK.
    case vtNull:
        out.Reset();
        return S_OK;
    case vtUnknown:
        out = *Get<ComPtr<IUnknown>>();
        return S_OK;
    case vtDispatch:
        out = Get<ComPtr<IDispatch>>()->As<IUnknown>();
        return S_OK;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

HRESULT Variant::ToDispatch(ComPtr<IDispatch>& out) const
{
    if (const auto* d = Get<ComPtr<IDispatch>>())
    {
        out = *d;
        return S_OK;
    }
    ComPtr<IUnknown> unknown;
    if (const HRESULT hr = ToUnknown(unknown); FAILED(hr))
        return hr;
    out = unknown.As<IDispatch>();
    // A null pointer from empty or null succeeds; a non-null object that does not give IDispatch
    // is a mismatch.
    return unknown && !out ? DISP_E_TYPEMISMATCH : S_OK;
}

HRESULT Variant::ChangeType(VariantType type, Variant& out) const
{
    HRESULT hr = S_OK;
    switch (type)
    {
    case vtEmpty:
        out = Variant();
        break;
    case vtNull:
        out = Null();
        break;
    case vtBool:
    {
        bool b = false;
        hr = ToBool(b);
        // out is set even when the conversion failed, holding the default false, 0, 0.0, empty
        // string or null pointer next to the failing HRESULT.
        out = b;
        break;
    }
    case vtInt32:
    {
        int32_t i = 0;
        hr = ToInt32(i);
        out = i;
        break;
    }
    case vtDouble:
    {
        double d = 0;
        hr = ToDouble(d);
        out = d;
        break;
    }
    case vtString:
    {
        std::string s;
        hr = ToString(s);
        out = std::move(s);
        break;
    }
    case vtDispatch:
    {
        ComPtr<IDispatch> d;
        hr = ToDispatch(d);
        out = std::move(d);
        break;
    }
    case vtUnknown:
    {
        ComPtr<IUnknown> u;
        hr = ToUnknown(u);
        out = std::move(u);
        break;
    }
    }
    return hr;
}

} // namespace orv
