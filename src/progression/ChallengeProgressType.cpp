/*
 * Turns a progress kind into fixed text; the switch has no default, so a number outside the enum
 * reaches the empty string.
 */
#include "progression/ChallengeProgressType.h"

namespace zamborra {

const char* ChallengeProgressTypeName(ChallengeProgressType type) {
  switch (type) {
    case ChallengeProgressType::Single:
      return "Single";
    case ChallengeProgressType::Timed:
      return "Timed";
    case ChallengeProgressType::Count:
      return "Count";
    case ChallengeProgressType::Percentage:
      return "Percentage";
  }
  return "";
}

}  // namespace zamborra
