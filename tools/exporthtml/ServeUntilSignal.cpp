#include "tools/exporthtml/ServeUntilSignal.h"

#include <signal.h>

#include "tools/common/CommandLine.h"

namespace vesk {

int ServeUntilSignal(const ServeOptions& Options, std::string_view Program, std::ostream& Err) {
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGTERM);
  sigset_t before;
  // Before Start: the threads the server makes keep the mask, so no signal lands on one of them.
  pthread_sigmask(SIG_BLOCK, &ending, &before);
  Fault error;
  const auto server = PageServer::Start(Options, error);
  if (!server) {
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return Failure(Err, Program, FormatFault(error));
  }
  Err << "serving " << server->Folder() << " at " << server->Url() << " (Ctrl-C ends)\n"
      << std::flush;
  int signal = 0;
  while (sigwait(&ending, &signal) != 0) {
  }
  server->Stop();
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return kExitSuccess;
}

}  // namespace vesk
