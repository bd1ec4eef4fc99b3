/*
 * Sends each line to the installed sink or, without one, to stderr with a tag for its level. The
 * sink and the verbose flag sit in function-local statics, so they are built on first use and
 * logging works even during static initialisation.
 */
#include <cstdio>

#include <engine/core/Log.h>

namespace engine {

namespace {
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}
bool& Verbose() {
  static bool verbose = false;
  return verbose;
}
}  // namespace

void Log::Write(Level level, std::string_view line) {
  if (auto& sink = CurrentSink()) {
    // A sink receives Info lines too, whatever the verbose setting; that is why Enabled also asks
    // for a sink.
    sink(level, line);
    return;
  }
  if (level == Level::Info && !Verbose()) return;
  const char* tag = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
  // The explicit length is needed because a string_view need not end in a zero byte.
  std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
}

bool Log::Enabled(Level level) {
  return level != Level::Info || Verbose() || CurrentSink();
}

Log::Sink Log::SetSink(Sink sink) {
  Sink old = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return old;
}

void Log::SetVerbose(bool verbose) {
  Verbose() = verbose;
}

}  // namespace engine
