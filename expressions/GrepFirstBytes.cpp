// First bytes of a chain: nodes that can match empty let the next node's bytes through.
#include "expressions/GrepFirstBytes.h"

namespace orv
{

bool AddChainFirstBytes(const CGrepNode& first, GrepByteSet& bytes, GrepCase textCase)
{
    for (const CGrepNode* node = &first; node != nullptr; node = node->Successor())
        if (!node->AddFirstBytes(bytes, textCase))
            return false;
    return true;
}

GrepByteSet FirstBytes(const CGrepNode& first, GrepCase textCase)
{
    GrepByteSet bytes;
    (void)AddChainFirstBytes(first, bytes, textCase);
    return bytes;
}

} // namespace orv
