// The bytes a match can start with: what a scan's prefilter needs to skip
// positions where an expression cannot match.
#pragma once

#include "expressions/GrepNode.h"

namespace orv
{

// The bytes that any match of the chain starting at `first` that consumes at
// least one character can start with (the byte at the match's start
// position). Never misses one; may hold more, up to every byte when the
// expression cannot be bounded (`?`, `*`, `^-` first).
[[nodiscard]] GrepByteSet FirstBytes(const CGrepNode& first, GrepCase textCase);

// Adds the first bytes of the chain to `bytes`; returns whether the whole chain
// can match without consuming anything.
bool AddChainFirstBytes(const CGrepNode& first, GrepByteSet& bytes, GrepCase textCase);

} // namespace orv
