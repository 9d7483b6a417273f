#pragma once
// The quad's four motors. Every per-motor array of the drone (speed controllers, motors, mixer outputs,
// ground-effect rays) uses this order.
namespace nimbrel {

enum QuadMotor : int { REAR_RIGHT = 0, FRONT_RIGHT = 1, REAR_LEFT = 2, FRONT_LEFT = 3 };

inline constexpr int MOTOR_COUNT = 4;

}  // namespace nimbrel
