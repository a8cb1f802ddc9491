// CReportFrame: a report window - the report document and its web view, with
// Save As, Print and Page Setup.
#pragma once

#include "app/HelpFiles.h"
#include "app/ui/ChildFrame.h"

namespace orv
{
class CReportDoc;
}

namespace orv::ui
{

class CReportView;

class CReportFrame final : public CChildFrame
{
    Q_OBJECT
public:
    // A window showing the file; null, with the file untouched, when the web
    // view component cannot be made.
    [[nodiscard]] static CReportFrame* Create(CGuiApp& app, const std::filesystem::path& file, bool temporary);
    ~CReportFrame() override;

    [[nodiscard]] CReportDoc& ReportDoc();
    [[nodiscard]] CReportView& View() { return *m_view; }
    // Shows the document's file (again, after recycling).
    void Navigate();

    [[nodiscard]] DocKind Kind() const override { return DocKind::report; }
    [[nodiscard]] int MenuResource() const override;
    [[nodiscard]] ICommandTarget* ActiveView() override;
    [[nodiscard]] const char* HelpTopic() const override { return kHelpReportsTopic; }
    void LoadDocument(const std::filesystem::path& path) override;
    void SaveDocument(const std::filesystem::path& path) override;
    void UpdateTitle() override;

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, SCommandState& state) override;

private:
    CReportFrame(CGuiApp& app, std::unique_ptr<CReportDoc> document, CReportView* view);
    void SaveReportAs();
    void Print();

    CReportView* m_view;
    bool m_printing = false;
};

} // namespace orv::ui
