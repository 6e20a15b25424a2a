#include "tools/exporthtml/EventIndex.h"

#include <vesk/clsVeskClassData.h>
#include <vesk/clsVeskEventData.h>
#include <vesk/clsVeskRunnerData.h>

#include <string_view>

#include "text/UserLanguage.h"

namespace vesk {
namespace {

struct Texts {
  const char* language;
  const char* classes;
  const char* className;
  const char* course;
  const char* runners;
  const char* winner;
};

constexpr Texts kEnglish = {"en", "Classes", "Class", "Course", "Runners", "Winner"};
constexpr Texts kJapanese = {"ja", "クラス", "クラス", "コース", "人数", "優勝"};

void AppendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
}

// A relative link to a page of the folder: every byte but the unreserved ones percent-encoded, so
// that a page name never reads as a scheme, a query, a fragment or another folder.
std::string PageLink(std::string_view fileName) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string link = "./";
  for (const char c : fileName) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                       byte == '~';
    if (plain) {
      link += c;
    } else {
      link += '%';
      link += kHex[byte >> 4];
      link += kHex[byte & 15];
    }
  }
  return link;
}

// The winner of a class: the first runner of its sorted list when that one has a rank.
std::string WinnerOf(const clsVeskClassData& cls) {
  if (cls.LapCount() == 0) return std::string();
  const auto first = cls.LapData(1);
  if (!first || first->Rank != "1") return std::string();
  return first->RunnerName + " " + first->Result();
}

constexpr std::string_view kStyle =
    "body{font:16px/1.45 system-ui,sans-serif;margin:0 auto;max-width:60rem;padding:0 1rem;"
    "color:#1d1d1f}h1{font-size:1.6rem;margin:1.2rem 0 .2rem}.event-info{color:#555;margin:0 0 "
    "1rem}table{border-collapse:collapse;width:100%}th,td{text-align:left;padding:.35rem .5rem;"
    "border-bottom:1px solid #ddd;overflow-wrap:anywhere}td.n{text-align:right}a{color:#0b57d0}"
    "@media print{a{color:inherit;text-decoration:none}}";

}  // namespace

std::string EventIndexText(const clsVeskSystem& System,
                           const std::map<int32_t, std::string>& Pages) {
  const Texts& t = IsJapaneseUser() ? kJapanese : kEnglish;
  const auto event = System.EventData();
  const std::string name = event ? event->EventName : std::string();
  std::string info;
  if (event && event->EventDate != 0) info = event->EventDateToString("Long Date");
  if (event && !event->Terrain.empty()) info += (info.empty() ? "" : " · ") + event->Terrain;

  std::string page = "<!DOCTYPE html>\n<html lang=\"";
  page += t.language;
  page +=
      "\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  AppendEscaped(page, name.empty() ? t.classes : name);
  page += "</title>\n<style>";
  page += kStyle;
  page += "</style>\n</head>\n<body>\n<header>\n<h1>";
  AppendEscaped(page, name.empty() ? t.classes : name);
  page += "</h1>\n";
  if (!info.empty()) {
    page += "<p class=\"event-info\">";
    AppendEscaped(page, info);
    page += "</p>\n";
  }
  page += "</header>\n<main>\n<table class=\"classes\">\n<thead><tr><th>";
  page += t.className;
  page += "</th><th>";
  page += t.course;
  page += "</th><th>";
  page += t.runners;
  page += "</th><th>";
  page += t.winner;
  page += "</th></tr></thead>\n<tbody>\n";
  for (int32_t i = 1; i <= System.ClassCount(); ++i) {
    const auto cls = System.ClassData(i);
    if (!cls) continue;
    page += "<tr><td>";
    const auto link = Pages.find(i);
    if (link != Pages.end()) {
      page += "<a href=\"";
      page += PageLink(link->second);
      page += "\">";
    }
    AppendEscaped(page, cls->ClassName());
    if (link != Pages.end()) page += "</a>";
    page += "</td><td>";
    if (cls->CourseNum > 0) page += std::to_string(cls->CourseNum);
    page += "</td><td class=\"n\">";
    page += std::to_string(cls->LapCount());
    page += "</td><td>";
    AppendEscaped(page, WinnerOf(*cls));
    page += "</td></tr>\n";
  }
  page += "</tbody>\n</table>\n</main>\n</body>\n</html>\n";
  return page;
}

}  // namespace vesk
