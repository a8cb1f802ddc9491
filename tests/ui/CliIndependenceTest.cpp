// orvane-cli stays a program without Qt: no library it loads is a Qt one.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{

TEST(CliIndependence, OrvaneCliLoadsNoQtLibrary)
{
    // The dynamic loader lists every library the program needs, directly or not.
    FILE* pipe = popen("LD_TRACE_LOADED_OBJECTS=1 '" ORVANE_CLI_PATH "'", "r");
    ASSERT_NE(pipe, nullptr);
    std::string listing;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        listing.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_NE(listing.find("libc.so"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("libQt"), std::string::npos) << listing;
}

} // namespace
