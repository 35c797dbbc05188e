// The player whose script classes are being called. Natives of the flash classes are
// plain functions with no player argument, so they reach it through this (one per thread
// of play: the player that is running a script is the current one).
#include "player_impl.h"

namespace nlx::movie {

namespace {
PlayerImpl* g_current = nullptr;
}  // namespace

PlayerImpl* currentPlayer() { return g_current; }
void setCurrentPlayer(PlayerImpl* p) { g_current = p; }
void forgetCurrentPlayer(PlayerImpl* p) {
  if (g_current == p) g_current = nullptr;
}

}  // namespace nlx::movie
