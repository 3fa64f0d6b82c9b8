// Anchors the game library so it links even while a subsystem folder is empty.
namespace leafhop {
const char* GameName() { return "Leafhop"; }
}  // namespace leafhop
