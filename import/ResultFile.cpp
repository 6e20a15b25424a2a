#include "import/ResultFile.h"

#include <vesk/VeskError.h>
#include <vesk/VeskLapFileLoadModeCosnt.h>
#include <vesk/VeskLapFileTypeConst.h>
#include <vesk/clsVeskSystem.h>

#include <new>

#include "import/CourseFitting.h"
#include "import/DecodedText.h"
#include "import/ImportMapping.h"
#include "import/IofXml2Reader.h"
#include "import/IofXml3Reader.h"
#include "import/OeCsvReader.h"
#include "import/SiHtmlReader.h"
#include "platform/AtomicFile.h"

namespace vesk {
namespace {

// Enough of a file to see its first line or its root element behind a long prolog.
constexpr size_t kHeadBytes = 64 * 1024;

// The start tag of the document's root element, or empty when Head has none (the prolog's
// declaration, comments, processing instructions and document type are passed over).
std::string_view RootStartTag(std::string_view head) {
  size_t at = 0;
  for (;;) {
    at = head.find('<', at);
    if (at == std::string_view::npos || at + 1 >= head.size()) return std::string_view();
    const std::string_view rest = head.substr(at);
    std::string_view close = ">";
    if (rest.starts_with("<!--")) {
      close = "-->";
    } else if (rest.starts_with("<?")) {
      close = "?>";
    } else if (!rest.starts_with("<!")) {
      return rest.substr(0, rest.find('>'));
    }
    // A document type may hold an internal subset in brackets.
    if (rest.starts_with("<!DOCTYPE") && rest.find('[') < rest.find('>')) close = "]>";
    const size_t end = head.find(close, at);
    if (end == std::string_view::npos) return std::string_view();
    at = end + close.size();
  }
}

bool IsResultListTag(std::string_view tag) {
  const size_t nameEnd = tag.find_first_of(" \t\r\n/>");
  std::string_view name = tag.substr(1, nameEnd == std::string_view::npos ? nameEnd : nameEnd - 1);
  if (const size_t colon = name.find(':'); colon != std::string_view::npos) {
    name = name.substr(colon + 1);
  }
  return name == "ResultList";
}

// The text of a file read as a whole: UTF-8 as it stands, anything else as Windows-1252, the
// bytes of a UTF-8 file that are none replaced (Replaced says how many).
std::string WholeDecodedText(const std::string& fileName, const std::string& fileData,
                             size_t& replaced) {
  std::string bytes = fileData;
  Fault fault;
  if (fileData.empty() && !ReadWholeFile(fileName, bytes, fault)) throw FaultError(fault);
  return DecodeCsvText(bytes, &replaced);
}

}  // namespace

bool IsResultFileType(int32_t LapFileType) {
  return LapFileType == VESK_FILETYPE_IOFXML3 || LapFileType == VESK_FILETYPE_IOFXML2 ||
         LapFileType == VESK_FILETYPE_OECSV || LapFileType == VESK_FILETYPE_SIHTML;
}

int32_t ResultFileTypeOfContent(std::string_view Head) {
  if (HasOeCsvHeader(Head)) return VESK_FILETYPE_OECSV;
  if (HasSiHtmlSplits(DecodeCsvText(Head))) return VESK_FILETYPE_SIHTML;
  const std::string_view tag = RootStartTag(Head);
  if (!tag.empty() && IsResultListTag(tag)) {
    const bool version3 = tag.find("datastandard/3.0") != std::string_view::npos ||
                          tag.find("iofVersion=\"3") != std::string_view::npos ||
                          tag.find("iofVersion='3") != std::string_view::npos;
    return version3 ? VESK_FILETYPE_IOFXML3 : VESK_FILETYPE_IOFXML2;
  }
  return VESK_FILETYPE_UNKNOWN;
}

int32_t DetectResultFileType(const std::string& FileName, const std::string& FileData) {
  if (!FileData.empty()) {
    return ResultFileTypeOfContent(std::string_view(FileData).substr(0, kHeadBytes));
  }
  std::string head;
  Fault fault;
  if (!ReadFileHead(FileName, kHeadBytes, head, fault)) return VESK_FILETYPE_UNKNOWN;
  return ResultFileTypeOfContent(head);
}

bool LoadResultFile(clsVeskSystem& System, const std::string& FileName, const std::string& FileData,
                    int32_t LapFileType, int32_t LoadMode, int32_t Race,
                    const ImportProgress& Progress, Fault& Reason,
                    std::vector<std::string>& Warnings) {
  if (Progress) Progress(0);
  ImportedEvent event;
  std::vector<MappedClass> mapped;
  try {
    size_t replaced = 0;
    if (LapFileType == VESK_FILETYPE_OECSV) {
      DecodedText text(FileName, FileData);
      event = ReadOeCsv(text, Progress);
      replaced = text.Replaced();
    } else if (LapFileType == VESK_FILETYPE_SIHTML) {
      event = ReadSiHtml(WholeDecodedText(FileName, FileData, replaced), Progress);
    } else {
      event = LapFileType == VESK_FILETYPE_IOFXML3
                  ? ReadIofXml3(FileName, FileData, Race, Progress)
                  : ReadIofXml2(FileName, FileData, Race, Progress);
    }
    if (replaced > 0) {
      event.Warnings.insert(
          event.Warnings.begin(),
          {0, "", "",
           "the text is UTF-8 but for " + std::to_string(replaced) +
               (replaced == 1 ? " byte" : " bytes") + " that are none: each read as U+FFFD"});
    }
    FitRunnersToCourses(event);
    mapped = MapRunners(event);
  } catch (const FaultError& e) {
    Reason = e.What().InFile(FileName);
    return false;
  } catch (const VeskError& e) {
    // A value beyond a limit of the object model, met while the records are made.
    Reason = Fault::Of(e.what()).InFile(FileName);
    return false;
  } catch (const std::bad_alloc&) {
    Reason = Fault::Of("there is not enough memory to read the file").InFile(FileName);
    return false;
  }
  Warnings.clear();
  for (const ImportWarning& warning : event.Warnings) {
    Warnings.push_back(FormatImportWarning(warning));
  }
  if (LoadMode == VESK_LOADMODE_NORMAL) System.Clear();
  MoveIntoSystem(event, mapped, System, LoadMode);
  if (LoadMode == VESK_LOADMODE_NORMAL) System.MakeSegmentSet();
  System.SortLap();
  if (Progress) Progress(100);
  return true;
}

}  // namespace vesk
