// orvane-cli filetypes: lists the machine-wide file types and imports registry exports.
#include "cli/Command.h"
#include "filetypes/FileTypeRegistry.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>

namespace orv::cli
{
namespace
{

using Json = nlohmann::ordered_json;

void PrintJson(const CFileTypeRegistry& registry)
{
    Json types = Json::array();
    for (const CFileType& type : registry.Types())
        types.push_back({{"name", type.Name()},
                         {"extensions", type.Extensions()},
                         {"startComment", type.StartComment()},
                         {"endComment", type.EndComment()},
                         {"tabSize", type.TabSize()}});
    const Json document{{"fileTypes", std::move(types)},
                        {"ignoreFileTypes", registry.TypesToExclude()},
                        {"tokenFilePath", registry.TokenFilePath()}};
    std::cout << document.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

void PrintText(const CFileTypeRegistry& registry)
{
    std::cout << "NAME\tEXTENSIONS\tSTART COMMENT\tEND COMMENT\tTAB SIZE\n";
    for (const CFileType& type : registry.Types())
        std::cout << type.Name() << '\t' << type.Extensions() << '\t' << type.StartComment() << '\t'
                  << type.EndComment() << '\t' << type.TabSize() << '\n';
    std::cout << "IgnoreFileTypes: " << registry.TypesToExclude() << '\n'
              << "TokenFilePath: " << registry.TokenFilePath() << '\n';
}

Runner SetupFileTypes(CLI::App& command)
{
    command.require_subcommand(1);

    auto json = std::make_shared<bool>(false);
    CLI::App* list = command.add_subcommand("list", "List the file types in registry order and IgnoreFileTypes");
    list->add_flag("--json", *json, "Print one JSON document instead of a table");

    auto regFile = std::make_shared<std::string>();
    CLI::App* import = command.add_subcommand(
        "import", "Import a registry export (REGEDIT4 text) into the hive; %ORVANE_DATA% in its strings "
                  "becomes the folder that holds the file");
    import->add_option("FILE.reg", *regFile, "The registry export")->required();

    CLI::App* defaults = command.add_subcommand(
        "import-defaults", "Import the bundled filetypes.reg ($ORVANE_DATA_DIR, the installed share/orvane, "
                           "or the source tree's data/)");

    return [=] {
        if (list->parsed())
        {
            CFileTypeRegistry registry;
            registry.Load();
            *json ? PrintJson(registry) : PrintText(registry);
        }
        else if (import->parsed())
            ImportFileTypesReg(*regFile);
        else if (defaults->parsed())
            ImportFileTypesReg(DefaultFileTypesReg());
        return int(exitSuccess);
    };
}

const bool registered =
    RegisterCommand("filetypes", "List the file types, or import them from a registry export", SetupFileTypes);

} // namespace
} // namespace orv::cli
