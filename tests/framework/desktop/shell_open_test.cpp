#include "framework/desktop/shell_open.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace korvash::framework {
namespace {

TEST(CheckExternalAddress, AcceptsWebMailAndTelephoneAddresses) {
  for (std::string_view address : {
           "https://community.korvash.net/news/7?lang=en#top",
           "http://127.0.0.1:8080/files",
           "https://www.example.org/",
           "https://korvash.net/mods/ä",  // word characters count beyond ASCII
           "mailto:player@example.org",
           "tel:004912345",
       }) {
    EXPECT_TRUE(check_external_address(address).has_value()) << address;
  }
}

TEST(CheckExternalAddress, RefusesEverythingElseNamingTheAddress) {
  for (std::string_view address : {
           "", "javascript:alert(1)", "file:///etc/passwd", "ftp://files.example.org/a",
           "korvash://app/index.html",
           "HTTPS://korvash.net",   // the pattern is case-sensitive
           " https://korvash.net",  // nothing may come before the scheme
           "https://a",             // a word character and at least one more
           "https://.korvash.net",  // the host starts with a word character
           "https://", "mailto:",
           "tel:+4912345",             // the pattern wants a word character first
           "https://korvash.net/a b",  // blanks and control bytes after the start
           "https://korvash.net\n--flag", "https://korvash.net/\x7f",
           "https://korvash.net/%zz",   // a broken escape does not parse
           "https://korvash.net/\xff",  // not UTF-8
       }) {
    auto checked = check_external_address(address);
    ASSERT_FALSE(checked.has_value()) << address;
    EXPECT_NE(checked.error().find(address), std::string::npos) << checked.error();
  }
}

TEST(AddressForHandler, AMailAddressKeepsOnlyTheFieldsOfTheMessage) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"mailto:team@korvash.net", "mailto:team@korvash.net"},
      {"mailto:team@korvash.net?subject=Hi&body=Text", "mailto:team@korvash.net?subject=Hi&body=Text"},
      {"mailto:team@korvash.net?attach=/etc/passwd", "mailto:team@korvash.net"},
      {"mailto:a@b.net?Subject=Hi&ATTACH=/etc/passwd&cc=c@d.net&attachment=x&Bcc=e@f.net",
       "mailto:a@b.net?Subject=Hi&cc=c@d.net&Bcc=e@f.net"},
      {"mailto:a@b.net?attach=%2Fetc%2Fpasswd&body=x", "mailto:a@b.net?body=x"},
      {"mailto:a@b.net?subjectx=1&&body", "mailto:a@b.net?body"},
      // Only mail addresses are rewritten.
      {"https://korvash.net/?attach=1", "https://korvash.net/?attach=1"},
  };
  for (const auto& [address, handed] : cases) EXPECT_EQ(address_for_handler(address), handed) << address;
}

}  // namespace
}  // namespace korvash::framework
