/*
 * Turns a time value into text with ICU formatters of the user's locale. Each call checks the
 * range, reads the locale name from the environment, finds or makes that locale's
 * LocaleFormatters, and converts the value to ICU milliseconds with UDateOf. Every formatter
 * passes through Prepare before it is stored, because UDateOf counts in GMT and in Gregorian days.
 * A formatter that could not be made is a null pointer, which Format turns into an empty text.
 */
#include "time/Locale.h"

#include <unicode/datefmt.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

#include "text/UserLanguage.h"
#include "time/OleDate.h"

namespace vesk {
namespace {

constexpr double kUnixEpochDay = 25569.0;  // 1970-01-01 in days since 1899-12-30
constexpr size_t kMaxCachedLocales = 16;

std::unique_ptr<icu::DateFormat> Prepare(std::unique_ptr<icu::DateFormat> format,
                                         const icu::Locale& locale) {
  if (!format) return nullptr;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::TimeZone> gmt(icu::TimeZone::createTimeZone("GMT"));
  if (!gmt) return nullptr;
  auto calendar = std::make_unique<icu::GregorianCalendar>(*gmt, locale, status);
  // ICU switches to the Julian calendar before 1582-10-15 unless told otherwise.
  calendar->setGregorianChange(-INFINITY, status);
  // ICU calls do nothing once status holds an error, so this one check covers both the constructor
  // and the calendar change.
  if (U_FAILURE(status)) return nullptr;
  // The formatter takes ownership of the calendar, hence the release; the time zone is only
  // copied.
  format->adoptCalendar(calendar.release());
  format->setTimeZone(*gmt);
  return format;
}

// The formatters of one locale, made when first needed.
struct LocaleFormatters {
  explicit LocaleFormatters(const std::string& name) : locale(name.c_str()) {}

  icu::DateFormat* Standard(LocaleDateForm form) {
    // The form is the index, so the array needs one slot for each LocaleDateForm. A slot left null
    // by a failure is tried again on the next call.
    std::unique_ptr<icu::DateFormat>& slot = standard[static_cast<int>(form)];
    if (!slot) {
      std::unique_ptr<icu::DateFormat> made;
      switch (form) {
        case LocaleDateForm::LongDate:
          made.reset(icu::DateFormat::createDateInstance(icu::DateFormat::kLong, locale));
          break;
        case LocaleDateForm::ShortDate:
        // FormatLocaleDate resolves GeneralDate itself and asks for its parts, so this label only
        // completes the switch.
        case LocaleDateForm::GeneralDate:
          made.reset(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
          break;
        case LocaleDateForm::MediumTime:
          made.reset(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale));
          break;
      }
      slot = Prepare(std::move(made), locale);
    }
    return slot.get();
  }

  icu::DateFormat* Pattern(std::string_view pattern) {
    auto found = patterns.find(pattern);
    if (found != patterns.end()) return found->second.get();
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size())));
    std::unique_ptr<icu::DateFormat> made(new icu::SimpleDateFormat(text, locale, status));
    if (U_FAILURE(status)) made.reset();
    // A pattern that failed is stored as null too, so it is not compiled again on later calls.
    auto& slot = patterns[std::string(pattern)];
    slot = Prepare(std::move(made), locale);
    return slot.get();
  }

  icu::Locale locale;
  std::unique_ptr<icu::DateFormat> standard[4];
  // The transparent std::less<> lets find take a string_view without building a string first.
  std::map<std::string, std::unique_ptr<icu::DateFormat>, std::less<>> patterns;
};

// The reference lasts only until a later call clears the cache, so callers use it at once and do
// not keep it.
LocaleFormatters& FormattersForDates() {
  static std::map<std::string, std::unique_ptr<LocaleFormatters>> cache;
  const std::string name = LocaleNameFromEnvironment(LocaleCategory::Time);
  auto found = cache.find(name);
  if (found != cache.end()) return *found->second;
  // A host that keeps changing its locale must not make the cache grow without end.
  if (cache.size() >= kMaxCachedLocales) cache.clear();
  auto& slot = cache[name];
  slot = std::make_unique<LocaleFormatters>(name);
  return *slot;
}

// Milliseconds since 1970-01-01 00:00 of the value rounded to the nearest second.
double UDateOf(double value) {
  // Truncation, not floor: the time of a negative value runs forward from its whole day, so -1.25
  // is 06:00 of day -1. A time rounded up to 86400 seconds needs no special carry, as the sum
  // lands on the next midnight.
  const double day = std::trunc(value);
  return ((day - kUnixEpochDay) * 86400.0 + TimeOfDaySeconds(value)) * 1000.0;
}

std::string Format(icu::DateFormat* format, double udate) {
  if (format == nullptr) return std::string();
  icu::UnicodeString text;
  format->format(udate, text);
  text.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x202F)),
                      icu::UnicodeString(static_cast<UChar>(0x20)));
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace

std::string LocaleNameFromEnvironment(LocaleCategory Category) {
  const char* categoryVariable = Category == LocaleCategory::Time      ? "LC_TIME"
                                 : Category == LocaleCategory::Collate ? "LC_COLLATE"
                                                                       : "LC_MESSAGES";
  return IcuLocaleId(LocaleSetting(categoryVariable));
}

std::string FormatLocaleDate(double Value, LocaleDateForm Form) {
  // NaN fails the range test too and gives an empty text.
  if (!IsValidOleDate(Value)) return std::string();
  LocaleFormatters& formatters = FormattersForDates();
  const double udate = UDateOf(Value);
  if (Form != LocaleDateForm::GeneralDate) return Format(formatters.Standard(Form), udate);
  const int32_t seconds = TimeOfDaySeconds(Value);
  // Tested before the midnight case, so 0.0 shows a time and not a date. Values between -1 and 0
  // also truncate to zero and show their time alone.
  if (std::trunc(Value) == 0) return Format(formatters.Standard(LocaleDateForm::MediumTime), udate);
  // 86400 means that rounding reached the next midnight, and udate already stands on that day:
  // 1.999999 shows the date of day 2 without a time.
  if (seconds == 0 || seconds == 86400) {
    return Format(formatters.Standard(LocaleDateForm::ShortDate), udate);
  }
  return Format(formatters.Standard(LocaleDateForm::ShortDate), udate) + " " +
         Format(formatters.Standard(LocaleDateForm::MediumTime), udate);
}

std::string FormatLocaleDatePattern(double Value, std::string_view IcuPattern) {
  if (!IsValidOleDate(Value)) return std::string();
  return Format(FormattersForDates().Pattern(IcuPattern), UDateOf(Value));
}

}  // namespace vesk
