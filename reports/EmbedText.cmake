# Writes OUTPUT, a C++ file defining orv::detail::kReportLibraryText with the
# bytes of INPUT (as hex, so no character of the script needs escaping).
file(READ ${INPUT} bytes HEX)
string(LENGTH "${bytes}" hex_length)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
math(EXPR length "${hex_length} / 2")
file(WRITE ${OUTPUT} "// Generated from reports/library.js; do not edit.\n#include <cstddef>\nnamespace orv::detail\n{\nextern const char kReportLibraryText[];\nextern const std::size_t kReportLibraryLength;\nconst char kReportLibraryText[] = {${bytes} '\\0'};\nconst std::size_t kReportLibraryLength = ${length};\n}\n")
