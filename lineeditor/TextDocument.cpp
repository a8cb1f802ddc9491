// The text model of a line editor document: storage, primitives, changes and undo
// (position tracking and navigation have files of their own).
#include "lineeditor/TextDocument.h"

#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace orv
{

namespace
{

// Written between lines unless the loaded file used a bare LF. GetText always emits this break,
// whatever the file uses.
constexpr std::string_view kLineBreak = "\r\n";
// Lower bound for clamping. Positions compare by line first, then by column.
constexpr LINEEDPOSITION kDocStart{0, 0};

[[noreturn]] void ThrowFileError(const std::filesystem::path& path)
{
    throw CFileException(path.string(), std::strerror(errno));
}

// Reads the whole file under a deny-write lock and returns exactly the bytes that were read.
std::string ReadWholeFile(const std::filesystem::path& path)
{
    // Others may read while we read, but no writer that honours the lock.
    CFileLock lock;
    if (!lock.Acquire(path, lockDenyWrite, false))
        ThrowFileError(path);
    const int fd = lock.Descriptor();
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0)
        ThrowFileError(path);
    if (!S_ISREG(info.st_mode))
        throw CFileException(path.string(), "not a regular file");
    // Lines and positions are int32, so a file of INT_MAX bytes or more is refused rather than
    // read.
    if (info.st_size >= INT_MAX)
        throw CFileException(path.string(), "file too large");
    std::string bytes(size_t(info.st_size), '\0');
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        // A read interrupted by a signal is retried instead of reported.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ThrowFileError(path);
        if (got == 0)
            break; // the file shrank while we read it
        done += size_t(got);
    }
    // If the file shrank, the result is cut to what was read. Bytes added after the fstat are not
    // read.
    bytes.resize(done);
    return bytes;
}

// Returns the column after ch, when ch starts at column. A tab moves to the next multiple of
// tabSize: with tab size 4, column 5 gives 9 - 9 % 4 = 8, and column 8 gives 12.
int NextColumn(int column, char ch, int tabSize)
{
    if (ch != '\t')
        return column + 1;
    return (column + tabSize) - ((column + tabSize) % tabSize);
}

// Ends a change and resumes recording on every path out of an undo or redo.
class CReplayScope
{
public:
    CReplayScope(CTextDocument& document, CUndoManager& undo) : m_document(document), m_undo(undo) {}
    // Runs whether the replayed action returns or throws.
    ~CReplayScope()
    {
        m_document.EndChange();
        m_undo.Resume();
    }
    CReplayScope(const CReplayScope&) = delete;
    CReplayScope& operator=(const CReplayScope&) = delete;

private:
    CTextDocument& m_document;
    CUndoManager& m_undo;
};

} // namespace

CTextDocument::CTextDocument()
{
    // The document always holds at least one line, even when empty; End() and LineCount() - 1 rely
    // on this.
    m_lines.push_back(std::make_unique<CEditLine>());
}

CTextDocument::~CTextDocument() = default;

// ---------------------------------------------------------------- whole text

void CTextDocument::SplitIntoLines(std::string_view text)
{
    // Text from the first NUL onward is dropped.
    text = text.substr(0, text.find('\0'));
    m_lines.clear();
    size_t i = 0;
    while (i < text.size())
    {
        // CR and LF each end a line. A CR directly followed by LF is one break; the LF is skipped
        // below.
        const size_t end = std::min(text.find_first_of(kLineBreak, i), text.size());
        m_lines.push_back(std::make_unique<CEditLine>(text.substr(i, end - i)));
        if (end == text.size())
            break;
        i = end + 1;
        // An LF reaching this branch cannot follow a CR, since the CR case skips it. So it is
        // bare, and it switches Save to LF breaks for the whole file.
        if (text[end] == '\n')
            m_bareLineFeeds = true;
        else if (i < text.size() && text[i] == '\n')
            ++i;
        // A break at the very end yields a final empty line: "a\r\nb\r\n" gives "a", "b", "". Save
        // drops that empty line again.
        if (i == text.size())
            m_lines.push_back(std::make_unique<CEditLine>());
    }
    // Empty input still leaves one empty line.
    if (m_lines.empty())
        m_lines.push_back(std::make_unique<CEditLine>());
}

