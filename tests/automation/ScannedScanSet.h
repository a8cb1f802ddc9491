// Test set-up shared by the object model and report tests: tokens, a C-only
// file type table, and a ScanSet over a fixture folder, scanned for real and
// waited for.
#pragma once

#include "app/Application.h"
#include "documents/ProjectDoc.h"
#include "documents/Token.h"
#include "platform/UiDispatch.h"
#include "scan/ScanEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace orv::test
{

inline std::shared_ptr<CToken> MakeToken(std::string name, std::string expression, AlertLevelConstants level,
                                         uint32_t scanTypes, uint32_t flags)
{
    auto token = std::make_shared<CToken>();
    token->SetName(std::move(name));
    token->SetExpression(std::move(expression));
    token->SetAlertLevel(level);
    token->SetScanTypes(scanTypes);
    token->SetFlags(flags);
    return token;
}

// One file type, C (.c and .h, "//" comments), with obj and exe left out.
inline void UseOnlyCFileType(CApplication& app)
{
    CFileType c("C");
    c.SetExtensions("c;h");
    c.SetStartComment("//");
    app.FileTypes().Types() = {c};
    app.FileTypes().SetTypesToExclude("obj;exe");
}

// A ScanSet by "auditor" with `folder` as its one item and `tokenSet` as its
// TokenSet, scanned with the application's file types.
inline void MakeScannedScanSet(std::unique_ptr<CProjectDoc>& scanSet, CApplication& app, CEventLoop& loop,
                               const std::filesystem::path& tokenSet, const std::filesystem::path& folder)
{
    scanSet = std::make_unique<CProjectDoc>();
    scanSet->SetAuthor("auditor");
    scanSet->AddTokenSet(CTokenSetReference::ForFile(tokenSet.string()));
    scanSet->InsertItem(0, std::make_shared<CScanItem>(CreateItemComponent(folder.string(), true)));
    SScanEnvironment environment;
    environment.fileTypes = app.FileTypes().Types();
    environment.startScan = CScanEngine::Starter();
    environment.showFinishedMessage = false;
    ASSERT_EQ(scanSet->StartScan(environment), setupStarted);
    ASSERT_TRUE(loop.RunUntil([&] { return !scanSet->IsScanning(); }, std::chrono::seconds(20)));
}

} // namespace orv::test
