// The export that follows its file while a race runs (VeskExportHtml --watch): export once, then
// on every change of the file read it again and remake only the pages whose data changed (and the
// front door); a file that cannot be read keeps the last good pages and the front door says why.
// Pages reload themselves every few seconds while this runs. SIGINT and SIGTERM end it cleanly,
// after the update in hand.
#pragma once

#include <vesk/clsVeskSystem.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "tools/exporthtml/ClassExport.h"
#include "tools/exporthtml/PageServer.h"

namespace vesk {

// Reads the file into a new system; none, with the reason in one line, when it cannot.
using EventLoader = std::function<std::shared_ptr<clsVeskSystem>(std::string& Reason)>;

// The clock's time of day, "14:02:31", for the pages' "updated" line.
std::string ClockTimeNow();

// Exports First into Folder with Options (whose Live.RefreshSeconds the pages reload by), then
// follows File until a signal ends the watch, serving the folder meanwhile when Serve is given.
// Progress goes to Err, one line per update ("14:02:31: 2 pages made"), the paths of the pages
// written to Out. Returns the exit status: 1 when the first export failed or the watch or the
// server could not start, else 0 once ended.
int WatchAndExport(std::shared_ptr<clsVeskSystem> First, const EventLoader& Load,
                   const std::string& File, const std::string& Folder, ExportOptions Options,
                   const std::optional<ServeOptions>& Serve, std::string_view Program,
                   std::ostream& Out, std::ostream& Err);

}  // namespace vesk
