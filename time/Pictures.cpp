#include "time/Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "text/AsciiText.h"
#include "time/Locale.h"
#include "time/OleDate.h"

namespace vesk {
namespace {

char Lower(char c) { return LowerAsciiChar(c); }

bool EqualsIgnoringCase(std::string_view text, std::string_view lowerName) {
  if (text.size() != lowerName.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (Lower(text[i]) != lowerName[i]) return false;
  }
  return true;
}

bool StartsWithIgnoringCase(std::string_view text, size_t at, std::string_view lowerName) {
  return text.size() - at >= lowerName.size() &&
         EqualsIgnoringCase(text.substr(at, lowerName.size()), lowerName);
}

// Length of the run of the same letter (either case) starting at i, counted up to 8: no token is
// longer, and a long run must not be scanned again for every token taken from it.
size_t RunLength(std::string_view text, size_t i) {
  const char c = Lower(text[i]);
  size_t n = 1;
  while (n < 8 && i + n < text.size() && Lower(text[i + n]) == c) ++n;
  return n;
}

void AppendNumber(std::string& out, int64_t value, int minimumDigits) {
  char buffer[24];
  char* end = buffer + sizeof buffer;
  char* p = end;
  const bool negative = value < 0;
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) out.push_back('-');
  for (int shown = static_cast<int>(end - p); shown < minimumDigits; ++shown) out.push_back('0');
  out.append(p, end);
}

// Quoted text "..." or \x at i: sets text to the literal and returns the index after it, or npos
// when there is none at i.
size_t LiteralAt(std::string_view picture, size_t i, std::string_view& text) {
  if (picture[i] == '\\') {
    text = picture.substr(i + 1, 1);
    return std::min(i + 2, picture.size());
  }
  if (picture[i] == '"') {
    const size_t close = picture.find('"', i + 1);
    const size_t end = close == std::string_view::npos ? picture.size() : close;
    text = picture.substr(i + 1, end - i - 1);
    return close == std::string_view::npos ? picture.size() : close + 1;
  }
  return std::string_view::npos;
}

// ---- Date and time pictures ----

enum class DateToken {
  kLiteral,
  kHour,
  kMinute,
  kSecond,
  kDay,
  kDayAbbreviation,
  kDayName,
  kShortDate,
  kLongDate,
  kMonth,
  kMonthAbbreviation,
  kMonthName,
  kYear2,
  kYear4,
  kDayOfYear,
  kWeekday,
  kWeekOfYear,
  kQuarter,
  kAmPm,
  kGeneralDate,
  kTime,
};

struct DateItem {
  DateToken token = DateToken::kLiteral;
  int width = 1;          // 2 for the two-digit forms
  std::string_view text;  // literal text; for kAmPm the text of the morning
  std::string_view pm;    // for kAmPm the text of the afternoon
};

// AM/PM, am/pm, A/P, a/p keep the case they are written in; AMPM gives "AM" and "PM".
size_t ParseAmPm(std::string_view picture, size_t i, DateItem& item) {
  item.token = DateToken::kAmPm;
  if (StartsWithIgnoringCase(picture, i, "am/pm")) {
    item.text = picture.substr(i, 2);
    item.pm = picture.substr(i + 3, 2);
    return i + 5;
  }
  if (StartsWithIgnoringCase(picture, i, "ampm")) {
    item.text = "AM";
    item.pm = "PM";
    return i + 4;
  }
  if (StartsWithIgnoringCase(picture, i, "a/p")) {
    item.text = picture.substr(i, 1);
    item.pm = picture.substr(i + 2, 1);
    return i + 3;
  }
  return std::string_view::npos;
}

// Calls onItem for every token and literal of the picture, in order; nothing is allocated.
template <class OnItem>
void ScanDatePicture(std::string_view picture, OnItem&& onItem) {
  bool afterHour = false;  // m and mm straight after h or hh are minutes
  size_t i = 0;
  while (i < picture.size()) {
    DateItem literal;
    const size_t afterLiteral = LiteralAt(picture, i, literal.text);
    if (afterLiteral != std::string_view::npos) {
      onItem(literal);
      i = afterLiteral;
      continue;
    }
    const char c = Lower(picture[i]);
    if (c == 'a') {
      DateItem item;
      const size_t next = ParseAmPm(picture, i, item);
      if (next != std::string_view::npos) {
        afterHour = false;
        onItem(item);
        i = next;
        continue;
      }
    }
    const size_t run = RunLength(picture, i);
    DateItem item;
    size_t used = run;
    switch (c) {
      case 'h':
      case 'n':
      case 's':
        item.token = c == 'h'   ? DateToken::kHour
                     : c == 'n' ? DateToken::kMinute
                                : DateToken::kSecond;
        used = std::min<size_t>(run, 2);
        item.width = static_cast<int>(used);
        break;
      case 'm':
        used = std::min<size_t>(run, 4);
        if (used <= 2 && afterHour) {
          item.token = DateToken::kMinute;
        } else {
          item.token = used == 4   ? DateToken::kMonthName
                       : used == 3 ? DateToken::kMonthAbbreviation
                                   : DateToken::kMonth;
        }
        item.width = static_cast<int>(used);
        break;
      case 'd': {
        used = std::min<size_t>(run, 6);
        static constexpr DateToken kByCount[] = {
            DateToken::kDay,     DateToken::kDay,       DateToken::kDayAbbreviation,
            DateToken::kDayName, DateToken::kShortDate, DateToken::kLongDate};
        item.token = kByCount[used - 1];
        item.width = static_cast<int>(used);
        break;
      }
      case 'y':
        used = run >= 4 ? 4 : run >= 2 ? 2 : 1;
        item.token = used == 4   ? DateToken::kYear4
                     : used == 2 ? DateToken::kYear2
                                 : DateToken::kDayOfYear;
        break;
      case 'w':
        used = std::min<size_t>(run, 2);
        item.token = used == 2 ? DateToken::kWeekOfYear : DateToken::kWeekday;
        break;
      case 'q':
        used = 1;
        item.token = DateToken::kQuarter;
        break;
      case 'c':
        used = 1;
        item.token = DateToken::kGeneralDate;
        break;
      case 't':
        if (run >= 5) {
          used = 5;
          item.token = DateToken::kTime;
        } else {
          used = 1;
        }
        break;
      default:
        used = 1;
        break;
    }
    if (item.token == DateToken::kLiteral) {
      // ":" and "/" are the time and date separators, which are always ":" and "/" here.
      item.text = picture.substr(i, 1);
    } else {
      afterHour = item.token == DateToken::kHour;
    }
    onItem(item);
    i += used;
  }
}

int32_t DayOfYear(const CivilDateTime& f) {
  static constexpr int32_t kDaysBeforeMonth[] = {0,   31,  59,  90,  120, 151,
                                                 181, 212, 243, 273, 304, 334};
  const bool leap = (f.year % 4 == 0 && f.year % 100 != 0) || f.year % 400 == 0;
  return kDaysBeforeMonth[f.month - 1] + f.day + (leap && f.month > 2 ? 1 : 0);
}

void AppendDateItem(std::string& out, const DateItem& item, double value, const CivilDateTime& f,
                    bool twelveHour) {
  {
    switch (item.token) {
      case DateToken::kLiteral:
        out += item.text;
        break;
      case DateToken::kHour: {
        int32_t hour = f.hour;
        if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
        AppendNumber(out, hour, item.width);
        break;
      }
      case DateToken::kMinute:
        AppendNumber(out, f.minute, item.width);
        break;
      case DateToken::kSecond:
        AppendNumber(out, f.second, item.width);
        break;
      case DateToken::kDay:
        AppendNumber(out, f.day, item.width);
        break;
      case DateToken::kMonth:
        AppendNumber(out, f.month, item.width);
        break;
      case DateToken::kYear2:
        AppendNumber(out, f.year % 100, 2);
        break;
      case DateToken::kYear4:
        AppendNumber(out, f.year, 4);
        break;
      case DateToken::kDayOfYear:
        AppendNumber(out, DayOfYear(f), 1);
        break;
      case DateToken::kWeekday:
        AppendNumber(out, f.dayOfWeek + 1, 1);
        break;
      case DateToken::kWeekOfYear: {
        // Week 1 holds 1 January; weeks begin on Sunday.
        const int32_t dayOfYear = DayOfYear(f);
        const int32_t firstWeekday = ((f.dayOfWeek - (dayOfYear - 1)) % 7 + 7) % 7;
        AppendNumber(out, (dayOfYear - 1 + firstWeekday) / 7 + 1, 1);
        break;
      }
      case DateToken::kQuarter:
        AppendNumber(out, (f.month - 1) / 3 + 1, 1);
        break;
      case DateToken::kAmPm:
        out += f.hour < 12 ? item.text : item.pm;
        break;
      case DateToken::kMonthAbbreviation:
        out += FormatLocaleDatePattern(value, "MMM");
        break;
      case DateToken::kMonthName:
        out += FormatLocaleDatePattern(value, "MMMM");
        break;
      case DateToken::kDayAbbreviation:
        out += FormatLocaleDatePattern(value, "EEE");
        break;
      case DateToken::kDayName:
        out += FormatLocaleDatePattern(value, "EEEE");
        break;
      case DateToken::kShortDate:
        out += FormatLocaleDate(value, LocaleDateForm::ShortDate);
        break;
      case DateToken::kLongDate:
        out += FormatLocaleDate(value, LocaleDateForm::LongDate);
        break;
      case DateToken::kTime:
        out += FormatLocaleDate(value, LocaleDateForm::MediumTime);
        break;
      case DateToken::kGeneralDate:
        out += FormatLocaleDate(value, LocaleDateForm::GeneralDate);
        break;
    }
  }
}

// ---- Number pictures ----

// A non-negative value as decimal digits: value = 0.digits x 10^pointPosition, digits without
// trailing zeros ("" for zero).
struct DecimalDigits {
  std::string digits;
  int64_t pointPosition = 0;
};

DecimalDigits WriteSignificantDigits(double magnitude, bool singlePrecision) {
  DecimalDigits out;
  if (magnitude == 0) return out;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", singlePrecision ? 6 : 14, magnitude);
  // "d.ddddde+XX"; a host that switched LC_NUMERIC may get "," as the point, which is skipped too.
  const char* p = buffer;
  for (; *p != '\0' && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') out.digits.push_back(*p);
  }
  const long exponent = *p == 'e' ? std::strtol(p + 1, nullptr, 10) : 0;
  out.pointPosition = exponent + 1;
  while (!out.digits.empty() && out.digits.back() == '0') out.digits.pop_back();
  return out;
}

// Integer and fraction digits of the value rounded to fractionDigits places, halves away from zero.
void RoundAt(const DecimalDigits& value, int64_t fractionDigits, std::string& integerDigits,
             std::string& fraction) {
  integerDigits.clear();
  fraction.clear();
  const int64_t n = static_cast<int64_t>(value.digits.size());
  // All digits from the units place to the last kept fraction place.
  const int64_t integerCount = std::max<int64_t>(value.pointPosition, 0);
  std::string kept;
  kept.reserve(static_cast<size_t>(integerCount + fractionDigits));
  const auto digitAt = [&](int64_t index) {  // index 0 = first digit of value.digits
    return index >= 0 && index < n ? value.digits[static_cast<size_t>(index)] : '0';
  };
  const int64_t first = value.pointPosition - integerCount;   // index of the first kept digit
  const int64_t last = value.pointPosition + fractionDigits;  // index after the last kept digit
  for (int64_t i = first; i < last; ++i) kept.push_back(digitAt(i));
  if (digitAt(last) >= '5') {
    int64_t i = static_cast<int64_t>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++kept[static_cast<size_t>(i)];
    } else {
      kept.insert(kept.begin(), '1');
    }
  }
  const size_t split = kept.size() - static_cast<size_t>(fractionDigits);
  fraction = kept.substr(split);
  size_t lead = 0;
  while (lead < split && kept[lead] == '0') ++lead;
  integerDigits = kept.substr(lead, split - lead);
}

