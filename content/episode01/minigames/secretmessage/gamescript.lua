-- The secret message on the cellar's plaque: once read, the player knows
-- where the candles are; the puzzle itself goes back to the cellar.
---secretMessage
function onEnter(value) end
function onFinish(value) end
