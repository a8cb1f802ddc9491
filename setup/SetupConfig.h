// The installation script held by the configuration stream, with every string resolved.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv::setup
{

struct CSetupHeader
{
    uint32_t version = 1;
    std::string productName;
    std::string companyName;
    std::string defaultInstallDir;
    std::string appName;
    std::string windowTitle;
    std::string string7;
    std::string licence;
    std::array<uint32_t, 4> colors{};
    uint32_t flags = 0;
    uint32_t platforms = 0;
    uint32_t componentCount = 0;
    uint32_t fileCount = 0;
    std::string appExe;
    std::string uninstallDir;
    std::string string19;
    std::string string20;
};

struct CFileRecord
{
    std::string name;
    std::string folder;
    uint32_t overwrite = 0;
    uint32_t platforms = 0;
    uint32_t installFlags = 0;
    uint32_t attributes = 0;
    uint32_t size = 0;
    uint64_t time = 0; // FILETIME: 100 ns ticks since 1601-01-01 UTC
    uint32_t sharing = 0;
    uint32_t entry = 0; // position in the archive's offset table, assigned depth-first
};

struct CShortcutRecord
{
    uint32_t kind = 0;
    std::string target;
    std::string path;
    std::string string4; // our use: the display name of the entry
    std::string arguments;
    std::string string6; // our use: the icon
    uint32_t number7 = 0;
    std::string string8; // our use: the comment
};

struct CRegistryRecord
{
    std::string key;
    std::string name;
    uint32_t type = 1;
    uint32_t number = 0;
    std::string data;
    uint32_t uninstallFlags = 0;
};

struct CCommandRecord
{
    uint32_t kind = 1;
    uint32_t phase = 0;
    std::string module;
    std::string function;
    std::string arguments;
    std::string status;
    std::string string7;
};

struct CComponent
{
    std::string id;
    std::string name;
    std::string description;
    std::string needs;
    std::string owner;
    uint32_t flags = 0;
    std::vector<CFileRecord> files;
    std::vector<CShortcutRecord> shortcuts;
    std::vector<CRegistryRecord> registry;
    std::vector<CCommandRecord> commands;
    std::vector<std::unique_ptr<CComponent>> children;
    const CComponent* parent = nullptr;
};

struct CSetupConfig
{
    CSetupHeader header;
    std::vector<std::unique_ptr<CComponent>> components;
};

// Calls fn(component) for every component, parents before their children, in stored order.
template <class Fn> void ForEachComponent(const std::vector<std::unique_ptr<CComponent>>& list, Fn&& fn)
{
    for (const auto& component : list)
    {
        fn(*component);
        ForEachComponent(component->children, fn);
    }
}

} // namespace orv::setup
