/*
 * Checks the user locale queries and date formatting against the description that
 * win32::SetUserLocale installs. Answers stay the built-in United States ones until a test
 * installs a description such as Austrian, and the fixture puts the default back afterwards. Query
 * and DateText turn counted wide results into strings. The other tests check the sizes that a null
 * or short buffer yields and the last error each failure sets.
 */
#include "platform/win32/locale_queries.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/code_pages.h"
#include "platform/win32/date_format.h"
#include "platform/win32/hresult.h"
#include "platform/win32/last_error.h"
#include "platform/win32/user_locale.h"

namespace {

// The count GetLocaleInfoW returns includes the terminating zero, so units - 1 keeps just the
// text; a failure becomes a marker the expectation can print.
std::u16string Query(LCTYPE type) {
  WCHAR buffer[80];
  const int units = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 80);
  return units > 0 ? std::u16string(buffer, units - 1) : u"(failed)";
}

std::u16string DateText(const SYSTEMTIME& date, DWORD flags, LPCWSTR picture = nullptr) {
  WCHAR buffer[80];
  const int units = GetDateFormatW(LOCALE_USER_DEFAULT, flags, &date, picture, buffer, 80);
  return units > 0 ? std::u16string(buffer, units - 1) : u"(failed)";
}

// A locale of decimal commas and a 24-hour clock.
win32::LocaleDescription Austrian() {
  win32::LocaleDescription locale;
  locale.id = 0x0C07;
  locale.decimalSeparator = u",";
  locale.thousandsSeparator = u" ";
  locale.listSeparator = u";";
  locale.dateSeparator = u".";
  locale.amDesignator = u"";
  locale.pmDesignator = u"";
  locale.uses24HourClock = true;
  locale.oemCodePage = 850;
  locale.timeFormat = u"HH:mm:ss";
  locale.shortDateFormat = u"dd.MM.yyyy";
  locale.monthNames[0] = u"J\u00e4nner";
  return locale;
}

class UserLocaleQueries : public ::testing::Test {
 protected:
  // Resetting the description and the ANSI code page keeps one test's locale from leaking into the
  // next, whose United States answers would then fail.
  void TearDown() override {
    win32::SetUserLocale({});
    win32::SetAnsiCodePageForTesting(CP_WINDOWS_1252);
  }
};

// LOCALE_NOUSEROVERRIDE still answers from the installed description, and empty AM and PM
// designators come back as empty strings beside LOCALE_ITIME 1 for the 24-hour clock.
TEST_F(UserLocaleQueries, AnswersFromTheDescription) {
  struct Case {
    LCTYPE type;
    const char16_t* unitedStates;
    const char16_t* austrian;
  } cases[] = {
      {LOCALE_SDECIMAL, u".", u","},
      {LOCALE_STHOUSAND, u",", u" "},
      {LOCALE_SLIST, u",", u";"},
      {LOCALE_STIME, u":", u":"},
      {LOCALE_SDATE, u"/", u"."},
      {LOCALE_S1159, u"AM", u""},
      {LOCALE_S2359, u"PM", u""},
      {LOCALE_ITIME, u"0", u"1"},
      {LOCALE_ITIMEMARKPOSN, u"0", u"0"},
      {LOCALE_IDEFAULTCODEPAGE, u"437", u"850"},
      {LOCALE_STIMEFORMAT, u"h:mm:ss tt", u"HH:mm:ss"},
      {LOCALE_SSHORTDATE, u"M/d/yyyy", u"dd.MM.yyyy"},
      {LOCALE_SDECIMAL | LOCALE_NOUSEROVERRIDE, u".", u","},
  };
  for (const Case& c : cases) EXPECT_EQ(Query(c.type), c.unitedStates) << std::hex << c.type;
  win32::SetUserLocale(Austrian());
  for (const Case& c : cases) EXPECT_EQ(Query(c.type), c.austrian) << std::hex << c.type;
}

TEST_F(UserLocaleQueries, SizesAndFailures) {
  // With no buffer the call returns the size needed: "M/d/yyyy" is 8 units plus the terminating
  // zero, 9.
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, nullptr, 0), 9);
  WCHAR small[4];
  SetLastError(0);
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, small, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, 0x7777, small, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
}

TEST_F(UserLocaleQueries, NarrowAnswersUseTheAnsiCodePage) {
  win32::LocaleDescription locale;
  locale.thousandsSeparator = u"\u00a0";
  win32::SetUserLocale(locale);
  char buffer[8];
  // In Windows-1252 the no-break space is the single byte 0xA0, so the count is 2 with the
  // terminator; in UTF-8 it is the two bytes C2 A0, giving 3, and a 2-byte buffer then fails.
  ASSERT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, buffer, 8), 2);
  EXPECT_STREQ(buffer, "\xA0");
  win32::SetAnsiCodePageForTesting(CP_UTF8);
  ASSERT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, buffer, 8), 3);
  EXPECT_STREQ(buffer, "\xC2\xA0");
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, buffer, 2), 0);
}

TEST_F(UserLocaleQueries, DatesInTheUserFormatAndInPictures) {
  // The fields run year, month, day of week, day, then the time; day of week 0 is Sunday, which
  // the long format prints.
  const SYSTEMTIME date{2031, 1, 0, 5, 0, 0, 0, 0};  // a Sunday
  EXPECT_EQ(DateText(date, DATE_SHORTDATE), u"1/5/2031");
  EXPECT_EQ(DateText(date, DATE_LONGDATE), u"Sunday, January 5, 2031");
  struct Case {
    const char16_t* picture;
    const char16_t* text;
  } cases[] = {
      {u"d dd ddd dddd", u"5 05 Sun Sunday"},
      {u"M MM MMM MMMM", u"1 01 Jan January"},
      {u"y yy yyyy yyyyy", u"31 31 2031 2031"},
      {u"'day' d 'o''clock' ''", u"day 5 o'clock '"},
      {u"gg yyyy", u"A.D. 2031"},
      {u"", u""},
  };
  // Quoted runs are copied as they stand, two quotes give one quote, and five y's print the full
  // year as four do; a failure prints the picture's length to tell the cases apart.
  for (const Case& c : cases)
    EXPECT_EQ(DateText(date, 0, c.picture), c.text) << std::u16string(c.picture).size();
  win32::SetUserLocale(Austrian());
  EXPECT_EQ(DateText(date, DATE_SHORTDATE), u"05.01.2031");
  EXPECT_EQ(DateText(date, 0, u"d. MMMM"), u"5. J\u00e4nner");
}

TEST_F(UserLocaleQueries, DateFailures) {
  WCHAR buffer[8];
  // 2023 has no 29 February, so the date itself is rejected.
  const SYSTEMTIME leapDay{2023, 2, 0, 29, 0, 0, 0, 0};
  EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &leapDay, nullptr, buffer, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  const SYSTEMTIME date{2031, 12, 0, 25, 0, 0, 0, 0};
  EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &date, u"d", buffer, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
  // "12/25/2031" is 10 units, so the size needed is 11, more than the 8-unit buffer below.
  EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &date, nullptr, nullptr, 0), 11);
  EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &date, nullptr, buffer, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

}  // namespace
