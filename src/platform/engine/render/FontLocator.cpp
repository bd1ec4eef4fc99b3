#include <fontconfig/fontconfig.h>

#include <engine/render/FontLocator.h>

namespace engine {

namespace {

// The file of the best match for a fontconfig pattern, if its family is the one asked for.
bool FindFont(FcConfig* config, const char* pattern, const char* family, FontLocator::Match& m) {
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!pat) return false;
  FcConfigSubstitute(config, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return false;
  FcChar8* file = nullptr;
  FcChar8* fam = nullptr;
  bool ok = false;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch &&
      std::string(reinterpret_cast<const char*>(fam)) == family) {
    m.path = reinterpret_cast<const char*>(file);
    m.family = family;
    ok = true;
  }
  FcPatternDestroy(match);
  return ok;
}

}  // namespace

FontLocator::Match FontLocator::Locate() {
  // A configuration of our own, released after the look-up: fontconfig's global one lives until exit.
  Match m;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!FindFont(config, "League Spartan:style=Bold", "League Spartan", m))
    FindFont(config, "DejaVu Sans:style=Bold", "DejaVu Sans", m);
  if (config) FcConfigDestroy(config);
  return m;
}

}  // namespace engine
