-- The cellar's wine barrel: nothing to take or use, only a look; the keeper
-- says so.  The way back up is the sign "To the hall".
---full
function onLMouseUp(object, x, y)
  ShowCorvelText('levels/cellar_barrel')
end
