#include <clocale>
#include <locale>
#include <stdexcept>

#include <engine/core/Log.h>
#include <engine/core/ProgramLocale.h>

namespace engine {

std::string ProgramLocale::SetFromEnvironment() {
  try {
    std::locale::global(std::locale(""));
  } catch (const std::runtime_error&) {
    Log::Infof("the environment's locale is not installed; numbers use the C conventions");
    Reset();
  }
  // std::locale::global also set the C library's locale; its numbers go back to "C" (strtod, printf).
  std::setlocale(LC_NUMERIC, "C");
  return std::locale().name();
}

void ProgramLocale::Reset() {
  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, "C");
}

char ProgramLocale::DecimalPoint() {
  return std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();
}

}  // namespace engine
