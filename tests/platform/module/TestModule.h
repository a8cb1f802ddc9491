// The interface and identifiers of the test component module.
#pragma once

#include "platform/Unknown.h"

namespace orv::test
{

struct ICounter : IUnknown
{
    static constexpr IID kIid = MakeGuid("{3C1F9A60-7E21-4B0D-9D3A-5A4C2E8F1B07}");
    virtual int Next() = 0;
};

inline constexpr CLSID CLSID_TestCounter = MakeGuid("{3C1F9A61-7E21-4B0D-9D3A-5A4C2E8F1B07}");
inline constexpr CATID CATID_TestCounters = MakeGuid("{3C1F9A62-7E21-4B0D-9D3A-5A4C2E8F1B07}");
inline constexpr const char* kTestCounterProgId = "OrvaneTest.Counter";

} // namespace orv::test
