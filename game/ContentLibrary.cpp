// Anchors the content library so it links before any content is written.
namespace leafhop {
const char* ContentName() { return "Leafhop content"; }
}  // namespace leafhop
