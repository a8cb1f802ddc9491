// CGrepNode: the chain matcher. The continuation of every node is the next
// node of the loop; the only backtracking (a `*` with a successor trying
// longer extensions) is kept on the cursor's trial stack, so neither long
// chains nor long texts deepen the call stack.
#include "expressions/GrepNode.h"

#include "expressions/GrepNodes.h"

#include <atomic>

namespace orv
{

CGrepNode::CGrepNode(GrepNodeKind kind) : m_serial(NextSerial()), m_kind(kind) {}

std::uint64_t CGrepNode::NextSerial()
{
    static std::atomic<std::uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

CGrepNode::~CGrepNode()
{
    // Unlink the chain node by node so a long chain is not destroyed recursively.
    std::unique_ptr<CGrepNode> next = std::move(m_successor);
    while (next)
        next = std::move(next->m_successor);
}

bool CGrepNode::Match(CGrepTextCursor& cursor) const
{
    const std::size_t base = cursor.m_trials.size();
    const CGrepTextCursor::Position origin = cursor.Mark();
    const CGrepNode* node = this;
    while (node != nullptr)
    {
        bool matched = false;
        if (node->m_kind == GrepNodeKind::anyString && node->m_successor)
        {
            // The wildcard covers at least one character; the rest of the chain
            // is tried after each extension, the shortest first.
            const auto& wildcard = static_cast<const CGrepAnyString&>(*node);
            if (!cursor.AtDocumentEnd())
            {
                cursor.Next();
                matched = !cursor.KnownToFail(wildcard, cursor.Text());
                if (matched)
                    cursor.m_trials.push_back({&wildcard, cursor.Text(), cursor.Text()});
            }
        }
        else
        {
            matched = node->MatchOwn(cursor);
        }
        node = matched ? node->Successor() : NextTrial(cursor, base);
        if (!matched && node == nullptr)
        {
            cursor.Rewind(origin);
            return false;
        }
    }
    cursor.m_trials.resize(base);
    return true;
}

// The rest of the chain failed: extend the most recent wildcard by one more
// character and return the node to continue with, or null when every wildcard
// of this match has run out of text.
const CGrepNode* CGrepNode::NextTrial(CGrepTextCursor& cursor, std::size_t base)
{
    while (cursor.m_trials.size() > base)
    {
        CGrepTextCursor::Trial& trial = cursor.m_trials.back();
        cursor.Rewind(trial.current);
        if (!cursor.AtDocumentEnd())
        {
            cursor.Next();
            trial.current = cursor.Text();
            if (!cursor.KnownToFail(*trial.wildcard, trial.current))
                return trial.wildcard->Successor();
        }
        cursor.RecordFailure(*trial.wildcard, trial.first);
        cursor.m_trials.pop_back();
    }
    return nullptr;
}

// Kinds that can start with any byte (`?`, `*`, `^-`) keep this.
bool CGrepNode::AddFirstBytes(GrepByteSet& bytes, GrepCase) const
{
    bytes.set();
    return true;
}

void CGrepNode::Describe(std::string& text) const
{
    for (const CGrepNode* node = this; node != nullptr; node = node->Successor())
    {
        if (node != this)
            text += " then ";
        node->DescribeOwn(text);
    }
}

} // namespace orv
