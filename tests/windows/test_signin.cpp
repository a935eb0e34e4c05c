// The sign-in the accessibility keys' file is kept for, as this system tells
// it: one the file's layout takes (under Wine, which keeps no logon time,
// the computer's start).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/windows/AccessKeysSystem.h"

TEST(WindowsSignIn, IsToldInTheFilesAlphabet) {
    WindowsAccessSystem system;
    const std::string signIn = system.SignIn();
    std::printf("sign-in: %s\n", signIn.c_str());
    ASSERT_FALSE(signIn.empty());
    EXPECT_LE(signIn.size(), 64u);
    EXPECT_TRUE(signIn.rfind("logon-", 0) == 0 || signIn.rfind("boot-", 0) == 0) << signIn;
    EXPECT_EQ(signIn.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz-"), std::string::npos) << signIn;
}
