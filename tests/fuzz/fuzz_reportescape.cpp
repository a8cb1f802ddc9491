// Fuzzes the report writer's HTML escaping: whatever the bytes, the output
// holds no raw < > " ' (so it is safe as character data and inside an
// attribute of either quote), every & starts one of the five entities the
// writer uses, and decoding them gives back the input byte for byte (other
// bytes, NUL and invalid UTF-8 included, pass through unchanged).
#include "reports/ReportWriter.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace
{

struct SEntity
{
    std::string_view text;
    char decoded;
};

constexpr SEntity kEntities[] = {
    {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''},
};

std::string Decode(std::string_view html)
{
    std::string out;
    while (!html.empty())
    {
        const char c = html.front();
        if (c == '<' || c == '>' || c == '"' || c == '\'')
            std::abort(); // raw markup or quote
        if (c != '&')
        {
            out += c;
            html.remove_prefix(1);
            continue;
        }
        const SEntity* entity = nullptr;
        for (const auto& candidate : kEntities)
            if (html.starts_with(candidate.text))
                entity = &candidate;
        if (!entity)
            std::abort(); // an & that starts no entity
        out += entity->decoded;
        html.remove_prefix(entity->text.size());
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (Decode(orv::EscapeHtml(text)) != text)
        std::abort();
    return 0;
}
