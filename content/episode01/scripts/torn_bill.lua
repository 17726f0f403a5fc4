-- The torn bill on the cellar's table: with the glue found it opens the bill
-- puzzle (the glue stays found once used on it); without, the keeper says
-- what is missing.
---torn
function onLMouseUp(object, x, y)
  PlaySfx('sfx/sfx_button_click')
  if WasInventoryObjectFound('invisi_glue') then
    GoToPuzzle('pz_five_dollar_bill')
  else
    ShowCorvelText('levels/torn_bill_needs_glue')
  end
end
