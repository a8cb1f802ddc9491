// Late-bound calls by member name, the way the report scripts reach the object model.
#pragma once

#include "platform/Dispatch.h"
#include "platform/Variant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv::test
{

// Result of one late-bound call as TryCall fills it; when the name lookup fails, only hr is set
// and value stays empty.
struct SCallOutcome
{
    HRESULT hr = S_OK;       // the member's own HRESULT (unwrapped from DISP_E_EXCEPTION)
    std::string description; // its error information
    // Set only from the exception information of a DISP_E_EXCEPTION.
    GUID source;
    Variant value;
};

// Looks up the member's DISPID by name and, if that succeeds, invokes it. When Invoke reports
// DISP_E_EXCEPTION, hr becomes the exception's own scode, so callers compare against the member's
// HRESULT and not the wrapper code.
inline SCallOutcome TryCall(IDispatch* object, std::string_view name, std::vector<Variant> args = {})
{
    SCallOutcome outcome;
    DISPID id = DISPID_UNKNOWN;
    outcome.hr = object->GetIDsOfNames(name, id);
    if (FAILED(outcome.hr))
        return outcome;
    ExcepInfo excep;
    // Both flags are passed so the same call reaches either a method or a property getter.
    outcome.hr = object->Invoke(id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, &outcome.value, &excep);
    if (outcome.hr == DISP_E_EXCEPTION)
    {
        outcome.hr = excep.scode;
        outcome.description = excep.description;
        outcome.source = excep.source;
    }
    return outcome;
}

// The value of a member that must succeed.
inline Variant Get(IDispatch* object, std::string_view name, std::vector<Variant> args = {})
{
    // EXPECT records a failure but lets the test go on with whatever value came back.
    SCallOutcome outcome = TryCall(object, name, std::move(args));
    EXPECT_EQ(outcome.hr, S_OK) << name << ": " << outcome.description;
    return outcome.value;
}

inline ComPtr<IDispatch> Object(const Variant& value)
{
    ComPtr<IDispatch> object;
    // If the variant holds no object, a failure is recorded and the ComPtr is returned as
    // ToDispatch left it.
    EXPECT_EQ(value.ToDispatch(object), S_OK);
    return object;
}

inline ComPtr<IDispatch> GetObject(IDispatch* object, std::string_view name, std::vector<Variant> args = {})
{
    return Object(Get(object, name, std::move(args)));
}

inline std::string Text(IDispatch* object, std::string_view name)
{
    std::string text;
    // If the value does not convert, the failure is recorded and the default value is returned:
    // empty text here, 0 from Int and false from Bool.
    EXPECT_EQ(Get(object, name).ToString(text), S_OK) << name;
    return text;
}

inline int32_t Int(IDispatch* object, std::string_view name, std::vector<Variant> args = {})
{
    int32_t value = 0;
    EXPECT_EQ(Get(object, name, std::move(args)).ToInt32(value), S_OK) << name;
    return value;
}

inline bool Bool(IDispatch* object, std::string_view name)
{
    bool value = false;
    EXPECT_EQ(Get(object, name).ToBool(value), S_OK) << name;
    return value;
}

// Item(i) of a collection.
inline ComPtr<IDispatch> Item(IDispatch* collection, int32_t index)
{
    return GetObject(collection, "Item", {Variant(index)});
}

} // namespace orv::test
