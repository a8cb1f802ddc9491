// The wrappers the objects of the model own: one automation object per
// wrapped object and kind, handed out again while the wrapped object lives.
#pragma once

#include "automation/AutoObject.h"
#include "platform/ComPtr.h"

#include <functional>
#include <memory>

namespace orv
{

// The wrapper of (object, kind): the cached one while `alive` has not expired
// (an empty `alive` means the owner forgets it explicitly), else a new one from make.
[[nodiscard]] ComPtr<IDispatch> CachedWrapper(const void* object, int kind, std::weak_ptr<const void> alive,
                                              const std::function<ComPtr<IDispatch>()>& make);

// A new wrapper of class W as the IDispatch the cache keeps.
template <class W, class... Args> [[nodiscard]] ComPtr<IDispatch> MakeWrapper(Args&&... args)
{
    ComPtr<W> wrapper = MakeComObject<W>(std::forward<Args>(args)...);
    return ComPtr<IDispatch>(wrapper->AsDispatch());
}

// Detaches and drops every wrapper of the object (a document closing, the application ending).
void ForgetWrappersOf(const void* object);

} // namespace orv
