// The JSON form of TokenSets: what `tokenset export` prints and `tokenset
// import` reads back. Kept apart from the command so it can be fuzzed.
#pragma once

#include "documents/TokenDoc.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <istream>
#include <optional>
#include <string>

namespace orv::cli
{

using Json = nlohmann::ordered_json;

// "Strict", "Smart", "Fast" (any case) or "all".
[[nodiscard]] std::optional<uint32_t> ScanTypeFromText(const std::string& text);

[[nodiscard]] Json DocToJson(const CTokenDoc& doc);
// Fills an empty document; bad members throw InputError naming the member.
void DocFromJson(const Json& json, CTokenDoc& doc);
// Throws InputError "not valid JSON: ..." for text that does not parse,
// numbers out of range included.
[[nodiscard]] Json ParseTokenSetJson(std::istream& in);

} // namespace orv::cli