void CTextDocument::ClearHistory()
{
    // Recorded actions refer to the old text and must never replay against new text.
    m_undo.Clear();
}

// ReadWholeFile throws before anything is changed, so a failed load keeps the current text,
// history and flags.
void CTextDocument::Load(const std::filesystem::path& path)
{
    const std::string bytes = ReadWholeFile(path);
    // The flag describes the file just read, so its line breaks are written back.
    m_bareLineFeeds = false;
    SplitIntoLines(bytes);
    ClearHistory();
    SetModified(false);
}

// Unlike Load, this leaves the modified flag untouched and sends no text-change notice to the
// client.
void CTextDocument::SetText(std::string_view text)
{
    m_bareLineFeeds = false;
    SplitIntoLines(text);
    ClearHistory();
}

// Joins lines with the break chosen by m_bareLineFeeds and omits an empty last line. So lines "a"
// and "" write "a\r\n", and a single line "a" writes "a".
void CTextDocument::Save(const std::filesystem::path& path, ClearModified clear)
{
    const std::string_view lineBreak = m_bareLineFeeds ? "\n" : kLineBreak;
    std::string bytes;
    for (size_t i = 0; i < m_lines.size(); ++i)
    {
        const bool last = i + 1 == m_lines.size();
        if (last && m_lines[i]->Length() == 0)
            break;
        bytes.append(m_lines[i]->View());
        if (!last)
            bytes.append(lineBreak);
    }
    WriteFileAtomically(path, bytes);
    // The modified flag is cleared only after WriteFileAtomically has returned, and only when the
    // caller asks.
    if (clear == ClearModified::yes)
        SetModified(false);
}

// Sets m_modified directly, so the client gets no OnModifiedChanged for this reset.
void CTextDocument::Reset()
{
    m_bareLineFeeds = false;
    m_lines.clear();
    m_lines.push_back(std::make_unique<CEditLine>());
    m_modified = false;
    ClearHistory();
}

// ---------------------------------------------------------------- flags

void CTextDocument::SetModified(bool modified)
{
    // The client is notified only when the state actually changes.
    if (m_modified == modified)
        return;
    m_modified = modified;
    if (m_client)
        m_client->OnModifiedChanged(modified);
}

void CTextDocument::SetReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    if (m_client)
        m_client->OnReadOnlyChanged(readOnly);
}

bool CTextDocument::SetTabSize(int tabSize)
{
    // NextColumn divides by the tab size, so values below 1 are refused and the old size is kept.
    if (tabSize < 1)
        return false;
    m_tabSize = tabSize;
    return true;
}

// ---------------------------------------------------------------- reading

char CTextDocument::CharAt(LINEEDPOSITION pos) const
{
    // A line out of range, or a negative column, yields NUL. A column past the line's end yields
    // the line's sentinel, so virtual space reads as that character.
    if (!IsValidLine(pos.iLine) || pos.iPos < 0)
        return '\0';
    const CEditLine& line = Line(pos.iLine);
    return pos.iPos < line.Length() ? line.Text()[pos.iPos] : CEditLine::chSentinel;
}

LINEEDPOSITION CTextDocument::End() const
{
    // The position just after the last character; this relies on the document never being empty.
    return {LineCount() - 1, m_lines.back()->Length()};
}

