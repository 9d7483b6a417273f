#include "engine/core/Log.h"

int main() {
    nimbrel::Log::Info("Nimbrel starting");
    return 0;
}
