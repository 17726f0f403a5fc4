-- The hall's hatch: up into the attic's hidden-object game, its first round
-- until that is done, then its second.  The attic's exit sign leads back.
---closed
function onLMouseUp(object, x, y)
  PlaySfx('sfx/sfx_button_click')
  if IsHobFinished('hob_attic', 'round0') then
    GoToHob('hob_attic', 'round1')
  else
    GoToHob('hob_attic', 'round0')
  end
end
