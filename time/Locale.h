// The user's locale, taken from the environment, and the locale's forms of dates and times (ICU).
//
// A category's locale is the first non-empty of LC_ALL, LC_<category>, LANG; the codeset and
// modifier
// (".UTF-8", "@euro") are dropped. "C", "POSIX" or nothing at all give ICU's en_US_POSIX, whose
// dates read like en_US. The environment is read on every call, so a change takes effect at once.
//
// Every date formatter works in GMT with a purely Gregorian calendar (no Julian dates before 1582),
// and a narrow no-break space (U+202F, which ICU puts before "PM") comes out as a plain space.
// Formatters are made once per locale and kept for the life of the process; the locale is the one
// piece of global state the library allows. Values are split as DecodeOleDate splits them (rounded
// to the nearest second); a value outside the range of time values gives an empty text.
#pragma once

#include <string>
#include <string_view>

namespace vesk {

enum class LocaleCategory { Time, Collate, Messages };

// ICU locale name for a category, e.g. "ja_JP" for LANG=ja_JP.UTF-8, "en_US_POSIX" for LC_ALL=C.
std::string LocaleNameFromEnvironment(LocaleCategory Category);

enum class LocaleDateForm {
  LongDate,     // "August 23, 2006" (ICU long date)
  ShortDate,    // "8/23/06" (ICU short date)
  MediumTime,   // "1:05:09 PM" (ICU medium time)
  GeneralDate,  // whole part 0: time only; no time of day: date only; else short date + " " + time
};

std::string FormatLocaleDate(double Value, LocaleDateForm Form);

// The value through an ICU date pattern ("MMMM", "EEE", ...) in the locale of dates.
std::string FormatLocaleDatePattern(double Value, std::string_view IcuPattern);

}  // namespace vesk
