-- The feather.  A click asks the episode's timers script to put the lantern
-- out a second later.  Dragged onto the candle it blows the flame out, or
-- lights it again; wherever it is dropped it goes back to its place.
---resting
function onLMouseUp(object, x, y)
  CallLuaFunctionWithDelay('dimLantern', 1)
end
function onDrag(object)
  SavePosition('feather')
end
function onDrop(object, target)
  RestorePosition('feather')
  if target == 'candle' then
    if IsInState('candle', 'burning') then
      GoToState('candle', 'out')
    else
      GoToState('candle', 'burning')
    end
  end
end