std::string CTextDocument::GetText(LINEEDRANGE range) const
{
    // Both ends are clamped into the document. On any line but the last, an end past the line's
    // length survives the clamp, and this is how a range reaching into virtual space picks up that
    // line's break.
    range.Normalize();
    range.Start = std::clamp(range.Start, kDocStart, End());
    range.End = std::clamp(range.End, kDocStart, End());
    range.Start.iPos = std::max(range.Start.iPos, 0);
    range.End.iPos = std::max(range.End.iPos, 0);

    std::string text;
    const auto appendFrom = [&](int line, int from, int to) {
        const CEditLine& l = Line(line);
        if (from < l.Length())
            text.append(l.View().substr(size_t(from), size_t(std::min(to, l.Length()) - from)));
    };
    const CEditLine& first = Line(range.Start.iLine);
    // On one line, a start in virtual space yields nothing. Otherwise an end past the line's end
    // adds the break: "ab" from 1 to 5 gives "b\r\n".
    if (range.Start.iLine == range.End.iLine)
    {
        if (range.Start.iPos < first.Length())
        {
            appendFrom(range.Start.iLine, range.Start.iPos, range.End.iPos);
            if (range.End.iPos > first.Length())
                text.append(kLineBreak);
        }
        return text;
    }
    // Each line crossed contributes its text and one CRLF, whatever break the file uses.
    appendFrom(range.Start.iLine, range.Start.iPos, first.Length());
    text.append(kLineBreak);
    for (int line = range.Start.iLine + 1; line < range.End.iLine; ++line)
    {
        text.append(Line(line).View());
        text.append(kLineBreak);
    }
    appendFrom(range.End.iLine, 0, range.End.iPos);
    // An end past its line's length also takes that line's break.
    if (range.End.iPos > LineLength(range.End.iLine))
        text.append(kLineBreak);
    return text;
}

// ---------------------------------------------------------------- tabs

int CTextDocument::DisplayColumn(int line, int pos) const
{
    // Returns the screen column of pos with tabs expanded; each column past the line's end counts
    // as one. With tab size 4, line "\tx" and pos 4, the characters reach column 5, and 2 virtual
    // columns make 7.
    if (pos < 0 || !IsValidLine(line))
        return std::max(pos, 0);
    const CEditLine& l = Line(line);
    int column = 0;
    for (int i = 0; i < std::min(pos, l.Length()); ++i)
        column = NextColumn(column, l.Text()[i], m_tabSize);
    return column + std::max(pos - l.Length(), 0);
}

// The inverse of DisplayColumn: returns the index of the character covering column, or a virtual
// position past the end. With tab size 4 and line "\tab", column 2 lies inside the tab and gives
// 0, column 5 gives 2, and column 8 gives 3 + 2 = 5.
int CTextDocument::PositionFromDisplay(int line, int column) const
{
    if (column < 0)
        return 0;
    if (!IsValidLine(line))
        return column;
    const CEditLine& l = Line(line);
    int reached = 0;
    for (int i = 0; i < l.Length(); ++i)
    {
        reached = NextColumn(reached, l.Text()[i], m_tabSize);
        if (reached > column)
            return i;
    }
    return l.Length() + (column - reached);
}

// Fills the line up to virtual position pos with tabs and spaces, so its end shows at the column
// pos would have had; callers pass only a pos past the line's end. With tab size 4, line "ab" and
// pos 7, the target is column 7 and the first stop is 4, giving one tab and 3 spaces. It returns
// start 2 and length 4, so the line ends at character 6, not 7.
CPadding CTextDocument::Pad(int line, int pos)
{
    CEditLine& l = *m_lines[size_t(line)];
    const int t = m_tabSize;
    const int lineEnd = DisplayColumn(line, l.Length());
    const int target = lineEnd + (pos - l.Length());
    const int firstStop = (lineEnd + t) - ((lineEnd + t) % t);
    std::string padding;
    // When no tab stop lies between the line's end and the target, spaces alone fill the gap.
    if (firstStop <= target)
        padding = std::string(size_t(1 + (target - firstStop) / t), '\t') + std::string(size_t(target % t), ' ');
    else
        padding = std::string(size_t(target - lineEnd), ' ');
    const CPadding result{l.Length(), int(padding.size())};
    l.Append(padding);
    return result;
}

