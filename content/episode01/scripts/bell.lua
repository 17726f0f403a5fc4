-- The hall's bell: ringing it calls up the wisps, hidden until then.
---still
function onLMouseUp(object, x, y)
  PlaySfx('sfx/sfx_button_click')
  SetGroupVisibility('wisps', true)
  GoToState(object, 'rung')
end
---rung
function onLMouseUp(object, x, y)
  PlaySfx('sfx/sfx_button_click')
  SetGroupVisibility('wisps', false)
  GoToState(object, 'still')
end
