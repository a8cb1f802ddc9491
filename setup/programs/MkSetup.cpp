// mksetup: appends an archive built from a setup script and its files to the setup program.
#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "setup/ArchiveWriter.h"
#include "setup/FileHandle.h"
#include "setup/SetupScript.h"
#include "setup/VersionRecord.h"

#include <CLI/CLI.hpp>

#include <iostream>

// Marks mksetup as a program (type 1), with build number 0.
ORV_VERSION_RECORD(ORVANE_VERSION_MAJOR, ORVANE_VERSION_MINOR, ORVANE_VERSION_PATCH, 0, 1);

namespace fs = std::filesystem;
using namespace orv::setup;

int main(int argc, char** argv)
{
    CLI::App app{"Builds a setup program: appends an archive made from a setup script (see "
                 "docs/SETUP.md) and the files it names to the setup program.",
                 "mksetup"};
    std::string script;
    std::string program;
    std::string output;
    std::string base;
    bool cfgOnly = false;
    app.add_option("script", script, "the setup script")->required()->check(CLI::ExistingFile);
    app.add_option("-p,--program", program, "the setup program the archive is appended to")->check(CLI::ExistingFile);
    app.add_option("-o,--output", output, "the setup program to write")->required();
    app.add_option("-C,--base", base, "folder relative source paths start from (default: the script's folder)");
    app.add_flag("--cfg", cfgOnly, "write the archive alone, as a setup.cfg to place beside setup");
    app.set_version_flag("--version", std::string("mksetup ") + ORVANE_VERSION);
    CLI11_PARSE(app, argc, argv);
    // Exits with 2, the same code as a failure to build, when there is neither a program to extend
    // nor --cfg.
    if (program.empty() && !cfgOnly)
    {
        std::cerr << "mksetup: --program is required unless --cfg is given\n";
        return 2;
    }

    try
    {
        fs::path scriptPath(script);
        // Relative source paths in the script resolve against the script's own folder unless -C
        // names another folder.
        fs::path baseDir = base.empty() ? scriptPath.parent_path() : fs::path(base);
        CSetupScript parsed = ParseSetupScript(ReadWholeFile(scriptPath), script, baseDir);
        fs::path out(output);
        // Entries stored beside the setup program are written next to the output, each as its own
        // 0644 file, before the main output.
        for (const CEntrySource& entry : parsed.entries)
            if (entry.storage == storageBeside)
                orv::WriteFileAtomically(out.parent_path() / entry.besideName, entry.data, 0644);
        if (cfgOnly)
            orv::WriteFileAtomically(out, BuildArchive(0, parsed.support, parsed.config, parsed.entries), 0644);
        else
            orv::WriteFileAtomically(
                out, BuildSetupProgram(ReadWholeFile(program), parsed.support, parsed.config, parsed.entries), 0755);
    }
    catch (const std::exception& e)
    {
        // Any failure to read, parse or write ends with exit code 2 and the exception's message.
        std::cerr << "mksetup: " << e.what() << '\n';
        return 2;
    }
    return 0;
}
