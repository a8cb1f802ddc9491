// Late-bound calls routed to the typed interface methods, so each member's
// behaviour lives in one place: DispCall<Class, &Interface::Method> reads the
// Variant arguments in order, passes a trailing out-pointer's value back as
// the result, and keeps the method's HRESULT.
#pragma once

#include "platform/ComPtr.h"
#include "platform/DispatchImpl.h"
#include "platform/Variant.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace orv
{

namespace detail
{

// Only non-const HRESULT-returning member functions match; any other method type fails to compile.
template <class M> struct MethodTraits;
template <class C, class... A> struct MethodTraits<HRESULT (C::*)(A...)>
{
    using Args = std::tuple<A...>;
};

// Object pointers are inputs, so putref_Colorizer(IUnknown*) reads its argument rather than
// returning one.
template <class P>
constexpr bool IsInterfacePointer = std::is_pointer_v<P>&& std::is_base_of_v<IUnknown, std::remove_pointer_t<P>>;

// A trailing parameter that receives a value rather than passing one in.
template <class P>
constexpr bool IsOutParam = std::is_pointer_v<P> && !IsInterfacePointer<P> && !std::is_same_v<P, const char*>;

// Holds an argument's value for the duration of the call.
template <class P> auto ReadArg(const std::vector<Variant>& args, size_t index)
{
    // The uint32_t case casts the integer it reads, so a negative value wraps to a large unsigned
    // one.
    if constexpr (std::is_same_v<P, int32_t>)
        return ArgInt32(args, index);
    else if constexpr (std::is_same_v<P, uint32_t>)
        return static_cast<uint32_t>(ArgInt32(args, index));
    else if constexpr (std::is_same_v<P, bool>)
        return ArgBool(args, index);
    else if constexpr (std::is_same_v<P, std::string_view>)
        return ArgString(args, index);
    else if constexpr (std::is_same_v<P, const Variant&>)
        return index < args.size() ? args[index] : Variant();
    else
    {
        static_assert(IsInterfacePointer<P>, "unsupported argument type");
        using I = std::remove_pointer_t<P>;
        // An absent argument becomes a null object, so Load's optional colorizer arrives as
        // nullptr.
        const ComPtr<IUnknown> object = HasArg(args, index) ? ArgUnknown(args, index) : ComPtr<IUnknown>();
        if constexpr (std::is_same_v<I, IUnknown>)
            return object;
        else
        {
            ComPtr<I> typed = object.template As<I>();
            // Only a present object lacking the interface fails; the message counts from one, so
            // index 0 reports argument 1.
            if (object && !typed)
                throw CComError(DISP_E_TYPEMISMATCH, "Type mismatch in argument " + std::to_string(index + 1) + ".");
            return typed;
        }
    }
}

// ComPtr holders pass their raw pointer, kept alive by the tuple until the method returns; other
// values pass as a reference to the held copy.
template <class Held> decltype(auto) PassArg(Held& held)
{
    if constexpr (requires { held.Get(); })
        return held.Get();
    else
        return (held);
}

template <class V> Variant ToVariant(V& value)
{
    if constexpr (std::is_pointer_v<V>)
    {
        using I = std::remove_pointer_t<V>;
        auto owned = ComPtr<I>::Attach(value);
        if constexpr (std::is_base_of_v<IDispatch, I>)
            return Variant(ComPtr<IDispatch>(owned.Get()));
        else
            return Variant(ComPtr<IUnknown>(owned.Get()));
    }
    else if constexpr (std::is_same_v<V, uint32_t>)
        return Variant(static_cast<int32_t>(value));
    else
        return Variant(std::move(value));
}

// Only the last parameter is checked; a method with none, such as Reset, returns nothing.
template <class Args> constexpr bool EndsWithOutParam()
{
    constexpr size_t count = std::tuple_size_v<Args>;
    if constexpr (count == 0)
        return false;
    else
        return IsOutParam<std::tuple_element_t<count - 1, Args>>;
}

template <class Self, auto Method, class Args, size_t... I>
HRESULT CallWithInputs(Self& self, std::vector<Variant>& args, Variant& result, std::index_sequence<I...>)
{
    // Every input is read before the method runs, so a mismatch in any argument throws without
    // calling it.
    auto held = std::make_tuple(ReadArg<std::tuple_element_t<I, Args>>(args, I)...);
    constexpr size_t count = std::tuple_size_v<Args>;
    if constexpr (EndsWithOutParam<Args>())
    {
        using Out = std::remove_pointer_t<std::tuple_element_t<count - 1, Args>>;
        // Value-initialised: a method that succeeds without writing it yields zero, false, null or
        // an empty string.
        Out out{};
        const HRESULT hr = (self.*Method)(PassArg(std::get<I>(held))..., &out);
        // On failure result keeps whatever the caller passed in.
        if (SUCCEEDED(hr))
            result = ToVariant(out);
        return hr;
    }
    else
        return (self.*Method)(PassArg(std::get<I>(held))...);
}

} // namespace detail

// The index sequence covers inputs only: get_LineLength(int32_t, int32_t*) gets <0>, so args[0] is
// the line and the length returns in result; put_TabSize(int32_t) also gets <0> and leaves result
// alone.
template <class Self, auto Method> HRESULT DispCall(Self& self, std::vector<Variant>& args, Variant& result)
{
    using Args = typename detail::MethodTraits<decltype(Method)>::Args;
    constexpr size_t count = std::tuple_size_v<Args>;
    if constexpr (detail::EndsWithOutParam<Args>())
        return detail::CallWithInputs<Self, Method, Args>(self, args, result, std::make_index_sequence<count - 1>{});
    else
        return detail::CallWithInputs<Self, Method, Args>(self, args, result, std::make_index_sequence<count>{});
}

} // namespace orv
