// libFuzzer target: a stored record's JSON text, decoded into a record of every field kind.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <engine/core/Log.h>
#include <engine/storage/JsonRecord.h>

namespace {
enum class Kind { A = 0, B = 1 };
// Visit hands each field by reference to whatever visitor it is given, under its JSON key, so one
// list of fields serves both Read and Write. A new field needs a default here and a line there.
struct Record {
  int count = 0;
  long long big = 0;
  bool flag = false;
  float share = 0.0f;
  double seconds = 0.0;
  Kind kind = Kind::A;
  std::string name;
  template <class V>
  void Visit(V& v) {
    v("count", count);
    v("big", big);
    v("flag", flag);
    v("share", share);
    v("seconds", seconds);
    v("kind", kind);
    v("name", name);
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetSink([](engine::Log::Level, std::string_view) {});
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Text that yields no record skips the write and counts as handled; there is no catch, so an
  // escaping exception ends the run.
  if (auto record = engine::JsonRecord::Read<Record>(text, "fuzz")) (void)engine::JsonRecord::Write(*record);
  return 0;
}
