// The setup program's texts: one table, looked up by number and formatted printf-style.
#pragma once

#include "platform/Exceptions.h"

#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

namespace orv::setup
{

// The enumerator order must be the same as the order of the text table in Messages.cpp. Insert new
// messages before msgCount, never after it.
enum EMessage
{
    msgConfigCorrupt,
    msgSetupDataCorrupt,
    msgUnexpectedEnd,
    msgFatalSuffix,
    msgContactVendor,
    msgNoSupportDir,
    msgAdminRequired,
    msgUnsupportedPlatform,
    msgPlatformI386,
    msgPlatformArmhf,
    msgPlatformArm64,
    msgPlatformAmd64,
    msgNoUninstallKey,
    msgInstallingOptions,
    msgCopyingFile,
    msgUpdatingShared,
    msgFilesAtReboot,
    msgCreatingShortcuts,
    msgUpdatingRegistry,
    msgRegisteringComponents,
    msgFinalizeFailed,
    msgCommandIncomplete,
    msgInstallFailed,
    msgFinishedText,
    msgFinishedTextReboot,
    msgNoDirectory,
    msgNoTempFile,
    msgOlderExists,
    msgSameExists,
    msgFileExists,
    msgRecommendOverwrite,
    msgAskOverwrite,
    msgReadOnly,
    msgRenameFailed,
    msgFileError,
    msgModuleReturned,
    msgEntryNotFound,
    msgLoadLibraryFailed,
    msgPostRebootFailed,
    msgSetupTitle,
    msgExecFailed,
    msgCommandReturned,
    msgLoadFailed,
    msgExportNotFound,
    msgFunctionReturned,
    msgRestartQuestion,
    msgInvalidLog,
    msgUninstallAdmin,
    msgRemoveTitle,
    msgConfirmRemove,
    msgRemovingTitle,
    msgStepUnregister,
    msgStepRegistry,
    msgStepFiles,
    msgStepShortcuts,
    msgStepFolders,
    msgStepDone,
    msgRemoved,
    msgSystemError,
    msgCreateFolder,
    msgCreatingUninstall,
    msgRegistryFailed,
    msgRegistrySkipped,
    msgUnknownComponent,
    msgClientArea1,
    msgClientArea2,
    msgLinkInDestination,
    msgRefusedOutside,
    msgRemoveFailed,
    msgNotRemovedAll,
    msgLogInstallDir,
    msgLogWritable,
    msgRollingBack,
    // msgCount is not a message. It counts the enumerators above it and is used to check the table
    // size.
    msgCount
};

[[nodiscard]] const char* MessageText(EMessage id);

namespace detail
{
// std::string arguments become their c_str(), because snprintf cannot take a class object through
// its variadic arguments. Every other type is passed through by value. The pointer stays valid
// only while the argument lives, which is the whole FormatMessage call.
template <class T> auto FormatArg(const T& value)
{
    if constexpr (std::is_same_v<T, std::string>)
        return value.c_str();
    else
        return value;
}
} // namespace detail

// The message with its %-fields filled from the arguments (std::string allowed).
template <class... Args> [[nodiscard]] std::string FormatMessage(EMessage id, const Args&... args)
{
    const char* format = MessageText(id);
    if constexpr (sizeof...(Args) == 0)
        return format;
    else
    {
        // The first snprintf writes nothing and only measures the formatted length. A negative
        // result (a format error) is treated as zero length.
        int needed = std::snprintf(nullptr, 0, format, detail::FormatArg(args)...);
        // The extra byte holds the terminating NUL that snprintf always writes. For example, a
        // 12-character result needs 13 bytes.
        std::vector<char> buffer(static_cast<size_t>(needed > 0 ? needed : 0) + 1);
        std::snprintf(buffer.data(), buffer.size(), format, detail::FormatArg(args)...);
        // The NUL is left out, so the string holds exactly the formatted characters.
        return std::string(buffer.data(), buffer.size() - 1);
    }
}

// A failure that stops the operation; what() is the text shown to the user.
class CSetupError : public CException
{
public:
    using CException::CException;
    // The message text becomes what(). No arguments are filled in, so this constructor suits only
    // texts without % fields. Other texts go through FormatMessage and the inherited constructors.
    explicit CSetupError(EMessage id) : CException(MessageText(id)) {}
};

} // namespace orv::setup