// ---------------------------------------------------------------- primitives

LINEEDCHANGEINFO CTextDocument::NewChangeInfo() const
{
    // Every primitive starts from this, so watchers see the window and document of the current
    // outer change.
    LINEEDCHANGEINFO change;
    change.hWndSource = m_source;
    change.pDocument = m_interface;
    return change;
}

// Deletes the normalized, clamped range and records the removed text for undo unless recording is
// suspended. A range wholly outside the document returns early and leaves change untouched.
void CTextDocument::DeleteRange(LINEEDRANGE range, LINEEDCHANGEINFO& change)
{
    range.Normalize();
    const LINEEDPOSITION docEnd = End();
    if (range.End < kDocStart || range.Start > docEnd)
        return;
    range.Start = std::max(range.Start, kDocStart);
    range.End = std::min(range.End, docEnd);
    range.Start.iPos = std::max(range.Start.iPos, 0);
    range.End.iPos = std::max(range.End.iPos, 0);
    range.Normalize();
    // An empty range deletes one character, or the line break when it sits at or past the line's
    // end. At the document's end there is nothing to delete.
    if (range.IsEmpty())
    {
        if (range.Start == docEnd)
            return;
        const LINEEDPOSITION s = range.Start;
        range.End =
            s.iPos >= LineLength(s.iLine) ? LINEEDPOSITION{s.iLine + 1, 0} : LINEEDPOSITION{s.iLine, s.iPos + 1};
        range.End = std::min(range.End, docEnd);
    }

    const LINEEDPOSITION s = range.Start;
    const LINEEDPOSITION e = range.End;
    CEditLine& first = *m_lines[size_t(s.iLine)];
    // Within one line, a start in virtual space removes nothing, and the end is cut to the line's
    // length.
    if (s.iLine == e.iLine)
    {
        if (s.iPos < first.Length())
        {
            const int count = std::min(e.iPos, first.Length()) - s.iPos;
            if (!m_undo.IsSuspended())
                m_undo.Add(std::make_unique<CDeleteTextAction>(
                    range, std::string(first.View().substr(size_t(s.iPos), size_t(count)))));
            first.Erase(s.iPos, count);
        }
    }
    else
    {
        change.dwFlags |= lineedchgLineCount;
        CEditLine& last = *m_lines[size_t(e.iLine)];
        // Columns past the end of the last line count as its end, so the whole remainder of that
        // line is kept.
        const int tailFrom = std::min(e.iPos, last.Length());
        std::string removed;
        if (!m_undo.IsSuspended())
            removed = GetText({s, {e.iLine, tailFrom}});
        CPadding padding;
        // Joining a tail onto a start in virtual space first pads the start line, so the tail
        // lands at the column the start pointed at. With no tail to join, nothing is padded.
        if (s.iPos < first.Length())
            first.Truncate(s.iPos);
        else if (tailFrom < last.Length() && s.iPos > first.Length())
            padding = Pad(s.iLine, s.iPos);
        first.Append(last.View().substr(size_t(tailFrom)));
        // Removes every line after the start line, through the end line; the end line's remainder
        // has already moved onto the start line.
        m_lines.erase(m_lines.begin() + s.iLine + 1, m_lines.begin() + e.iLine + 1);
        if (padding.iLength != 0)
        {
            change.iPaddingStart = padding.iStart;
            change.iPaddingLength = padding.iLength;
            m_undo.Add(std::make_unique<CDeleteTextPaddedAction>(range, std::move(removed), padding));
        }
        else if (!m_undo.IsSuspended())
        {
            m_undo.Add(std::make_unique<CDeleteTextAction>(range, std::move(removed)));
        }
    }
    // The range reported is the clamped one, which can differ from what the caller passed.
    change.dwFlags |= lineedchgDeleted;
    change.DeletedRange = range;
}

