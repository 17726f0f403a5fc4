-- The hall's bell: ringing it says so for a moment, calls up the wisps for a
-- few seconds (the timers script sends them away again), and earns the
-- golden spoon for the trophy room and two cards for its album (earned once,
-- however often it rings).
function ringBell(object)
  PlaySfx('sfx/sfx_button_click')
  AddTrophy('golden_spoon')
  AddCard('socialcards/cards/moth_keeper.gui')
  AddCard('socialcards/cards/lantern_girl.gui')
  ShowText('levels/bell_rung')
  SetGroupVisibility('wisps', true)
  CallLuaFunctionWithDelay('sendWispsAway', 4)
  GoToState(object, 'still')
end
---still
function onLMouseUp(object, x, y)
  ringBell(object)
end
-- A bell left ringing by an older save rings like a still one.
---rung
function onLMouseUp(object, x, y)
  ringBell(object)
end
