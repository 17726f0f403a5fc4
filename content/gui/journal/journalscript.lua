-- The journal's script.  The HUD asks it to check the hints each time the
-- player opens the hint list, before the list reads what is on offer.
function ignore(value) end
---journal
function onCheckHints(value)
  if GetParameter('journal_sample_orrin') ~= 'done' then
    SetHintEnabled('journal/hints/orrin', 'GUI/Journal/hints/EP2/orrin_msg.gui', 1)
  end
end
