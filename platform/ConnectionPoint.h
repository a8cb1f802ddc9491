// Outgoing interfaces: the connection point container and point interfaces, and
// CConnectionPoint, which keeps a list of sinks of one event interface.
#pragma once

#include "platform/ComPtr.h"
#include "platform/Unknown.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

namespace orv
{

// An advise cookie is the sink's interface pointer value.
using AdviseCookie = uintptr_t;

struct IConnectionPoint : IUnknown
{
    static constexpr IID kIid = MakeGuid("{B196B286-BAB4-101A-B69C-00AA00341D07}");

    virtual HRESULT GetConnectionInterface(IID* iid) = 0;
    // CONNECT_E_CANNOTCONNECT when sink lacks the interface, CONNECT_E_ADVISELIMIT when full.
    virtual HRESULT Advise(IUnknown* sink, AdviseCookie* cookie) = 0;
    // Removes one entry with that cookie; CONNECT_E_NOCONNECTION when none.
    virtual HRESULT Unadvise(AdviseCookie cookie) = 0;
};

struct IConnectionPointContainer : IUnknown
{
    static constexpr IID kIid = MakeGuid("{B196B284-BAB4-101A-B69C-00AA00341D07}");

    virtual HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** point) = 0;
};

// The sinks of one outgoing interface. The same sink may be advised more than
// once and then hears each event once per advise; emptied slots are reused so
// events go out in slot order.
template <class Sink> class CConnectionPoint final : public CComObjectImpl<IConnectionPoint>
{
public:
    HRESULT GetConnectionInterface(IID* iid) override
    {
        if (!iid)
            return E_POINTER;
        *iid = Sink::kIid;
        return S_OK;
    }

    HRESULT Advise(IUnknown* sink, AdviseCookie* cookie) override
    {
        if (!sink || !cookie)
            return E_POINTER;
        ComPtr<Sink> typed = ComPtr<IUnknown>(sink).As<Sink>();
        if (!typed)
            return CONNECT_E_CANNOTCONNECT;
        try
        {
            auto slot = std::find(m_sinks.begin(), m_sinks.end(), ComPtr<Sink>());
            if (slot != m_sinks.end())
                *slot = typed;
            else
            {
                if (m_sinks.size() == m_sinks.capacity())
                    m_sinks.reserve(m_sinks.empty() ? 1 : m_sinks.size() < 4 ? 4 : m_sinks.size() * 2);
                m_sinks.push_back(typed);
            }
        }
        catch (const std::bad_alloc&)
        {
            return CONNECT_E_ADVISELIMIT;
        }
        *cookie = reinterpret_cast<AdviseCookie>(typed.Get());
        return S_OK;
    }

    HRESULT Unadvise(AdviseCookie cookie) override
    {
        for (auto& sink : m_sinks)
            if (sink && reinterpret_cast<AdviseCookie>(sink.Get()) == cookie)
            {
                sink.Reset();
                return S_OK;
            }
        return CONNECT_E_NOCONNECTION;
    }

    // Calls fn(sink) for each sink in slot order. Works on a copy, so a sink may
    // advise or unadvise while it is being told.
    template <class Fn> void Fire(Fn&& fn) const
    {
        const std::vector<ComPtr<Sink>> sinks = m_sinks;
        for (const auto& sink : sinks)
            if (sink)
                fn(sink.Get());
    }

private:
    std::vector<ComPtr<Sink>> m_sinks;
};

} // namespace orv
