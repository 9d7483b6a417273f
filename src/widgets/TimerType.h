#pragma once

namespace nimbrel {

// 0 (an unset field) counts nothing.
enum class TimerType : int { CountingUp = 1, CountingDown = 2, CountUpInfinite = 3 };

}  // namespace nimbrel
