// AppColor: the colour entries the application adds to the line editor's scheme.
#pragma once

namespace orv
{

enum AppColor
{
    colorCriticalMatches,
    colorWarningMatches,
    colorInformationalMatches,
    colorTaggedCriticalMatches,
    colorTaggedWarningMatches,
    colorTaggedInformationalMatches,
    colorTaggedCodeBlocks,
    colorTagLine,
    colorScanSetTree,
    colorResultsList,
    colorTokenList,
    appColorCount,
};

} // namespace orv
