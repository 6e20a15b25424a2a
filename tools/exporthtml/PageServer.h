// PageServer answers the files of one folder over HTTP: the export program's --serve, by which a
// laptop at an event serves the pages of the export to phones on the local network while the race
// runs and the pages are made again.
//
// It serves the regular files inside the folder and nothing else (PagePath.h says how a path is
// read and a file opened), "/" as index.htm, never a folder's listing; GET and HEAD only. Pages go
// gzipped to a client that takes gzip, with an entity tag that changes whenever the file does and
// "Cache-Control: no-cache", so that a phone asks again each time and gets "304 Not Modified"
// until the page is rewritten. A page replaced while it is sent (the export writes a page under
// another name and renames it into place) is sent whole, as it was when it was opened.
// It stays within the bounds of its options however many phones come (BoundedHttpServer.h).
//
// Start binds and listens on threads of its own and returns; the caller goes on with its work.
// Thread contract: Start, Address, Port, Url and Stop belong to the thread that holds the server;
// the folder may be written by any thread or program meanwhile.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "text/Fault.h"
#include "tools/exporthtml/HttpBounds.h"
#include "tools/exporthtml/ServeAddress.h"

namespace vesk {

struct ServeOptions {
  std::string Folder;                      // the folder served; it must exist
  std::string Address = kLoopbackAddress;  // numeric; "0.0.0.0" for every IPv4 interface
  int Port = 0;                            // 0: a free port the system picks
  HttpBounds Bounds;
  // Larger files go as they are, read in pieces, so that no request holds a whole large file.
  int64_t MaxGzipBytes = 16 * 1024 * 1024;
};

class PageServer {
 public:
  // Binds Options.Address and Options.Port and starts answering. On failure returns nullptr and
  // sets Error: "cannot serve <folder>: No such directory", "cannot serve at 127.0.0.1:8080:
  // Address already in use".
  static std::unique_ptr<PageServer> Start(const ServeOptions& Options, Fault& Error);

  // Stops, as Stop does.
  ~PageServer();
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  const std::string& Folder() const;  // the folder served, as an absolute path without links
  const std::string& Address() const;
  int Port() const;         // the port bound: the one the system picked when 0 was asked for
  std::string Url() const;  // "http://127.0.0.1:8080/"

  // Stops listening, ends every connection, even one in the middle of a request, and joins every
  // thread of the server. Calling it again does nothing.
  void Stop();

 private:
  struct Impl;
  explicit PageServer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace vesk
