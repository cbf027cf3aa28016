/*
 * Checks that EnsureUtf8Locale turns a plain C locale into UTF-8, both for this process and in
 * LC_ALL, then restores both.
 */
#include "platform/base/Locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <string>

TEST(Locale, AnAsciiLocaleBecomesUtf8InTheVariableInForce)
{
    const char* before = std::getenv("LC_ALL");
    const std::string saved = before ? before : "";
    ::setenv("LC_ALL", "C", 1);
    // Takes LC_CTYPE from the environment, so the codeset now reflects LC_ALL=C.
    std::setlocale(LC_CTYPE, "");
    ASSERT_STRNE(nl_langinfo(CODESET), "UTF-8");

    base::EnsureUtf8Locale();
    EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8");
    EXPECT_STREQ(std::getenv("LC_ALL"), "C.UTF-8"); // child processes see it too

    if (before)
        ::setenv("LC_ALL", saved.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
    std::setlocale(LC_CTYPE, "C");
}
