// Anchor of the system library; the subsystems add their own sources beside it.
namespace nimbrel {
const char* SystemName() {
    return "Nimbrel";
}
}  // namespace nimbrel
