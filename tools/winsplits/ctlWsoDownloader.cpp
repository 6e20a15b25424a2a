/*
 * Downloads one event in timer-driven steps: Download resets the state and arms the timer, and
 * each TimerTick fetches one class page, adds it to the system root and re-arms for the next id.
 * The page that reports no more classes leads to Save, which asks the host for a file name and has
 * the event written. A fault at any step goes through Fail, which drops the root, so a partly
 * filled event is not saved. Host calls can let Cancel run, so busy_ is checked again after
 * Progress and ChooseSaveFile.
 */
#include "tools/winsplits/ctlWsoDownloader.h"

#include <vesk/VeskError.h>
#include <vesk/clsVeskSystem.h>

#include <utility>

#include "tools/winsplits/WsoImport.h"
#include "tools/winsplits/WsoPage.h"

namespace vesk {

std::string WsoServiceUrl(const std::string& CommandLineUrl, const std::string& Setting) {
  if (!CommandLineUrl.empty()) return CommandLineUrl;
  if (!Setting.empty()) return Setting;
  return std::string(kDefaultWsoService);
}

std::string WsoPageUrl(std::string_view ServiceUrl, int32_t DatabaseId, int32_t CategoryId) {
  while (!ServiceUrl.empty() && ServiceUrl.back() == '/') ServiceUrl.remove_suffix(1);
  return std::string(ServiceUrl) +
         "/winsplits/online/en/export_text.asp?databaseId=" + std::to_string(DatabaseId) +
         "&categoryId=" + std::to_string(CategoryId);
}

ctlWsoDownloader::ctlWsoDownloader(WsoTimer& Timer, WsoDownloaderHost& Host, std::string ServiceUrl,
                                   const HttpOptions& Options, const WsoDownloadLimits& Limits)
    : timer_(Timer),
      host_(Host),
      serviceUrl_(std::move(ServiceUrl)),
      options_(Options),
      limits_(Limits) {}

ctlWsoDownloader::~ctlWsoDownloader() = default;

void ctlWsoDownloader::Download(int32_t DatabaseID) {
  system_ = clsVeskSystem::Create();
  session_ = std::make_unique<HttpSession>(options_);
  databaseId_ = DatabaseID;
  categoryId_ = 0;
  bytesReceived_ = 0;
  failed_ = false;
  busy_ = true;
  failureText_.clear();
  // No request is made here. The first one waits for the tick, so the caller gets back to its
  // event loop or tick loop first.
  timer_.Start(kTickMs);
}

void ctlWsoDownloader::Cancel() {
  timer_.Stop();
  busy_ = false;
  system_.reset();
  session_.reset();
}

std::string ctlWsoDownloader::PageName() const {
  return "class page " + std::to_string(categoryId_);
}

// Finished comes last because the host reads FailureText inside that call, and by then the
// downloader must be idle with its reason stored.
void ctlWsoDownloader::Fail(std::string Why) {
  timer_.Stop();
  failed_ = true;
  busy_ = false;
  failureText_ = std::move(Why);
  system_.reset();
  session_.reset();
  host_.Finished(false);
}

void ctlWsoDownloader::TimerTick() {
  // WsoManualTimer stays armed until it is stopped, so without this the headless loop would keep
  // ticking after a successful save, which arms nothing.
  timer_.Stop();
  if (!busy_) return;
  host_.Progress(categoryId_);
  // Cancel has already released session_ and system_ in that case, so going on would dereference
  // null pointers.
  if (!busy_) return;  // cancelled while the host handled the event

  const HttpResult answer = session_->Get(WsoPageUrl(serviceUrl_, databaseId_, categoryId_));
  if (!answer.Ok) return Fail(PageName() + ": " + FormatFault(answer.Error));
  if (answer.Body.empty()) return Fail(PageName() + ": the service sent an empty page");
  bytesReceived_ += answer.Body.size();
  // The total runs over all pages of the event and is tested before the page is parsed. Reaching
  // the limit exactly is still allowed.
  if (bytesReceived_ > limits_.MaxTotalBytes) {
    const std::size_t limit = limits_.MaxTotalBytes;
    // Whole mebibytes are shown as such: 268435456 gives "256 MiB", while 1500000 gives "1500000
    // bytes".
    const std::string size = limit >= (std::size_t{1} << 20) && limit % (std::size_t{1} << 20) == 0
                                 ? std::to_string(limit >> 20) + " MiB"
                                 : std::to_string(limit) + " bytes";
    return Fail(PageName() + ": the service sent more than " + size +
                " for one event; stopped, nothing saved");
  }

  const std::string text = DecodeServicePage(answer.Body);
  switch (ClassifyServicePage(text)) {
    case WsoAnswer::Failure:
      return Fail(PageName() + ": the service could not open the split time file of event " +
                  std::to_string(databaseId_));
    case WsoAnswer::NoMoreClasses:
      return Save();
    case WsoAnswer::ClassPage:
      break;
  }
  try {
    // All pages go into the same root. A page that throws ends the download, and the classes added
    // before it are dropped with the root.
    AddClassPage(*system_, ParseClassPage(text));
  } catch (const FaultError& e) {
    return Fail(PageName() + ": " + e.what());
  } catch (const VeskError& e) {
    return Fail(PageName() + ": " + e.what());
  }
  // Ids start at 0, so with a limit of 5000 the download stops once page 4999 has been added,
  // without asking for page 5000.
  if (categoryId_ + 1 >= limits_.MaxClassPages) {
    return Fail("the service sent " + std::to_string(limits_.MaxClassPages) +
                " class pages without an end; stopped, nothing saved");
  }
  ++categoryId_;
  timer_.Start(kTickMs);
}

void ctlWsoDownloader::Save() {
  const std::string eventName = system_->EventData()->EventName;
  if (eventName.empty()) {
    // An empty name has two causes, and the class count tells them apart: no class page arrived at
    // all, or the pages that did arrive gave no event name.
    return Fail(system_->ClassCount() == 0
                    ? "the service has no classes for event " + std::to_string(databaseId_)
                    : "the class pages of event " + std::to_string(databaseId_) + " name no event");
  }
  const std::string fileName = host_.ChooseSaveFile(eventName);
  // Cancel may have run while the host was asking for the name. It ends a download silently, so
  // this returns without raising Finished.
  if (!busy_) return;
  if (fileName.empty()) return Fail("no file was chosen; nothing saved");
  if (!host_.SaveEvent(*system_, fileName)) return Fail("cannot save the event to " + fileName);
  busy_ = false;
  system_.reset();
  session_.reset();
  host_.Finished(true);
}

}  // namespace vesk
