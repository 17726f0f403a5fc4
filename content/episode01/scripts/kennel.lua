-- The hall's kennel: its dog hides in the yard, found by its barks.
---empty
function onLMouseUp(object, x, y)
  PlaySfx('sfx/sfx_button_click')
  GoToPuzzle('pz_barking_dog')
end
