// Fuzzes the clipboard payloads the desktop program pastes. Input: a selector
// byte, then the payload. Selector bit 0 clear: a scan item pasted into a
// ScanSet; set: a token list as the token view pastes it. Any bytes paste or
// give nothing; what pastes copies to bytes that paste to the same copy.
#include "documents/ClipboardPayload.h"
#include "documents/ProjectDoc.h"
#include "documents/ScanItemComponent.h"
#include "documents/Token.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace orv;

namespace
{

void ScanItem(std::string bytes)
{
    CMemoryClipboard clipboard;
    clipboard.SetData(PayloadFormat(CScanItem::Class.name, payloadSingle), std::move(bytes));
    CProjectDoc doc;
    const auto item = doc.PasteItem(clipboard, 0);
    if (!item)
        return;
    (void)item->DisplayName();
    CMemoryClipboard copy;
    doc.CopyItem(copy, *item);
    const std::string once = *copy.GetData(PayloadFormat(CScanItem::Class.name, payloadSingle));
    CProjectDoc again;
    const auto pasted = again.PasteItem(copy, 0);
    if (!pasted)
        std::abort();
    CMemoryClipboard twice;
    again.CopyItem(twice, *pasted);
    if (twice.GetData(PayloadFormat(CScanItem::Class.name, payloadSingle)) != once)
        std::abort();
}

void Tokens(std::string bytes)
{
    CMemoryClipboard clipboard;
    clipboard.SetData(PayloadFormat(CToken::Class.name, payloadList), std::move(bytes));
    const auto tokens = PasteFromClipboard<CToken>(clipboard);
    if (tokens.empty())
        return;
    CMemoryClipboard copy;
    CopyToClipboard(copy, tokens);
    const auto again = PasteFromClipboard<CToken>(copy);
    CMemoryClipboard twice;
    CopyToClipboard(twice, again);
    if (again.size() != tokens.size() || twice.GetData(PayloadFormat(CToken::Class.name, payloadList)) !=
                                             copy.GetData(PayloadFormat(CToken::Class.name, payloadList)))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (RegisterScanItemClasses(), true);
    (void)registered;
    if (size == 0)
        return 0;
    std::string payload(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & 1) == 0)
        ScanItem(std::move(payload));
    else
        Tokens(std::move(payload));
    return 0;
}
