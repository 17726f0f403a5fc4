-- The secret message on the cellar's plaque: once read, the player knows
-- where the candles are and copies the tomb's diagram (back in the cellar,
-- levels.lua); the puzzle itself goes back to the cellar.
---secretMessage
function onEnter(value) end
function onFinish(value)
  SetParameter('secret_message_read', 'yes')
end
