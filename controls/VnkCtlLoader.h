// The loader class: a component with no behaviour of its own. A host takes its
// class object and locks it, which keeps the library and its window classes
// loaded.
#pragma once

#include "controls/MessageTable.h"
#include "controls/VnkCtlInterfaces.h"
#include "platform/DispatchImpl.h"

#include <span>

namespace orv
{

inline constexpr const char* kLoaderDescription = "VnkCtl Loader Class";
inline constexpr const char* kLoaderTypeLibName = "OrvaneStdObjects";
inline constexpr const char* kLoaderHelpString = "Vennick Software Control Library";
inline constexpr const char* kLoaderThreadingModel = "Apartment";

class CVnkCtlLoader final : public CDispatchImpl<CVnkCtlLoader, IVnkCtlLoader>
{
public:
    [[nodiscard]] static std::span<const DispatchMember<CVnkCtlLoader>> DispatchTable() { return {}; }

private:
    CModuleRef m_moduleRef{VnkCtlModule()};
};

} // namespace orv
