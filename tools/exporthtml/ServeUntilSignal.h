// The end of the export program's --serve: the folder served until the user ends the program with
// Ctrl-C (SIGINT) or the system with SIGTERM, after which the server stops cleanly (every
// connection ended, every thread joined) and the program exits 0.
#pragma once

#include <ostream>
#include <string_view>

#include "tools/exporthtml/PageServer.h"

namespace vesk {

// Serves as Options say, with one line on Err saying where ("serving /srv/out at
// http://127.0.0.1:8080/ (Ctrl-C ends)"), until SIGINT or SIGTERM; returns kExitSuccess. When the
// server cannot start, prints "Program: cannot serve at ...: reason" and returns kExitFailure.
// SIGINT and SIGTERM are blocked in the calling thread while it serves (the server's threads, made
// meanwhile, inherit the mask), so that the signal is taken by this function alone.
int ServeUntilSignal(const ServeOptions& Options, std::string_view Program, std::ostream& Err);

}  // namespace vesk
