-- The hall's bell: ringing it calls up the wisps, hidden until then.
---still
function onLMouseUp(object, x, y)
  SetGroupVisibility('wisps', true)
  GoToState(object, 'rung')
end
---rung
function onLMouseUp(object, x, y)
  SetGroupVisibility('wisps', false)
  GoToState(object, 'still')
end
