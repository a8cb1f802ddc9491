// The library's module lock, and the base that lets each live object keep the
// library loaded.
#pragma once

#include "platform/ClassFactory.h"

#include <optional>

namespace orv
{

[[nodiscard]] CModuleLock& LineEdModule();

class CModuleObject
{
public:
    CModuleObject() : m_moduleRef(std::in_place, LineEdModule()) {}
    // The library's own standard objects live until unload and must not hold it.
    void DetachFromModule() { m_moduleRef.reset(); }

private:
    std::optional<CModuleRef> m_moduleRef;
};

} // namespace orv
