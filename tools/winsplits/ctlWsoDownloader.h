// ctlWsoDownloader fetches the split tables of one event from the split service's text export, one
// class page per tick of a 100 ms single-shot timer (category ids 0, 1, 2, ...), builds the classes
// and runners in a fresh system root, and when the service answers that there are no more classes
// asks its host for a file name and has the event saved there.
//
// It is plain logic: the timer, the events and the save are reached through the two interfaces
// below, so the window, the headless mode and the tests drive the same code. Every download ends
// with exactly one Finished: true once the file was saved, false otherwise (FailureText says why;
// nothing was saved then).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "tools/common/HttpGet.h"

namespace vesk {

class clsVeskSystem;

class WsoTimer {
 public:
  virtual ~WsoTimer() = default;
  // (Re)arms the timer for one tick after IntervalMs.
  virtual void Start(int32_t IntervalMs) = 0;
  virtual void Stop() = 0;
};

// A timer that only remembers whether it is armed; the owner calls TimerTick itself.
class WsoManualTimer : public WsoTimer {
 public:
  void Start(int32_t IntervalMs) override {
    armed_ = true;
    interval_ = IntervalMs;
  }
  void Stop() override { armed_ = false; }
  bool Armed() const { return armed_; }
  int32_t Interval() const { return interval_; }

 private:
  bool armed_ = false;
  int32_t interval_ = 0;
};

class WsoDownloaderHost {
 public:
  virtual ~WsoDownloaderHost() = default;
  // Raised before each page request with the number of the class page requested.
  virtual void Progress(int32_t CategoryId) = 0;
  virtual void Finished(bool SuccessFlag) = 0;
  // The file to save the event to, ProposedName (the event name) proposed; empty: cancelled.
  virtual std::string ChooseSaveFile(const std::string& ProposedName) = 0;
  // Saves System to FileName; false when that failed (the file is then absent).
  virtual bool SaveEvent(clsVeskSystem& System, const std::string& FileName) = 0;
};

inline constexpr std::string_view kDefaultWsoService = "http://obasen.orientering.se";
inline constexpr std::string_view kWsoServiceSetting = "WinSplitsService";

// The service address: CommandLineUrl when given, else Setting when set, else the default service.
std::string WsoServiceUrl(const std::string& CommandLineUrl, const std::string& Setting);

// The export page of one class: ServiceUrl (any trailing "/" dropped) +
// "/winsplits/online/en/export_text.asp?databaseId=" + id + "&categoryId=" + id.
std::string WsoPageUrl(std::string_view ServiceUrl, int32_t DatabaseId, int32_t CategoryId);

// What one download may take from a service, all pages together. A service that never says "no more
// classes" is stopped by either bound, with nothing saved.
struct WsoDownloadLimits {
  int32_t MaxClassPages = 5000;
  std::size_t MaxTotalBytes = std::size_t{256} << 20;  // 256 MiB, far beyond any real event
};

class ctlWsoDownloader {
 public:
  static constexpr int32_t kTickMs = 100;

  ctlWsoDownloader(WsoTimer& Timer, WsoDownloaderHost& Host, std::string ServiceUrl,
                   const HttpOptions& Options = HttpOptions(),
                   const WsoDownloadLimits& Limits = WsoDownloadLimits());
  ~ctlWsoDownloader();

  // Starts fetching the event with that number at the service and returns at once.
  void Download(int32_t DatabaseID);
  // The timer's tick: requests and handles one page.
  void TimerTick();
  // Stops a running download without raising Finished; nothing is saved.
  void Cancel();

  bool Busy() const { return busy_; }
  const std::string& FailureText() const { return failureText_; }
  const std::string& ServiceUrl() const { return serviceUrl_; }

 private:
  void Fail(std::string Why);
  void Save();
  std::string PageName() const;

  WsoTimer& timer_;
  WsoDownloaderHost& host_;
  std::string serviceUrl_;
  HttpOptions options_;
  WsoDownloadLimits limits_;
  std::size_t bytesReceived_ = 0;
  std::shared_ptr<clsVeskSystem> system_;
  std::unique_ptr<HttpSession> session_;
  int32_t databaseId_ = 0;
  int32_t categoryId_ = 0;
  bool failed_ = false;
  bool busy_ = false;
  std::string failureText_;
};

}  // namespace vesk