struct NumberItem {
  enum Kind { kLiteral, kDigit, kPoint } kind;
  char placeholder = '0';  // '0' or '#'
  std::string text;
};

struct NumberPicture {
  std::vector<NumberItem> items;
  bool grouping = false;
  int64_t shift = 0;  // powers of ten: +2 for each %, -3 for each scaling comma
  int64_t fractionDigits = 0;
  bool hasPoint = false;
};

NumberPicture ParseNumberPicture(std::string_view picture) {
  NumberPicture out;
  const auto literal = [&out](std::string_view text) {
    if (out.items.empty() || out.items.back().kind != NumberItem::kLiteral) {
      out.items.push_back({NumberItem::kLiteral, '0', std::string()});
    }
    out.items.back().text.append(text);
  };
  bool seenDigit = false;
  size_t pendingCommas = 0;  // commas after the last integer placeholder
  size_t i = 0;
  while (i < picture.size()) {
    const char c = picture[i];
    if (c == '0' || c == '#') {
      if (pendingCommas > 0 && !out.hasPoint) out.grouping = true;
      pendingCommas = 0;
      out.items.push_back({NumberItem::kDigit, c, std::string()});
      if (out.hasPoint) ++out.fractionDigits;
      seenDigit = true;
      ++i;
    } else if (c == ',' && seenDigit && !out.hasPoint) {
      ++pendingCommas;
      ++i;
    } else if (c == '.' && !out.hasPoint) {
      out.shift -= 3 * static_cast<int64_t>(pendingCommas);
      pendingCommas = 0;
      out.hasPoint = true;
      out.items.push_back({NumberItem::kPoint, '0', std::string()});
      ++i;
    } else {
      if (c == '%') out.shift += 2;
      std::string_view quoted;
      const size_t next = LiteralAt(picture, i, quoted);
      if (next != std::string_view::npos) {
        literal(quoted);
        i = next;
      } else {
        literal(picture.substr(i, 1));
        ++i;
      }
    }
  }
  // Commas that end the integer placeholders divide by a thousand each.
  out.shift -= 3 * static_cast<int64_t>(pendingCommas);
  return out;
}

