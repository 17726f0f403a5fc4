-- The hall's bell: ringing it calls up the wisps, hidden until then, and
-- earns the golden spoon for the trophy room and two cards for its album
-- (earned once, however often it rings).
---still
function onLMouseUp(object, x, y)
  PlaySfx('sfx/sfx_button_click')
  AddTrophy('golden_spoon')
  AddCard('socialcards/cards/moth_keeper.gui')
  AddCard('socialcards/cards/lantern_girl.gui')
  SetGroupVisibility('wisps', true)
  GoToState(object, 'rung')
end
---rung
function onLMouseUp(object, x, y)
  PlaySfx('sfx/sfx_button_click')
  SetGroupVisibility('wisps', false)
  GoToState(object, 'still')
end
