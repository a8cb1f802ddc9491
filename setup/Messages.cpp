// The texts of the setup program, in the order of EMessage.
#include "setup/Messages.h"

#include <iterator>

namespace orv::setup
{
namespace
{

// The program's own texts, byte for byte with their typos ("Adminstrator"); those from
// "Setup is creating the uninstall files..." on are ours.
constexpr const char* kTexts[] = {
    "Configuration data is corrupt.",
    "Setup Data Corrupt",
    "Unexpected end of stream",
    "\r\n\r\nSetup may be incomplete or corrupt and will now terminate.\r\n",
    "Please contact your software vendor for a new setup program.",
    "Unable to create temporary support directory",
    "The application must be installed by an administrator.\r\nPlease contact your System "
    "Adminstrator",
    "<appname> is not supported on this platform.\r\nThis product can be installed on the "
    "following platforms only:\r\n\r\n",
    "Linux on 32-bit PCs (i386)",
    "Linux on 32-bit ARM (armhf)",
    "Linux on 64-bit ARM (arm64)",
    "Linux on 64-bit PCs (amd64)",
    "Unable to create uninstall registry entries",
    "Installing options:\r\n",
    "Copying File:",
    "Setup is updating shared files...",
    "Files to be updated at reboot:\r\n",
    "Setup is creating program shortcuts...",
    "Setup is updating the system registry...",
    "Setup is registering components...",
    "Warning: failed to finalize self-registration of modules.",
    "\r\n\r\nSetup may not have completed successfully.",
    "Setup did not successfully install <appname> to your computer.  You must re-run setup "
    "before attempting to use this product.",
    "Setup has finished installing <appname>.",
    "Setup has finished installing <appname>.  Some files will be replaced when the computer "
    "restarts.",
    "Unable to create directory %s",
    "Unable to create temporary file in directory %s",
    "An older version of this file already exists.",
    "The same version of this file already exists.",
    "This file already exists.",
    "  Setup recommends overwriting this file.",
    "\r\n\r\nDo want to overwrite this file?",
    "%s\r\n\r\nThis file is read only.  Do you want setup to overwrite this file?",
    "Couldn't rename the temporary file %s to %s (0x%.8x).",
    "The following error occured while trying to install the file %s\r\n%s",
    "%s returned 0x%.8x",
    "Entry point '%s' not found in module.",
    "LoadLibrary failed.  GetLastError=0x%.8x",
    "Warning, failed to self-register module '%s'.  Any recently installed applications may "
    "not function correctly.",
    "Setup",
    "Failed to execute the following command:\r\n\r\n",
    "Command: %s %s\r\n\r\nReturned: 0x%.8x",
    "Failed to load library '%s', GetLastError=0x%.8x",
    "Entry point '%s' not found in library '%s', GetLastError=0x%.8x",
    "The function '%s' in module '%s' returned %i",
    "You need to restart the computer before using this product.  Would you like to restart "
    "your computer now?",
    "Invalid or currupt uninstall log file",
    "The application can only be uninstalled by an administrator.\r\nPlease contact your System "
    "Adminstrator",
    "Remove <appname>",
    "Are you sure you want to completely remove <appname> and all of it's components.",
    "Removing <appname>",
    "Unregistering Components...",
    "Undoing Registry Changes...",
    "Removing Files...",
    "Removing Short Cuts...",
    "Removing Folders...",
    "OK",
    "<appname> has been successfully removed from you computer.",
    "%s\r\nError 0x%.8x - %s",
    "The folder %s does not exist, do you want to create it?",
    "Setup is creating the uninstall files...",
    "Unable to write the registry value %s of the key %s",
    "Skipped the registry value %s of the key %s: only an administrator can write it.",
    "There is no component named %s.",
    "Setup will install <appname> in the following folder.",
    "To install into a different folder, type its path or choose Browse and select another folder.",
    "Setup does not write through %s: it is a symbolic link or not a folder, and may lead outside %s.",
    "Not removed: %s lies outside the folders setup installs into.",
    "Not removed: %s (%s)",
    "<appname> could not be removed completely from your computer:\r\n",
    "The uninstall log %s names %s as the installation folder; nothing was removed.",
    "The uninstall log %s can be changed by other users; nothing was removed.",
    "Setup is removing what it installed so far...",
};

// Texts are matched to EMessage only by their position. A new message needs its text inserted at
// the same index as its enumerator, before msgCount. A missing or extra text stops the build here,
// but two swapped texts still compile and show the wrong message. Texts with %s, %.8x or %i are
// printf formats filled by FormatMessage, so their fields must match the arguments each caller
// passes.
static_assert(std::size(kTexts) == msgCount, "one text per message");

} // namespace

// There is no range check. id must be an enumerator below msgCount, because msgCount itself, or
// any number cast to EMessage at or past it, reads beyond the table. The pointer refers to a
// string literal, so it stays valid for the whole run and must not be freed.
const char* MessageText(EMessage id)
{
    // The enumerators have no explicit values, so the cast gives the position from zero. For
    // example, msgConfigCorrupt is 0 and selects the first text, and msgUnexpectedEnd is 2 and
    // selects the third. <appname> placeholders are returned unchanged, because nothing here
    // replaces them.
    return kTexts[static_cast<size_t>(id)];
}

} // namespace orv::setup
