-- The journal's script.  The HUD asks it to check the hints each time the
-- player opens the hint list, before the list reads what is on offer.  The
-- list offers a hint for each thing still to do in this episode, read from
-- the game's state (so a loaded game offers the same), and withdraws the hint
-- of each thing done: a solved or skipped puzzle has nothing left to hint at.
-- Each row: the hint's title key, its page, whether it can be done now and
-- whether it is done.  (The scripts have no base library: no ipairs.)
function ignore(value) end

local function found(item) return WasInventoryObjectFound(item) end
local function is(name, value) return GetParameter(name) == value end

local hints = {
  { 'journal/hints/key', 'GUI/Journal/hints/key.gui',
    function() return true end,
    function() return found('key') end },
  { 'journal/hints/door', 'GUI/Journal/hints/door.gui',
    function() return found('key') end,
    function() return found('invisi_glue') end },
  { 'journal/hints/bill_glue', 'GUI/Journal/hints/bill_glue.gui',
    function() return found('invisi_glue') end,
    function() return is('five_dollar_bill_mended', 'true') end },
  { 'journal/hints/plaque', 'GUI/Journal/hints/plaque.gui',
    function() return found('key') end,
    function() return is('secret_message_read', 'yes') end },
  { 'journal/hints/tomb', 'GUI/Journal/hints/tomb.gui',
    function() return is('secret_message_read', 'yes') end,
    function() return is('tomb_opened', 'yes') end },
  { 'journal/hints/dog', 'GUI/Journal/hints/dog.gui',
    function() return true end,
    function() return is('dog_found', 'yes') end },
}

---journal
function onCheckHints(value)
  for i = 1, #hints do
    local hint = hints[i]
    if hint[4]() then
      SetHintDisabled(hint[2])
    elseif hint[3]() then
      SetHintEnabled(hint[1], hint[2], 1)
    end
  end
end
