/*
 * Checks that use_utf8_file_names leaves the C library reporting a UTF-8 code set whatever LC_ALL
 * names, an unknown locale included; the fixture restores the earlier LC_CTYPE so no test leaks
 * its locale.
 */
#include "platform/utf8_file_names.hpp"

#include <gtest/gtest.h>
#include <langinfo.h>

#include <clocale>
#include <string>

#include "support/scoped_env.hpp"

namespace korvash::platform {
namespace {

using testing::ScopedEnv;

class Utf8FileNamesTest : public ::testing::TestWithParam<const char*> {
 protected:
  ~Utf8FileNamesTest() override { std::setlocale(LC_CTYPE, saved_.c_str()); }

 private:
  // Copied at construction, before the test runs, because the string setlocale returns may be
  // overwritten by later calls.
  std::string saved_ = std::setlocale(LC_CTYPE, nullptr);
};

TEST_P(Utf8FileNamesTest, TheCharacterTypeIsUtf8WhateverTheUserLocale) {
  const ScopedEnv all("LC_ALL", GetParam());
  use_utf8_file_names();
  EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8");
}

INSTANTIATE_TEST_SUITE_P(Locales, Utf8FileNamesTest,
                         ::testing::Values("C", "POSIX", "C.UTF-8", "no_SUCH.locale"));

}  // namespace
}  // namespace korvash::platform