std::string RenderNumber(const NumberPicture& picture, bool negative, const DecimalDigits& value) {
  std::string integerDigits;
  std::string fraction;
  RoundAt(value, picture.fractionDigits, integerDigits, fraction);
  // Integer placeholders are filled from the right; the leftmost one takes any digits left over.
  size_t integerPlaceholders = 0;
  size_t firstDigitItem = picture.items.size();
  for (size_t k = 0; k < picture.items.size(); ++k) {
    const NumberItem& item = picture.items[k];
    if (item.kind == NumberItem::kPoint) break;
    if (item.kind == NumberItem::kDigit) {
      if (integerPlaceholders++ == 0) firstDigitItem = k;
    }
  }
  // Right-to-left pass over the integer part.
  std::string reversed;
  size_t placeholderFromRight = 0;
  size_t shownDigits = 0;
  const auto pushDigit = [&](char digit) {
    if (picture.grouping && shownDigits > 0 && shownDigits % 3 == 0) reversed.push_back(',');
    reversed.push_back(digit);
    ++shownDigits;
  };
  size_t integerEnd = 0;
  while (integerEnd < picture.items.size() &&
         picture.items[integerEnd].kind != NumberItem::kPoint) {
    ++integerEnd;
  }
  for (size_t k = integerEnd; k-- > 0;) {
    const NumberItem& item = picture.items[k];
    if (item.kind == NumberItem::kLiteral) {
      reversed.append(item.text.rbegin(), item.text.rend());
      continue;
    }
    const size_t count = integerDigits.size();
    if (placeholderFromRight < count) {
      pushDigit(integerDigits[count - 1 - placeholderFromRight]);
    } else if (item.placeholder == '0') {
      pushDigit('0');
    }
    ++placeholderFromRight;
    if (k == firstDigitItem) {
      for (; placeholderFromRight < count; ++placeholderFromRight) {
        pushDigit(integerDigits[count - 1 - placeholderFromRight]);
      }
    }
  }
  std::string out = negative ? "-" : "";
  out.append(reversed.rbegin(), reversed.rend());
  // Fraction: '#' places show nothing once only zeros are left.
  size_t lastShown = fraction.find_last_not_of('0');
  lastShown = lastShown == std::string::npos ? 0 : lastShown + 1;
  size_t place = 0;
  for (size_t k = integerEnd; k < picture.items.size(); ++k) {
    const NumberItem& item = picture.items[k];
    if (item.kind == NumberItem::kPoint) {
      // A picture without integer placeholders still shows the integer digits before the point.
      if (integerPlaceholders == 0) out += integerDigits;
      out.push_back('.');
    } else if (item.kind == NumberItem::kLiteral) {
      out += item.text;
    } else {
      if (item.placeholder == '0' || place < lastShown) out.push_back(fraction[place]);
      ++place;
    }
  }
  return out;
}

