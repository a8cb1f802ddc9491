// The setup program as built: it needs no Qt library (the window front end is a support
// library it loads when it can), and it exports the installer for that library.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <elf.h>

#include <cstring>
#include <set>
#include <string>

namespace orv::setup::test
{
namespace
{

struct CDynamicNames
{
    std::set<std::string> needed;   // DT_NEEDED entries
    std::set<std::string> exported; // defined symbols of the dynamic symbol table
};

// Reads a 64-bit ELF file's dynamic section and dynamic symbols.
CDynamicNames ReadDynamicNames(const std::string& bytes)
{
    CDynamicNames names;
    auto at = [&](size_t offset, size_t size) {
        if (offset > bytes.size() || bytes.size() - offset < size)
            throw std::runtime_error("truncated ELF file");
        return bytes.data() + offset;
    };
    Elf64_Ehdr header;
    std::memcpy(&header, at(0, sizeof header), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        throw std::runtime_error("not a 64-bit ELF file");
    auto section = [&](size_t index) {
        Elf64_Shdr s;
        std::memcpy(&s, at(header.e_shoff + index * header.e_shentsize, sizeof s), sizeof s);
        return s;
    };
    for (size_t i = 0; i < header.e_shnum; ++i)
    {
        const Elf64_Shdr s = section(i);
        const Elf64_Shdr strings = section(s.sh_link);
        auto text = [&](size_t offset) { return std::string(at(strings.sh_offset + offset, 1)); };
        if (s.sh_type == SHT_DYNAMIC)
            for (size_t n = 0; n < s.sh_size / sizeof(Elf64_Dyn); ++n)
            {
                Elf64_Dyn entry;
                std::memcpy(&entry, at(s.sh_offset + n * sizeof entry, sizeof entry), sizeof entry);
                if (entry.d_tag == DT_NEEDED)
                    names.needed.insert(text(entry.d_un.d_val));
            }
        if (s.sh_type == SHT_DYNSYM)
            for (size_t n = 0; n < s.sh_size / sizeof(Elf64_Sym); ++n)
            {
                Elf64_Sym symbol;
                std::memcpy(&symbol, at(s.sh_offset + n * sizeof symbol, sizeof symbol), sizeof symbol);
                if (symbol.st_shndx != SHN_UNDEF)
                    names.exported.insert(text(symbol.st_name));
            }
    }
    return names;
}

TEST(SetupProgram, LinksNoQtAndExportsTheInstallerForItsWindows)
{
    const CDynamicNames names = ReadDynamicNames(orv::test::ReadFile(SETUP_PROGRAM));
    EXPECT_TRUE(names.needed.count("libc.so.6")) << "the dynamic section was not read";
    for (const std::string& library : names.needed)
        EXPECT_EQ(library.find("Qt"), std::string::npos) << library;
    // What the wizard calls: the installer's steps and the prompt it asks through.
    for (const char* symbol : {"_ZN3orv5setup10CInstaller7InstallEb", "_ZN3orv6PromptERKNSt7__cxx1112basic_"
                                                                      "stringIcSt11char_traitsIcESaIcEEEj"})
        EXPECT_TRUE(names.exported.count(symbol)) << symbol;
}

} // namespace
} // namespace orv::setup::test
