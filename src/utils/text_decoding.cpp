/*
 * Turns bytes in an encoding named by the browsers' encoding standard into UTF-8. decode_text
 * picks the encoding from a byte-order mark, which it strips, or else from the charset label.
 * decode_as then decodes to UTF-16: the replacement, x-user-defined and ISO-8859-16 encodings are
 * handled by hand, and every other name goes to the ICU converter listed for it in icu_names.
 * to_utf8 turns the UTF-16 into the returned UTF-8. Bad input becomes U+FFFD along the way rather
 * than being reported.
 */
#include "utils/text_decoding.hpp"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "utils/encoding_labels.hpp"

namespace korvash {
namespace {

constexpr char16_t replacement_character = u'\uFFFD';

// ICU's converter for each encoding of the standard that ICU has.
struct IcuName {
  std::string_view encoding;
  const char* converter;
};
// Names are looked up exactly, case included. Several entries name a converter other than their
// own name, so ISO-8859-8 and ISO-8859-8-I decode alike.
constexpr std::array<IcuName, 37> icu_names{{
    {"UTF-8", "UTF-8"},
    {"IBM866", "ibm-866"},
    {"ISO-8859-2", "ISO-8859-2"},
    {"ISO-8859-3", "ISO-8859-3"},
    {"ISO-8859-4", "ISO-8859-4"},
    {"ISO-8859-5", "ISO-8859-5"},
    {"ISO-8859-6", "ISO-8859-6"},
    {"ISO-8859-7", "ISO-8859-7"},
    {"ISO-8859-8", "ISO-8859-8"},
    {"ISO-8859-8-I", "ISO-8859-8"},
    {"ISO-8859-10", "ISO-8859-10"},
    {"ISO-8859-13", "ISO-8859-13"},
    {"ISO-8859-14", "ISO-8859-14"},
    {"ISO-8859-15", "ISO-8859-15"},
    {"KOI8-R", "KOI8-R"},
    {"KOI8-U", "KOI8-U"},
    {"macintosh", "macintosh"},
    {"windows-874", "windows-874"},
    {"windows-1250", "windows-1250"},
    {"windows-1251", "windows-1251"},
    {"windows-1252", "windows-1252"},
    {"windows-1253", "windows-1253"},
    {"windows-1254", "windows-1254"},
    {"windows-1255", "windows-1255"},
    {"windows-1256", "windows-1256"},
    {"windows-1257", "windows-1257"},
    {"windows-1258", "windows-1258"},
    {"x-mac-cyrillic", "x-mac-cyrillic"},
    {"GBK", "GBK"},
    {"gb18030", "GB18030"},
    {"Big5", "Big5-HKSCS"},
    {"EUC-JP", "EUC-JP"},
    {"ISO-2022-JP", "ISO-2022-JP"},
    {"Shift_JIS", "windows-31j"},
    {"EUC-KR", "windows-949"},
    {"UTF-16BE", "UTF-16BE"},
    {"UTF-16LE", "UTF-16LE"},
}};

// ICU's data here lacks ISO-8859-16; its upper half, 0xA0 to 0xFF (the rest is as in Latin-1).
constexpr std::array<char16_t, 96> iso_8859_16_upper{
    0x00A0, 0x0104, 0x0105, 0x0141, 0x20AC, 0x201E, 0x0160, 0x00A7, 0x0161, 0x00A9, 0x0218, 0x00AB,
    0x0179, 0x00AD, 0x017A, 0x017B, 0x00B0, 0x00B1, 0x010C, 0x0142, 0x017D, 0x201D, 0x00B6, 0x00B7,
    0x017E, 0x010D, 0x0219, 0x00BB, 0x0152, 0x0153, 0x0178, 0x017C, 0x00C0, 0x00C1, 0x00C2, 0x0102,
    0x00C4, 0x0106, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x0110, 0x0143, 0x00D2, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x015A, 0x0170, 0x00D9, 0x00DA, 0x00DB,
    0x00DC, 0x0118, 0x021A, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x0107, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x0111, 0x0144, 0x00F2, 0x00F3,
    0x00F4, 0x0151, 0x00F6, 0x015B, 0x0171, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0119, 0x021B, 0x00FF,
};

const char* icu_converter_name(std::string_view encoding) {
  for (const IcuName& entry : icu_names) {
    if (entry.encoding == encoding) return entry.converter;
  }
  // A name with no entry is decoded as UTF-8.
  return "UTF-8";
}

// ICU writes U+001A for a bad byte in some single-byte encodings; the standard wants U+FFFD throughout.
void write_replacement(const void*, UConverterToUnicodeArgs* arguments, const char*, int32_t,
                       UConverterCallbackReason reason, UErrorCode* status) {
  // ICU calls this for unassigned, illegal or irregular sequences, and also for reset, close and
  // clone, which are passed by. For a bad sequence the status is cleared, which tells ICU the
  // sequence was handled, and one U+FFFD is written in its place, so the conversion goes on.
  if (reason > UCNV_IRREGULAR) return;
  *status = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(arguments, reinterpret_cast<const UChar*>(&replacement_character), 1, 0, status);
}

struct ConverterClose {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};

std::u16string decode_with_icu(std::string_view bytes, const char* converter_name) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UConverter, ConverterClose> converter(ucnv_open(converter_name, &status));
  // It is set before any conversion, so both passes below write U+FFFD for bad bytes.
  ucnv_setToUCallBack(converter.get(), write_replacement, nullptr, nullptr, nullptr, &status);
  if (U_FAILURE(status)) return {};
  const auto size = static_cast<int32_t>(bytes.size());
  // The first pass measures; ucnv_toUChars starts from a reset converter each time.
  const int32_t length = ucnv_toUChars(converter.get(), nullptr, 0, bytes.data(), size, &status);
  std::u16string text(static_cast<std::size_t>(length), u'\0');
  // The measuring pass ends with a buffer-overflow status, and ICU would do nothing on the second
  // call if that status were kept.
  status = U_ZERO_ERROR;
  // The buffer has no room for a terminating NUL, so ICU reports only a not-terminated warning;
  // the string keeps its own terminator.
  ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(text.data()), length, bytes.data(), size, &status);
  return text;
}

