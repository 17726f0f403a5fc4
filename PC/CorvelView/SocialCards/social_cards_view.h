#pragma once
// The view of `GameState::SocialCards`, and the cards owned.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/GameStates/corvel_view.h"

namespace TSocialCardsView {

// View enter: builds the album and adds its render stage.
void Initialize(TCorvelModel& model, TCorvelView& view);
// View leave: frees the album, clears the render stages.
void Shutdown(TCorvelModel& model, TCorvelView& view);
// Steps the album; its exit requests `GameState::TrophyRoom`.
void Update(TCorvelModel& model, double seconds);
// A pointer event for the album.
void SetInput(int32_t kind, int32_t x, int32_t y);
// Owns a card.
void AddCard(const char* name);
// Writes each owned card to the shared save.
void Save();

// Forgets the cards awarded (profile or episode changed).
void Clear();

}  // namespace TSocialCardsView