// Clamps pos into the document (a line past the last goes to End()), pads a start in virtual
// space, then splices the text in. The insertion is recorded for undo unless recording is
// suspended.
void CTextDocument::InsertAt(LINEEDPOSITION pos, std::string_view text, LINEEDCHANGEINFO& change)
{
    if (text.empty())
        return;
    if (pos < kDocStart)
        pos = kDocStart;
    if (pos.iLine >= LineCount())
        pos = End();
    pos.iPos = std::max(pos.iPos, 0);
    const LINEEDPOSITION requested = pos;

    CEditLine& line = *m_lines[size_t(pos.iLine)];
    CPadding padding;
    if (pos.iPos > line.Length())
    {
        padding = Pad(pos.iLine, pos.iPos);
        change.iPaddingStart = padding.iStart;
        change.iPaddingLength = padding.iLength;
        change.iLeadingChars += padding.iLength;
        // After padding, the line ends at the padded column, which in characters is usually less
        // than the requested pos, so insertion continues from the new end.
        pos.iPos = line.Length();
    }
    change.InsertedRange.Start = pos;

    const size_t firstBreak = text.find_first_of(kLineBreak);
    const std::string_view firstSegment = text.substr(0, firstBreak);
    // The first segment and any padding stay on the starting line and are counted as leading
    // characters.
    change.iLeadingChars += int(firstSegment.size());
    if (firstBreak == std::string_view::npos)
    {
        line.Insert(pos.iPos, text);
        change.InsertedRange.End = {pos.iLine, pos.iPos + int(text.size())};
    }
    else
    {
        change.dwFlags |= lineedchgLineCount;
        // The old text after pos is cut off here and later appended to the last inserted line.
        const std::string tail(line.View().substr(size_t(pos.iPos)));
        line.Truncate(pos.iPos);
        line.Append(firstSegment);

        std::vector<std::unique_ptr<CEditLine>> added;
        size_t i = firstBreak;
        // Each break makes one new line; a break at the very end of text makes an empty line.
        // Inserting "x\r\ny" at column 2 of "ab" leaves "abx" and a new line "y" followed by the
        // old tail, with InsertedRange ending at {1, 1}.
        while (i != std::string_view::npos)
        {
            // One break is CR LF, a lone CR or a lone LF.
            i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            const size_t next = text.find_first_of(kLineBreak, i);
            added.push_back(
                std::make_unique<CEditLine>(text.substr(i, next == std::string_view::npos ? text.npos : next - i)));
            i = next;
        }
        // Counted before the tail is appended, so iTrailingChars and InsertedRange.End cover only
        // the inserted text.
        change.iCarriageReturns = int(added.size());
        CEditLine& last = *added.back();
        change.iTrailingChars = last.Length();
        change.InsertedRange.End = {pos.iLine + int(added.size()), last.Length()};
        last.Append(tail);
        m_lines.insert(m_lines.begin() + pos.iLine + 1, std::make_move_iterator(added.begin()),
                       std::make_move_iterator(added.end()));
    }
    change.dwFlags |= lineedchgInserted;

    if (m_undo.IsSuspended())
        return;
    // A padded insert also records the position as requested, before padding moved it, together
    // with the padding added.
    if (padding.iLength != 0)
        m_undo.Add(
            std::make_unique<CInsertTextPaddedAction>(change.InsertedRange, std::string(text), requested, padding));
    else
        m_undo.Add(std::make_unique<CInsertTextAction>(change.InsertedRange, std::string(text)));
}