// The standard's own user-defined encoding: ASCII as it is, the upper half into a private-use block.
std::u16string decode_user_defined(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // Byte 0x80 becomes U+F780 and 0xFF becomes U+F7FF.
    text.push_back(byte < 0x80 ? char16_t{byte} : static_cast<char16_t>(0xF780 + byte - 0x80));
  }
  return text;
}

std::u16string decode_iso_8859_16(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes below 0xA0 keep the same code points; byte 0xA0 is entry 0 of the table and 0xFF is
    // entry 95.
    text.push_back(byte < 0xA0 ? char16_t{byte} : iso_8859_16_upper[byte - 0xA0]);
  }
  return text;
}

std::u16string decode_as(std::string_view bytes, std::string_view encoding) {
  // The standard's guard against encodings that smuggle markup: all of a non-empty input is one U+FFFD.
  if (encoding == "replacement") return bytes.empty() ? u"" : std::u16string(1, replacement_character);
  if (encoding == "x-user-defined") return decode_user_defined(bytes);
  if (encoding == "ISO-8859-16") return decode_iso_8859_16(bytes);
  return decode_with_icu(bytes, icu_converter_name(encoding));
}

std::string to_utf8(const std::u16string& text) {
  const auto* units = reinterpret_cast<const UChar*>(text.data());
  const auto count = static_cast<int32_t>(text.size());
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  // The length is measured first, as in decode_with_icu; an unpaired surrogate is written as
  // U+FFFD instead of failing the conversion.
  u_strToUTF8WithSub(nullptr, 0, &length, units, count, replacement_character, nullptr, &status);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  status = U_ZERO_ERROR;
  u_strToUTF8WithSub(utf8.data(), length, &length, units, count, replacement_character, nullptr, &status);
  return utf8;
}

struct ByteOrderMark {
  std::string_view bytes;
  std::string_view encoding;
};
// The marks are checked in this order, and none of the three is a prefix of another.
constexpr std::array<ByteOrderMark, 3> byte_order_marks{{
    {"\xEF\xBB\xBF", "UTF-8"},
    {"\xFF\xFE", "UTF-16LE"},
    {"\xFE\xFF", "UTF-16BE"},
}};

}  // namespace

std::string decode_text(std::string_view bytes, std::string_view charset_label) {
  for (const ByteOrderMark& mark : byte_order_marks) {
    // The mark's bytes are cut off before decoding, and the label is then not consulted at all.
    if (bytes.starts_with(mark.bytes))
      return to_utf8(decode_as(bytes.substr(mark.bytes.size()), mark.encoding));
  }
  // A label the lookup cannot place gives UTF-8.
  return to_utf8(decode_as(bytes, encoding_for_label(charset_label).value_or("UTF-8")));
}

}  // namespace korvash
