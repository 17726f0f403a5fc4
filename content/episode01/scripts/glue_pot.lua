-- The cellar's glue pot: taken, the glue flies into the inventory and the
-- pot is gone; the journal notes what the glue is for (the hint list then
-- offers the bill's hint, journalscript.lua).
---standing
function onLMouseUp(object, x, y)
  PlaySfx('sfx/sfx_button_click')
  AddInventoryObject('invisi_glue')
  AddJournalRecord('GUI/Journal/records/glue.gui')
  SetVisible('glue_pot', false)
end