// Completes change so watchers always receive both ranges, marks the document modified, notifies
// the client, then widens the running net extent of the outer change.
void CTextDocument::ApplyChange(LINEEDCHANGEINFO& change)
{
    // A pure insert gets an empty deleted range at its start. A pure delete gets an empty inserted
    // range where it began, or just after any padding it added.
    if (!(change.dwFlags & lineedchgDeleted))
        change.DeletedRange = {change.InsertedRange.Start, change.InsertedRange.Start};
    if (!(change.dwFlags & lineedchgInserted))
    {
        LINEEDPOSITION at = change.DeletedRange.Start;
        if (change.iPaddingLength != 0)
            at.iPos = change.iPaddingStart + change.iPaddingLength;
        change.InsertedRange = {at, at};
    }
    SetModified(true);
    if (m_client)
        m_client->OnTextChanged(change);
    if (change.dwFlags & lineedchgLineCount)
        m_net.dwFlags |= lineedendLineCount;
    const LINEEDRANGE& inserted = change.InsertedRange;
    // The first primitive of a change sets the extent outright.
    if (m_net.iFirstLineChanged == -1)
    {
        m_net.iFirstLineChanged = inserted.Start.iLine;
        m_net.iLastLineChanged = inserted.End.iLine;
    }
    else
    {
        m_net.iFirstLineChanged = std::min(m_net.iFirstLineChanged, inserted.Start.iLine);
        // The earlier last changed line is first moved through this edit, so it is compared in the
        // new line numbering.
        const LINEEDPOSITION lastLine = MovePosition({m_net.iLastLineChanged, 0}, change, InsertEdge::movesAfter);
        m_net.iLastLineChanged = std::max(lastLine.iLine, inserted.End.iLine);
    }
}

// Runs one primitive without opening a change: there is no read-only check, no undo composite and
// no end-of-change notice. These come only from an enclosing BeginChange and EndChange.
void CTextDocument::EditDelete(LINEEDRANGE range)
{
    LINEEDCHANGEINFO change = NewChangeInfo();
    DeleteRange(range, change);
    // A delete that touched nothing leaves the flags at zero and sends no notice.
    if (change.dwFlags != 0)
        ApplyChange(change);
}

void CTextDocument::EditInsert(LINEEDPOSITION pos, std::string_view text)
{
    LINEEDCHANGEINFO change = NewChangeInfo();
    InsertAt(pos, text, change);
    if (change.dwFlags != 0)
        ApplyChange(change);
}

// ---------------------------------------------------------------- changes

bool CTextDocument::BeginChange(const std::string& name, LineEdWindow source)
{
    // Nested calls only count. The read-only check, undo composite, source and net extent belong
    // to the outermost call.
    if (m_nesting > 0)
    {
        ++m_nesting;
        return true;
    }
    if (m_readOnly)
    {
        // A read-only document is edited only if the client agrees through OnQueryEdit, and
        // agreement clears the read-only state. With no client, the change is refused.
        if (!m_client || !m_client->OnQueryEdit())
            return false;
        SetReadOnly(false);
    }
    m_undo.OpenComposite(name);
    m_nesting = 1;
    m_source = source;
    // The net extent starts empty (first line -1) for each outermost change.
    m_net = {};
    m_net.hWndSource = source;
    return true;
}

void CTextDocument::EndChange()
{
    // Calls made at nesting zero are ignored. Only the outermost EndChange closes the undo
    // composite and reports.
    if (m_nesting == 0 || --m_nesting > 0)
        return;
    m_undo.CloseComposite();
    // A change that touched no text is closed without recolouring or OnEndTextChanged.
    if (m_net.iFirstLineChanged == -1)
        return;
    // Recolouring runs before the notice, so iLastLineColorized is already filled in when the
    // client sees it.
    m_net.iLastLineColorized = Recolor(m_net.iFirstLineChanged, m_net.iLastLineChanged);
    if (m_client)
        m_client->OnEndTextChanged(m_net);
}

