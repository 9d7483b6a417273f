#pragma once
#include "drone/physics/WindPhysic.h"
