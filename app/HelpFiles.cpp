// Locating the help pages and reading their What's This texts.
#include "app/HelpFiles.h"

#include "filetypes/DataFolder.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace orv
{

std::filesystem::path FindHelpFolder(const std::filesystem::path& programFolder)
{
    // The folder is the parent of the default topic page that FindDataFile finds. It is empty when
    // no such page is found.
    const std::filesystem::path page = FindDataFile(std::filesystem::path("help") / kHelpDefaultTopic, programFolder);
    return page.empty() ? page : page.parent_path();
}

namespace
{

// Drops <a ...> and </a>, keeping what they enclose.
std::string WithoutLinks(std::string_view html)
{
    std::string text;
    for (size_t at = 0; at < html.size();)
    {
        const bool opening = html.compare(at, 3, "<a ") == 0;
        if (opening || html.compare(at, 4, "</a>") == 0)
        {
            // An unterminated tag drops the rest of the text.
            const size_t end = html.find('>', at);
            at = end == std::string_view::npos ? html.size() : end + 1;
            continue;
        }
        text += html[at++];
    }
    return text;
}

std::string CollapseSpaces(std::string_view text)
{
    std::string result;
    bool space = false;
    for (const char c : text)
    {
        // Each run of whitespace becomes one space, and leading and trailing whitespace is
        // dropped. For example, "  a \n b  " becomes "a b".
        if (std::isspace(static_cast<unsigned char>(c)))
        {
            space = !result.empty();
            continue;
        }
        if (space)
            result += ' ';
        space = false;
        result += c;
    }
    return result;
}

} // namespace

std::string HelpElementText(std::string_view html, std::string_view id)
{
    const std::string attribute = "id=\"" + std::string(id) + "\"";
    // The element is found from its id attribute by stepping back to the nearest '<'. Its name
    // runs up to whitespace or '>'. Its content starts after the next '>' and ends at the first
    // closing tag of that name. For example, `<p id="x">Hi <a href="y">there</a></p>` gives "Hi
    // there".
    const size_t at = html.find(attribute);
    const size_t open = at == std::string_view::npos ? at : html.rfind('<', at);
    if (open == std::string_view::npos)
        return {};
    const size_t nameEnd = html.find_first_of(" \t\r\n>", open + 1);
    const size_t contentStart = html.find('>', at);
    if (nameEnd == std::string_view::npos || contentStart == std::string_view::npos)
        return {};
    // The pages never nest an element with an id inside one of its own kind.
    const std::string closing = "</" + std::string(html.substr(open + 1, nameEnd - open - 1));
    const size_t close = html.find(closing, contentStart);
    if (close == std::string_view::npos)
        return {};
    return CollapseSpaces(WithoutLinks(html.substr(contentStart + 1, close - contentStart - 1)));
}

SHelpTopic SplitHelpTopic(std::string_view topic)
{
    // The text is split at the first '#'. "page.html#sec" gives "page.html" and "sec", and text
    // without a '#' gives an empty second part.
    const size_t hash = topic.find('#');
    if (hash == std::string_view::npos)
        return {std::string(topic), {}};
    return {std::string(topic.substr(0, hash)), std::string(topic.substr(hash + 1))};
}

} // namespace orv
