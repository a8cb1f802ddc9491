// The colour combo's state without its window: face texts by style, undo and
// the modified flag, named entries.
#include "controls/ColorComboModel.h"

#include <gtest/gtest.h>

namespace orv
{
namespace
{

constexpr OLE_COLOR kWindowBackground = kSystemColorFlag | 5;

TEST(ColorComboModel, FaceTextFollowsTheStyle)
{
    struct Case
    {
        OLE_COLOR color;
        uint32_t style;
        const char* customText; // null: the default
        const char* expected;
    } const cases[] = {
        {0x0000FF, 0, nullptr, "Critical"},            // a named entry wins over the palette name
        {0xFF0000, 0, nullptr, "Blue"},                // a palette colour shows its name
        {0xFF0000, ccsNoColorsTab, nullptr, "Custom"}, // ... unless style 0x80
        {0xFF0000, ccsNoColorsTab | cctextHex, nullptr, "0x00ff0000"},
        {0x0000FF, ccsNoNames | cctextDecimal, nullptr, "255, 0, 0"}, // no names at all
        {kWindowBackground, 0, nullptr, "Custom"},                    // system names need style 0x100
        {kWindowBackground, ccsSystemTab, nullptr, "Window Background"},
        {kWindowBackground, cctextHex, nullptr, "0x80000005"},
        {kWindowBackground, cctextWeb, nullptr, "#102030"},       // the colour it shows as
        {kSystemColorFlag | 40, ccsSystemTab, nullptr, "Custom"}, // no such system colour
        {0x123456, cctextCustom, nullptr, "Custom"},
        {0x123456, cctextCustom, "Other", "Other"},
        {0x123456, cctextBasicHex, nullptr, "&H00123456&"},
        {0x123456, cctextHex, nullptr, "0x00123456"},
        {0x123456, cctextDecimal, nullptr, "86, 52, 18"},
        {0x123456, cctextWeb, nullptr, "#563412"},
        {0x123456, 9, "Other", "Other"}, // an unknown format gives the custom text
    };
    for (const Case& c : cases)
    {
        CColorComboModel model;
        model.AddEntry({"Critical", 0x0000FF});
        if (c.customText)
            model.SetCustomText(c.customText);
        model.SetColor(c.color, false);
        const OLE_COLOR shown = IsSystemColor(c.color) ? 0x302010 : c.color;
        EXPECT_EQ(model.FaceText(c.style, shown), c.expected) << std::hex << c.color << " style " << c.style;
    }
}

TEST(ColorComboModel, NotifiedChangesCanBeUndoneAndMarkModified)
{
    CColorComboModel model;
    EXPECT_FALSE(model.Undo());
    EXPECT_TRUE(model.SetColor(0x0000FF, false));
    EXPECT_FALSE(model.CanUndo());
    EXPECT_FALSE(model.Modified());

    EXPECT_TRUE(model.SetColor(0x00FF00, true));
    EXPECT_FALSE(model.SetColor(0x00FF00, true)); // the same colour twice changes once
    EXPECT_TRUE(model.Modified());
    EXPECT_TRUE(model.CanUndo());
    EXPECT_EQ(model.PreviousColor(), 0x0000FFu);

    EXPECT_TRUE(model.Undo());
    EXPECT_EQ(model.Color(), 0x0000FFu);
    EXPECT_TRUE(model.Undo()); // undo twice returns to the colour before the undo
    EXPECT_EQ(model.Color(), 0x00FF00u);

    model.SetModified(false);
    EXPECT_TRUE(model.SetColor(0xFF0000, false)); // a host's change keeps the undo colour and the flag
    EXPECT_FALSE(model.Modified());
    EXPECT_EQ(model.PreviousColor(), 0x0000FFu);
}

TEST(ColorComboModel, EntriesRefuseBadIndices)
{
    CColorComboModel model;
    model.AddEntry({"One", 1});
    model.AddEntry({"Two", 2});
    EXPECT_FALSE(model.RenameEntry(2, "x"));
    EXPECT_FALSE(model.ReplaceEntry(5, {"x", 9}));
    EXPECT_FALSE(model.RemoveEntry(2));
    EXPECT_EQ(model.Entry(2), nullptr);
    EXPECT_EQ(model.EntryCount(), 2u);

    EXPECT_TRUE(model.RenameEntry(1, "Second"));
    EXPECT_TRUE(model.ReplaceEntry(0, {"First", 7}));
    EXPECT_EQ(model.EntryOf(7)->name, "First");
    EXPECT_TRUE(model.RemoveEntry(0));
    ASSERT_EQ(model.EntryCount(), 1u);
    EXPECT_EQ(model.Entry(0)->name, "Second");
    EXPECT_EQ(model.EntryOf(7), nullptr);

    EXPECT_EQ(model.CustomText(false), nullptr);
    EXPECT_EQ(*model.CustomText(true), "Custom");
    EXPECT_FALSE(model.SetCustomColor(kCustomColorCount, 0));
}

} // namespace
} // namespace orv
