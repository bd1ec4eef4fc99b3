#pragma once

namespace engine {

// How a looping tween repeats: from the start again, or back the other way (yoyo).
enum class LoopType : unsigned char { Restart, Yoyo };

}  // namespace engine