// The value as the platform writes a number without a picture: up to 15 (7) significant digits,
// scientific notation from 1E+15 (1E+07) up and below 1E-04.
std::string GeneralNumber(double value, bool singlePrecision) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*G", singlePrecision ? 7 : 15, value);
  std::string out = buffer;
  for (char& c : out) {
    if (c == ',') c = '.';
  }
  return out;
}

// The sections of a picture split at ";" outside literals.
std::vector<std::string_view> SplitSections(std::string_view picture) {
  std::vector<std::string_view> sections;
  size_t start = 0;
  size_t i = 0;
  while (i < picture.size()) {
    std::string_view ignored;
    const size_t next = LiteralAt(picture, i, ignored);
    if (next != std::string_view::npos) {
      i = next;
    } else if (picture[i] == ';') {
      sections.push_back(picture.substr(start, i - start));
      start = ++i;
    } else {
      ++i;
    }
  }
  sections.push_back(picture.substr(start));
  return sections;
}

}  // namespace

std::string FormatDateTimePicture(double Value, std::string_view Picture) {
  if (!IsValidOleDate(Value)) return std::string();
  if (Picture.empty() || EqualsIgnoringCase(Picture, "general date")) {
    return FormatLocaleDate(Value, LocaleDateForm::GeneralDate);
  }
  if (EqualsIgnoringCase(Picture, "long date"))
    return FormatLocaleDate(Value, LocaleDateForm::LongDate);
  if (EqualsIgnoringCase(Picture, "short date")) {
    return FormatLocaleDate(Value, LocaleDateForm::ShortDate);
  }
  const auto fields = DecodeOleDate(Value);
  if (!fields) return std::string();
  // Any AM/PM anywhere in the picture turns every hour to the 12-hour clock.
  bool twelveHour = false;
  if (Picture.find_first_of("aA") != std::string_view::npos) {
    ScanDatePicture(Picture, [&twelveHour](const DateItem& item) {
      twelveHour = twelveHour || item.token == DateToken::kAmPm;
    });
  }
  std::string out;
  ScanDatePicture(Picture, [&](const DateItem& item) {
    AppendDateItem(out, item, Value, *fields, twelveHour);
  });
  return out;
}

std::string FormatNumberPicture(double Value, std::string_view Picture, bool SinglePrecision) {
  if (!std::isfinite(Value)) return std::string();
  if (Picture.empty()) return GeneralNumber(Value, SinglePrecision);
  const std::vector<std::string_view> sections = SplitSections(Picture);
  std::string_view section = sections[0];
  bool negative = std::signbit(Value) && Value != 0;
  // A second section is the picture of negative values, shown without the sign; a third that of
  // zero.
  if (negative && sections.size() >= 2 && !sections[1].empty()) {
    section = sections[1];
    negative = false;
  } else if (Value == 0 && sections.size() >= 3 && !sections[2].empty()) {
    section = sections[2];
  }
  if (section.empty()) return GeneralNumber(Value, SinglePrecision);
  const NumberPicture picture = ParseNumberPicture(section);
  DecimalDigits digits = WriteSignificantDigits(std::fabs(Value), SinglePrecision);
  if (!digits.digits.empty()) digits.pointPosition += picture.shift;
  return RenderNumber(picture, negative, digits);
}

}  // namespace vesk
