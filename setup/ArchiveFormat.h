// Byte layout of the archive appended to the setup program: magics, record sizes, flag bits.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orv::setup
{

inline constexpr uint32_t kTrailerMarker = 0xCEEF1111;
inline constexpr uint32_t kNoArchive = 0xFFFFFFFF;
inline constexpr size_t kTrailerSearch = 8192;
inline constexpr uint32_t kArchiveMagic = 0x4154464F; // "OFTA" read little-endian
inline constexpr size_t kArchiveHeaderSize = 16;

inline constexpr uint32_t kSupportTag = 0x4C465553;    // "SUFL"
inline constexpr uint32_t kSupportEndTag = 0x4C465545; // "EUFL"
inline constexpr uint32_t kSupportReference = 0xFFFFFFFF;

inline constexpr uint32_t kConfigMagic = 0xCEEFBACE;
inline constexpr uint32_t kConfigVersion = 1;
inline constexpr uint32_t kComponentMagic = 0xCEFF0010;
inline constexpr uint32_t kFileMagic = 0xCEFFF11E;
inline constexpr uint32_t kShortcutMagic = 0xCEF12222;
inline constexpr uint32_t kRegistryMagic = 0xCEF13333;
inline constexpr uint32_t kCommandMagic = 0xCEF14444;
inline constexpr uint32_t kEntryMagic = 0xCEFFF12F;

// Sizes in 32-bit words, magic included.
inline constexpr size_t kHeaderWords = 21;
inline constexpr size_t kComponentWords = 12;
inline constexpr size_t kFileWords = 11;
inline constexpr size_t kShortcutWords = 9;
inline constexpr size_t kRegistryWords = 7;
inline constexpr size_t kCommandWords = 8;

// File entry flags byte.
inline constexpr uint8_t kStorageMask = 0x0F;
inline constexpr uint8_t kStorageInline = 1;
inline constexpr uint8_t kStorageBeside = 2;
inline constexpr uint8_t kEntryDeflated = 0x80;

// Setup flags (header index 13) and platform bits (header index 14, file record index 4).
inline constexpr uint32_t kSetupAdminRequired = 8;
// Each platform bit stands for Linux on one processor architecture.
inline constexpr uint32_t kPlatformI386 = 1;
inline constexpr uint32_t kPlatformArmhf = 2;
inline constexpr uint32_t kPlatformArm64 = 4;
inline constexpr uint32_t kPlatformAmd64 = 8;
inline constexpr uint32_t kPlatformsAll = 0xFFFFFF;

// The platform this program was built for.
#if defined(__i386__)
inline constexpr uint32_t kThisPlatform = kPlatformI386;
#elif defined(__arm__)
inline constexpr uint32_t kThisPlatform = kPlatformArmhf;
#elif defined(__aarch64__)
inline constexpr uint32_t kThisPlatform = kPlatformArm64;
#else
inline constexpr uint32_t kThisPlatform = kPlatformAmd64;
#endif

// Component flags.
inline constexpr uint32_t kComponentShown = 1;
inline constexpr uint32_t kComponentSelected = 2;
inline constexpr uint32_t kComponentAlways = 8;

// Overwrite rule of a file record.
inline constexpr uint32_t kOverwriteModeMask = 0xFF;
enum EOverwriteMode : uint32_t
{
    overwriteAlways = 0,
    overwriteNever = 1,
    overwriteByTime = 2,
    overwriteByVersion = 3,
};
inline constexpr uint32_t kOverwriteKeepSame = 1u << 30;
inline constexpr uint32_t kOverwriteAsk = 1u << 31;

// Install flags of a file record.
inline constexpr uint32_t kInstallSelfRegister = 1;
inline constexpr uint32_t kInstallReadOnlySilent = 8; // overwrite a read-only file without asking
inline constexpr uint32_t kInstallPermanent = 32;

// File attributes: read-only and archive flags in the low bits, the POSIX permissions above them.
inline constexpr uint32_t kAttributeReadOnly = 0x01;
inline constexpr uint32_t kAttributeArchive = 0x20;
inline constexpr unsigned kAttributeModeShift = 16;
inline constexpr uint32_t kAttributeModeMask = 0xFFF;

enum ESharing : uint32_t
{
    sharingNone = 0,
    sharingCount = 1,
    sharingOwner = 2,
    sharingCountKeep = 3,
};

enum EShortcutKind : uint32_t
{
    shortcutLauncher = 0,
    shortcutLink = 1,
};

// Registry value types (record index 3).
inline constexpr uint32_t kRegString = 1;
inline constexpr uint32_t kRegBinary = 3;
inline constexpr uint32_t kRegDword = 4;
// Registry uninstall flags.
inline constexpr uint32_t kRegRemove = 1;
inline constexpr uint32_t kRegRemoveTree = 2;

enum ECommandKind : uint32_t
{
    commandRun = 1,
    commandCall = 2,
};
inline constexpr uint32_t kCommandPhases = 6;

} // namespace orv::setup
