-- The stuffed rat's cage: the cellar gives it its cotton balls and mint
-- jelly, and a click shows the plague rat's progress.
---waiting
function onLMouseUp(object, x, y)
  PlaySfx('sfx/sfx_button_click')
  SetParameter('cotton_balls_found', 'true')
  SetParameter('mint_jelly_found', 'true')
  ShowPlagueRatProgress()
end
