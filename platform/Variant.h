// Variant: the value type of late-bound calls (empty, null, bool, int32, double,
// 8-bit string, dispatch, unknown) with the usual coercions between them.
#pragma once

#include "platform/ComPtr.h"
#include "platform/Dispatch.h"
#include "platform/HResult.h"

#include <cstdint>
#include <string>
#include <variant>

namespace orv
{

enum VariantType
{
    vtEmpty,
    vtNull,
    vtBool,
    vtInt32,
    vtDouble,
    vtString,
    vtDispatch,
    vtUnknown,
};

struct VariantNull
{
    friend bool operator==(VariantNull, VariantNull) { return true; }
};

class Variant
{
public:
    Variant() = default;
    Variant(VariantNull) : m_value(VariantNull{}) {}
    Variant(bool value) : m_value(value) {}
    Variant(int32_t value) : m_value(value) {}
    Variant(double value) : m_value(value) {}
    Variant(std::string value) : m_value(std::move(value)) {}
    Variant(const char* value) : m_value(std::string(value)) {}
    Variant(ComPtr<IDispatch> value) : m_value(std::move(value)) {}
    Variant(ComPtr<IUnknown> value) : m_value(std::move(value)) {}

    static Variant Null() { return Variant(VariantNull{}); }

    [[nodiscard]] VariantType Type() const { return static_cast<VariantType>(m_value.index()); }
    [[nodiscard]] bool IsEmpty() const { return Type() == vtEmpty; }
    [[nodiscard]] bool IsNull() const { return Type() == vtNull; }

    // Exact accessors: the value when the Variant holds that type, else null.
    template <class T> [[nodiscard]] const T* Get() const { return std::get_if<T>(&m_value); }

    // Coercions in the manner of automation: empty becomes 0/""/false, numbers
    // round half to even into integers, strings parse ("True"/"False" for bool),
    // true is -1. Failures: DISP_E_TYPEMISMATCH, DISP_E_OVERFLOW.
    [[nodiscard]] HRESULT ToBool(bool& out) const;
    [[nodiscard]] HRESULT ToInt32(int32_t& out) const;
    [[nodiscard]] HRESULT ToDouble(double& out) const;
    [[nodiscard]] HRESULT ToString(std::string& out) const;
    // Dispatch or unknown objects (the latter through QueryInterface); empty and
    // null give a null pointer.
    [[nodiscard]] HRESULT ToDispatch(ComPtr<IDispatch>& out) const;
    [[nodiscard]] HRESULT ToUnknown(ComPtr<IUnknown>& out) const;
    [[nodiscard]] HRESULT ChangeType(VariantType type, Variant& out) const;

    friend bool operator==(const Variant& a, const Variant& b) { return a.m_value == b.m_value; }

private:
    std::variant<std::monostate, VariantNull, bool, int32_t, double, std::string, ComPtr<IDispatch>, ComPtr<IUnknown>>
        m_value;
};

} // namespace orv