// Wraps one edit in its own change and returns false only when BeginChange refuses. All the edit's
// primitives share one change record, so a replace reaches watchers as a single notice.
bool CTextDocument::RunEdit(const char* name, LineEdWindow source, const std::function<void(LINEEDCHANGEINFO&)>& edit)
{
    if (!BeginChange(name, source))
        return false;
    struct EndOnExit
    {
        CTextDocument& document;
        // EndChange runs even if edit throws, which keeps m_nesting balanced.
        ~EndOnExit() { document.EndChange(); }
    } endOnExit{*this};
    LINEEDCHANGEINFO change = NewChangeInfo();
    edit(change);
    if (change.dwFlags != 0)
        ApplyChange(change);
    return true;
}

bool CTextDocument::DeleteText(LINEEDRANGE range, LineEdWindow source)
{
    return RunEdit("Delete Text", source, [&](LINEEDCHANGEINFO& change) { DeleteRange(range, change); });
}

bool CTextDocument::InsertText(LINEEDPOSITION pos, std::string_view text, LineEdWindow source)
{
    return RunEdit("Insert Text", source, [&](LINEEDCHANGEINFO& change) { InsertAt(pos, text, change); });
}

bool CTextDocument::ReplaceText(LINEEDRANGE range, std::string_view text, LineEdWindow source)
{
    range.Normalize();
    // An empty range becomes a plain insert, recorded under "Insert Text".
    if (range.IsEmpty())
        return InsertText(range.Start, text, source);
    return RunEdit("Replace Text", source, [&](LINEEDCHANGEINFO& change) {
        DeleteRange(range, change);
        LINEEDPOSITION at = range.Start;
        // If the delete padded the start line, the text goes right after the padding, which is
        // where the joined tail now begins.
        if (change.iPaddingLength != 0)
            at.iPos = change.iPaddingStart + change.iPaddingLength;
        InsertAt(at, text, change);
    });
}

// ---------------------------------------------------------------- undo

bool CTextDocument::Replay(LineEdWindow source, bool undo)
{
    if (undo ? !CanUndo() : !CanRedo())
        return false;
    // Recording is suspended before the change opens, so the actions replayed here are not
    // recorded again as new ones.
    m_undo.Suspend();
    if (!BeginChange({}, source))
    {
        // A refused change must still resume recording here, because no scope exists yet to do it.
        m_undo.Resume();
        return false;
    }
    CReplayScope scope(*this, m_undo);
    if (undo)
    {
        // The undo cursor moves only after the action has replayed. If the action throws, the
        // scope still ends the change and resumes recording, and the cursor stays put.
        m_undo.NextUndo()->Undo(*this);
        m_undo.StepBack();
    }
    else
    {
        m_undo.NextRedo()->Redo(*this);
        m_undo.StepForward();
    }
    return true;
}

bool CTextDocument::Undo(LineEdWindow source)
{
    return Replay(source, true);
}

bool CTextDocument::Redo(LineEdWindow source)
{
    return Replay(source, false);
}

// ---------------------------------------------------------------- colour

int CTextDocument::Recolor(int first, int last)
{
    // Colours lines from first onward and returns the last line coloured, or -1 when there is no
    // colorizer or no line to colour.
    if (!m_colorizer)
        return -1;
    first = std::max(first, 0);
    // The state carried in is that of the line just above first, or 0 at the top of the document.
    uint32_t previous = first > 0 && first <= LineCount() ? Line(first - 1).m_dwStateFlags : 0;
    int coloured = -1;
    for (int i = first; i < LineCount(); ++i)
    {
        CEditLine& line = *m_lines[size_t(i)];
        const bool stateMayDiffer = m_colorizer(i, line, previous);
        coloured = i;
        // Colouring goes past last until a line reports that its outgoing state cannot differ,
        // since a changed state alters the lines below it. With last set to -1, it runs to the end
        // of the document.
        if (last != -1 && i >= last && !stateMayDiffer)
            break;
        previous = line.m_dwStateFlags;
    }
    return coloured;
}

} // namespace orv
